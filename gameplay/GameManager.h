#pragma once
// The play scene's central component: holds the game tables, the saved progress and the
// knight's attributes, writes every change of progress to the settings store at once, and
// runs the session (menu or play, what a blow strikes, NPC lines, floating texts).
//
// Tables: the scene may fill the four lists directly, or name a table asset in `tables`
// ("Data/GameTables"); when created, the manager then copies the asset's four lists over
// its own. At start (before its first frame) it runs InitGame(): menu mode, tables sorted
// by type, progress restored, attributes computed, NPC lines built.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/Singleton.h"
#include "gameplay/GameData.h"
#include "gameplay/GameRefs.h"
#include "gameplay/GameTables.h"

class GameManager : public engine::Singleton<GameManager> {
public:
    engine::Ref<engine::GameObject> gamePlayObject; // root of the play world; active only in play
    engine::Ref<engine::GameObject> uiObject;       // root of the menu-side objects
    PlayerActionType curPlayerActionType = PlayerActionType::None;
    engine::Ref<PlayerController> playerCtrl;
    engine::Ref<engine::Transform> cameraTsf;
    engine::Vector3 menuCameraTsfPos;     // the camera's world position in the menu
    engine::Ref<engine::CameraFollow> cb; // the camera-follow rig, enabled only in play
    engine::Ref<MainPanel> mainPanel;
    engine::Ref<PlayPanel> playPanel;
    engine::Ref<ShopPanel> shopPanel;
    engine::Ref<PausePanel> pausePanel;
    engine::Ref<PlayPanelShopTip> shopTip;
    engine::Ref<MissionPanel> missionPanel;
    engine::Ref<InfoPanel> infoPanel;
    engine::Color canBuyColor;
    engine::Color cantBuyColor;
    engine::Ref<NPCDirection> weaponDir;
    engine::Ref<NPCDirection> foodDir;
    engine::Ref<NPCDirection> kingDir;
    engine::Ref<MineCave> mineCave;
    engine::Ref<engine::Transform> hudRootTsf; // parent of floating texts
    engine::Ref<HudText> hudPrefab;            // template of the floating text
    std::vector<ItemData> itemDataList;
    std::vector<MineData> mineDataList;

private:
    std::vector<ItemData> weaponList;
    std::vector<ItemData> foodList;
    std::vector<ItemData> petList;

public:
    std::map<PlayerActionType, NpcDialogData> npcDialogDic;
    std::vector<CaveData> caveDataList;
    std::vector<MissionData> missionDataList;
    PlayerData playerData;
    PlayerAttributeData playerAttributeData;
    int curFoodEffectTime = 0; // not used: food lasts until another is chosen
    /// Optional table asset; when set, its lists replace the four tables at creation.
    std::shared_ptr<GameTables> tables;

    // --- read-only views ---
    const std::vector<ItemData>& WeaponList() const { return weaponList; }
    const std::vector<ItemData>& FoodList() const { return foodList; }
    const std::vector<ItemData>& PetList() const { return petList; }
    int Day() const { return playerData.day; }
    int Coin() const { return playerData.coin; }
    int WeaponId() const { return playerData.curWeaponId; }

    // --- tables ---
    /// Splits the item table into the weapon, food and pet lists, in table order.
    void ClassifyDataBase();
    void InitDataBase() { ClassifyDataBase(); }
    /// The first row with that key; nullptr when none (valid until the table changes).
    const ItemData* GetItemDataBaseById(int id) const;
    const MineData* GetMineDataById(int id) const;
    const CaveData* GetCaveDataByLayer(int layer) const;
    const MissionData* GetMissionDataByType(MissionType mt) const;
    /// The icon "Weapon/<imageName>" or "Food/<imageName>"; nullptr for pets and missing art.
    /// Needs no manager, so the shop's entries load their icons through it too.
    static std::shared_ptr<engine::Sprite> GetItemIcon(const ItemData& dataBase);

    // --- progress (each change is stored before returning) ---
    /// Restores progress from the store and equips the stored weapon and food. A stored value
    /// of the wrong type or out of range is reported and replaced by its default; missions
    /// behind the progress they measure are brought up to it (and finished at their target).
    /// All of it commits in one transaction.
    void InitPlayerData();
    /// A purchase: marks the item owned, stores it and recounts the item missions.
    void GetItem(int id);
    /// 1 owned, -1 not owned, 0 for an id outside the item table.
    int GetItemState(int id) const;
    /// Equips a weapon (an id without a weapon row is refused with an error line).
    void UpdateWeapon(int id);
    /// Puts a food in force; 0 or less means none.
    void UpdateFood(int id);
    void AddCoin(int addCoin);
    /// Refused (error line, nothing changes) when the balance is smaller than `useCoin`.
    void UseCoin(int useCoin);
    void UpdateCoin();
    void AddDay(int addDay);
    /// Raises a mission's best value; never lowers it. Finishes it at its needCount.
    void UpdateMissionValue(MissionType mt, int missionValue);
    void UpdateMissionCount();
    void FinishMission(MissionType mt);
    bool IsMissionFinish(MissionType mt) const;
    int GetMissionCurCount(MissionType mt) const;
    /// Recomputes the attributes from the equipped weapon and the food in force.
    void UpdatePlayerAttributeData();
    void ResetPlayerAttributeData();
    /// Adds the item's effects; nothing for nullptr.
    void AddPlayerAttributeData(const ItemData* itemData);

    // --- session ---
    /// Menu mode, tables split, progress restored, attributes computed, NPC lines built.
    void InitGame();
    /// Enters play: play world and rig on, play screen shown, music BGM2.
    void GamePlay();
    /// Back to the menu: play world and rig off, main panel shown, camera at menuCameraTsfPos.
    void GameMenu();
    void SetPlayerActionMine();
    void SetPlayerActionWeapon();
    void SetPlayerActionFood();
    void SetPlayerActionKing();
    void SetPlayerActionNone();
    /// One blow, by what the knight stands in front of; called by the attack frame.
    void DoPlayerAction();
    /// Builds the three NPCs' lines from the language in force.
    void InitNpcDialog();
    /// A random line of that NPC; empty text for a type without lines.
    std::string GetRandomNpcDialog(PlayerActionType npcType, bool isOnAttack) const;
    /// A floating text at `pos` relative to hudRootTsf; it rises, shrinks and destroys itself.
    void CreateHudText(const std::string& strValue, engine::Vector3 pos);

    void Awake() override;
    void Start() override;

    static void Reflect(engine::TypeBuilder<GameManager>& t);

private:
    void RepairMissions();

    std::set<MissionType> m_missingMissionReported; // mission types without a row, logged once
};
