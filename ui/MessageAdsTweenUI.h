#pragma once
// An advertisement prompt that can slide from `fromPos` to `toPos` (world positions). When
// started it is placed at `fromPos` and its slide is prepared but left switched off; nothing
// in the game switches it on or opens the prompt yet, and its ad button does nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "ui/BasePanelUI.h"

namespace engine {
class Button;
class TweenPosition;
} // namespace engine

class MessageAdsTweenUI : public BasePanelUI {
public:
    engine::Vector3 fromPos; // world position where the prompt starts
    engine::Vector3 toPos;   // world position it slides to
    engine::Ref<engine::Button> adsBtn;
    engine::Ref<engine::TweenPosition> tweenPosition;

    void Init() override;
    void BtnEvent() override;
    void OnAdsBtnClick();

    static void Reflect(engine::TypeBuilder<MessageAdsTweenUI>& t);
};
