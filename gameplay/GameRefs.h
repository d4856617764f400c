#pragma once
// The classes the game manager holds handles to, declared without their headers so that
// headers including GameManager.h stay light. GameManager.cpp includes the full ones.
class PlayerController;
class MainPanel;
class PlayPanel;
class ShopPanel;
class PausePanel;
class PlayPanelShopTip;
class MissionPanel;
class InfoPanel;
class NPCDirection;
class MineCave;
class HudText;

namespace engine {
class CameraFollow;
class GameObject;
class Sprite;
class Transform;
} // namespace engine
