/*
 * Holds the tables, the saved progress and the session's state, and links them to the panels, the
 * cave and the NPCs. Awake takes over the tables, then Start runs InitGame, which loads and
 * repairs the progress, derives the attributes and collects the NPC lines. Later changes go
 * through update methods that alter playerData, write Prefs, refresh the play panel where it shows
 * the value, and pass the new total on to the missions. During play a mission's value can only
 * rise. The SetPlayerAction methods choose a target, and DoPlayerAction sends the blow to it.
 */
#include "gameplay/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <fmt/core.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflection.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/CameraFollow.h"
#include "foundation/UConst.h"
#include "foundation/Util.h"
#include "gameplay/HudText.h"
#include "gameplay/MineCave.h"
#include "gameplay/NPCDialog.h"
#include "gameplay/NPCDirection.h"
#include "gameplay/PlayerController.h"
#include "shell/InfoPanel.h"
#include "shell/Localization.h"
#include "shell/SoundManager.h"
#include "shell/SoundType.h"
#include "ui/MainPanel.h"
#include "ui/MissionPanel.h"
#include "ui/PausePanel.h"
#include "ui/PlayPanel.h"
#include "ui/PlayPanelShopTip.h"
#include "ui/ShopPanel.h"

using engine::Log;
using engine::Prefs;

namespace {

// fmt::runtime is needed because the pattern is not a literal checked at build time; a malformed
// pattern would throw when the key is built.
std::string ItemStateKey(int id) {
    return fmt::format(fmt::runtime(UConst::Key_ItemState), id);
}

// The enumerator's name goes into the key, not its number, so the order of MissionType may change
// without losing stored values, but the names may not.
std::string MissionKey(const std::string& pattern, MissionType mt) {
    return fmt::format(fmt::runtime(pattern), engine::EnumName(mt));
}

// A linear search in which the first match wins, so a later row with the same key is never found.
// The result points into `rows` and is valid only until that list is changed or replaced.
template <class Row, class Pred> const Row* FirstRow(const std::vector<Row>& rows, Pred matches) {
    for (auto& r : rows)
        if (matches(r)) return &r;
    return nullptr;
}

// Accepts null, so that the result of a table lookup can be tested directly.
bool IsWeaponRow(const ItemData* row) {
    return row && row->itemType == ShopItemType::Weapon;
}

// ReadProgress deals with missing and integer values before it asks, so only the other kinds get
// here. The article is part of the text because it completes the sentence "holds ..., not an
// integer".
const char* KindName(engine::PrefKind kind) {
    switch (kind) {
    case engine::PrefKind::Float:
        return "a float";
    case engine::PrefKind::Text:
        return "text";
    default:
        return "a value of no known type";
    }
}

// Only writes the log entry; putting the fallback in place is left to the caller.
void ReportBadValue(const std::string& key, const std::string& what, int fallback) {
    Log::EngineF(engine::LogLevel::Error, "progress", "stored '{}' {}; the default {} is used", key, what,
                 fallback);
}

// A stored progress integer; the default when missing. A value of another type, or one that
// `valid` refuses, is reported with its key, removed from the store and replaced by the
// default, so that the next start finds nothing to report.
template <class Valid>
int ReadProgress(const std::string& key, int fallback, Valid valid, std::string_view expected) {
    // A missing value is the normal case on a first start, so it returns the default without a
    // report.
    engine::PrefKind kind = Prefs::KindOf(key);
    if (kind == engine::PrefKind::Missing) return fallback;
    if (kind == engine::PrefKind::Int) {
        int value = Prefs::GetInt(key, fallback);
        if (valid(value)) return value;
        ReportBadValue(key, fmt::format("= {} is not {}", value, expected), fallback);
    } else {
        ReportBadValue(key, fmt::format("holds {}, not an integer", KindName(kind)), fallback);
    }
    // Reached by a wrong type and by a refused value alike. A stored coin balance of -5, for
    // example, is reported, its key is deleted and 0 is returned.
    Prefs::DeleteKey(key);
    return fallback;
}

// For values that cannot be judged alone: the weapon and food ids are checked against the item
// table later in InitPlayerData, and the finished flag is read as "greater than 0".
bool AnyInt(int) {
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Tables

void GameManager::ClassifyDataBase() {
    // Emptied first, so that a repeated call rebuilds the lists instead of doubling them. Each
    // list keeps the order of itemDataList.
    weaponList.clear();
    foodList.clear();
    petList.clear();
    for (auto& item : itemDataList) {
        switch (item.itemType) {
        case ShopItemType::Weapon:
            weaponList.push_back(item);
            break;
        case ShopItemType::Food:
            foodList.push_back(item);
            break;
        case ShopItemType::Pet:
            petList.push_back(item);
            break;
        }
    }
}

// Null for an id without a row. IsWeaponRow and AddPlayerAttributeData accept that null; other
// users must test for it.
const ItemData* GameManager::GetItemDataBaseById(int id) const {
    return FirstRow<ItemData>(itemDataList, [id](const ItemData& r) { return r.id == id; });
}

const MineData* GameManager::GetMineDataById(int id) const {
    return FirstRow<MineData>(mineDataList, [id](const MineData& r) { return r.id == id; });
}

const CaveData* GameManager::GetCaveDataByLayer(int layer) const {
    return FirstRow<CaveData>(caveDataList, [layer](const CaveData& r) { return r.layer == layer; });
}

// The first row of a type sets its target. InitPlayerData and RepairMissions skip later rows of
// the same type to agree with this lookup.
const MissionData* GameManager::GetMissionDataByType(MissionType mt) const {
    return FirstRow<MissionData>(missionDataList, [mt](const MissionData& r) { return r.missionType == mt; });
}

std::shared_ptr<engine::Sprite> GameManager::GetItemIcon(const ItemData& dataBase) {
    switch (dataBase.itemType) {
    case ShopItemType::Weapon:
        return engine::Resources::Load<engine::Sprite>("Weapon/" + dataBase.imageName);
    case ShopItemType::Food:
        return engine::Resources::Load<engine::Sprite>("Food/" + dataBase.imageName);
    case ShopItemType::Pet:
        // Pets have no icon folder and end at the null below.
        break;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Progress

void GameManager::InitPlayerData() {
    // Repairs and the equipment written back below commit together with nothing else.
    Prefs::Batch batch;
    auto atLeastZero = [](int v) { return v >= 0; };
    playerData.day = ReadProgress(UConst::Key_Day, 0, atLeastZero, "0 or more");
    playerData.coin = ReadProgress(UConst::Key_Coin, 0, atLeastZero, "0 or more");
    // Any integer passes here, because whether an id is valid depends on the item states that are
    // loaded further down.
    playerData.curWeaponId = ReadProgress(UConst::Key_WeaponId, UConst::Value_DefaultWeaponId, AnyInt, "");
    playerData.curFoodId = ReadProgress(UConst::Key_FoodId, -1, AnyInt, "");

    playerData.isItemGetDic.clear();
    auto knownState = [](int v) { return v == UConst::ItemState_Get || v == UConst::ItemState_NotGet; };
    for (auto& item : itemDataList) {
        int stored = ReadProgress(ItemStateKey(item.id), UConst::ItemState_NotGet, knownState, "1 or -1");
        // The stored state is read even for a free item, so that a bad value is still reported and
        // removed. The price then decides: an item with price 0 is owned even if -1 is stored. If
        // two rows share an id, emplace keeps the first one's state.
        playerData.isItemGetDic.emplace(item.id, item.price <= 0 ? UConst::ItemState_Get : stored);
    }

    playerData.missionValueDic.clear();
    playerData.missionGetDic.clear();
    for (auto& mission : missionDataList) {
        if (playerData.missionValueDic.contains(mission.missionType)) {
            Log::Error(
                fmt::format("mission table: a second row (id {}) for mission type {}; the first row is used",
                            mission.id, engine::EnumName(mission.missionType)));
            continue;
        }
        int value = ReadProgress(MissionKey(UConst::Key_MissionValue, mission.missionType), 0, atLeastZero,
                                 "0 or more");
        // The default -1 means not finished; any stored number above 0 counts as finished.
        int finished =
            ReadProgress(MissionKey(UConst::Key_MissionFinish, mission.missionType), -1, AnyInt, "");
        playerData.missionValueDic.emplace(mission.missionType, value);
        playerData.missionGetDic.emplace(mission.missionType, finished > 0);
    }
    // Has to follow both loops, since it compares the mission values with the item states, the
    // coins and the day.
    RepairMissions();

    // The equipment must be an owned item of its kind; anything else falls back to the default.
    const ItemData* weapon = GetItemDataBaseById(playerData.curWeaponId);
    // The kind test comes first because it also covers a null row; only then may `weapon->id` be
    // read.
    if (!IsWeaponRow(weapon) || GetItemState(weapon->id) != UConst::ItemState_Get) {
        ReportBadValue(UConst::Key_WeaponId,
                       fmt::format("= {} {}", playerData.curWeaponId,
                                   IsWeaponRow(weapon) ? "is a weapon not owned"
                                                       : "has no weapon row in the item table"),
                       UConst::Value_DefaultWeaponId);
        playerData.curWeaponId = UConst::Value_DefaultWeaponId;
    }
    const ItemData* food = GetItemDataBaseById(playerData.curFoodId);
    bool ownedFood =
        food && food->itemType == ShopItemType::Food && GetItemState(food->id) == UConst::ItemState_Get;
    // -1 is the regular "no food" and passes without a report. Any other id must be an owned food,
    // so an id that now belongs to a weapon row falls back to -1.
    if (playerData.curFoodId != -1 && !ownedFood) {
        ReportBadValue(UConst::Key_FoodId,
                       fmt::format("= {} is neither -1 (none) nor an owned food", playerData.curFoodId), -1);
        playerData.curFoodId = -1;
    }

    // Passing the final ids through the normal setters stores any fallback chosen above and brings
    // the weapon sprite, the food icon and the attributes into line with them.
    UpdateWeapon(playerData.curWeaponId);
    UpdateFood(playerData.curFoodId);
}

// What a store written by an older version, or cut short between two writes, may hold: the
// Coin and Day missions behind the balance and the day, the item missions behind what was
// bought (a purchase recounts them), a stored value at its target without the finished flag.
void GameManager::RepairMissions() {
    // Only lifts a value. With 120 coins and a stored mission value of 80 it logs and raises to
    // 120; with 50 coins the 80 stays, because the mission remembers the highest balance. A type
    // without a row is left out here, which avoids the error that UpdateMissionValue would log.
    auto raise = [this](MissionType mt, int value) {
        if (!GetMissionDataByType(mt) || GetMissionCurCount(mt) >= value) return;
        Log::EngineF(engine::LogLevel::Warning, "progress", "stored '{}' = {} is behind {}; raised to it",
                     MissionKey(UConst::Key_MissionValue, mt), GetMissionCurCount(mt), value);
        UpdateMissionValue(mt, value);
    };
    raise(MissionType::Coin, playerData.coin);
    raise(MissionType::Day, playerData.day);
    // Free items are owned from the start and so prove no purchase. Without a bought item the item
    // missions stay as stored; with one, the counts below include the free items too, as
    // UpdateMissionCount does.
    bool bought = std::any_of(itemDataList.begin(), itemDataList.end(), [this](const ItemData& item) {
        return item.price > 0 && GetItemState(item.id) == UConst::ItemState_Get;
    });
    if (bought) {
        int food = 0;
        int weapons = 0;
        for (auto& item : itemDataList) {
            if (GetItemState(item.id) != UConst::ItemState_Get) continue;
            // Each comparison adds 1 or 0, so a pet adds to neither count.
            food += item.itemType == ShopItemType::Food;
            weapons += item.itemType == ShopItemType::Weapon;
        }
        raise(MissionType::Food, food);
        raise(MissionType::Weapon, weapons);
    }
    // Catches what `raise` cannot: a value already at its target makes UpdateMissionValue return
    // early, before it would set the finished flag.
    for (auto& row : missionDataList) {
        MissionType mt = row.missionType;
        const std::string valueKey = MissionKey(UConst::Key_MissionValue, mt);
        // Comparing addresses picks out the first row of each type. The HasKey test keeps a
        // mission with a target of 0 from finishing on a fresh start, where its value is 0 merely
        // by default.
        if (GetMissionDataByType(mt) != &row || IsMissionFinish(mt) || !Prefs::HasKey(valueKey) ||
            GetMissionCurCount(mt) < row.needCount)
            continue;
        Log::EngineF(engine::LogLevel::Warning, "progress",
                     "stored '{}' = {} reaches the target {} but '{}' was not set; the mission is finished",
                     valueKey, GetMissionCurCount(mt), row.needCount,
                     MissionKey(UConst::Key_MissionFinish, mt));
        FinishMission(mt);
    }
}

// Takes no coins; payment is a separate call to UseCoin. The map has to change before
// UpdateMissionCount runs, because the count is made from it.
void GameManager::GetItem(int id) {
    Prefs::Batch batch; // the item and the missions it counts toward
    if (auto it = playerData.isItemGetDic.find(id); it != playerData.isItemGetDic.end())
        it->second = UConst::ItemState_Get;
    Prefs::SetInt(ItemStateKey(id), UConst::ItemState_Get);
    UpdateMissionCount();
}

// 0 is a third answer, for an id that the item table does not hold. Compare with ItemState_Get
// rather than testing for non-zero, since "not owned" is -1.
int GameManager::GetItemState(int id) const {
    auto it = playerData.isItemGetDic.find(id);
    return it == playerData.isItemGetDic.end() ? 0 : it->second;
}

// Checks the item's kind but not its ownership, which InitPlayerData tests for the stored weapon
// and other callers must settle themselves. A refused id changes neither the progress nor the
// store.
void GameManager::UpdateWeapon(int id) {
    const ItemData* row = GetItemDataBaseById(id);
    if (!IsWeaponRow(row)) {
        Log::Error(fmt::format("weapon {} has no weapon row in the item table; weapon {} stays equipped", id,
                               playerData.curWeaponId));
        return;
    }
    playerData.curWeaponId = id;
    if (PlayerController* pc = playerCtrl.Get())
        if (engine::SpriteRenderer* sr = pc->weaponSprite.Get()) sr->sprite = GetItemIcon(*row);
    Prefs::SetInt(UConst::Key_WeaponId, id);
    // Must follow the change of curWeaponId, from which the attributes are computed.
    UpdatePlayerAttributeData();
}

// Accepts any id without a check. Passing -1 takes the food away: the stored id becomes -1 and the
// recomputed attributes lose the food's bonuses. For an id without a row, ShowFoodIcon is given
// null.
void GameManager::UpdateFood(int id) {
    playerData.curFoodId = id;
    Prefs::SetInt(UConst::Key_FoodId, id);
    if (PlayPanel* panel = playPanel.Get()) panel->ShowFoodIcon(GetItemDataBaseById(id));
    UpdatePlayerAttributeData();
}

// The sum is made in 64 bits and then cut to the range of int: 2147483600 + 100 would be
// 2147483700 and is kept as 2147483647.
void GameManager::AddCoin(int addCoin) {
    // Saturates: a balance that wrapped past 2^31 would be stored negative and lost.
    int64_t sum = int64_t(playerData.coin) + addCoin;
    playerData.coin =
        int(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    UpdateCoin();
}

// Pays in full or not at all: with 50 coins a price of 80 leaves the 50 untouched, while 80 coins
// are enough and leave 0. Nothing is returned, so a caller that hands over goods has to compare
// the balance beforehand.
void GameManager::UseCoin(int useCoin) {
    if (playerData.coin < useCoin) {
        Log::Error("金币数量不足");
        return;
    }
    Log::Error(fmt::format("使用金币啊 {}", useCoin));
    playerData.coin -= useCoin;
    UpdateCoin();
}

// Spending comes through here as well. The lower balance is stored and shown, but
// UpdateMissionValue ignores it, so buying something never sets the Coin mission back.
void GameManager::UpdateCoin() {
    Prefs::Batch batch; // the balance and the Coin mission
    Prefs::SetInt(UConst::Key_Coin, playerData.coin);
    if (PlayPanel* panel = playPanel.Get()) panel->UpdateCoinText();
    UpdateMissionValue(MissionType::Coin, playerData.coin);
}

void GameManager::AddDay(int addDay) {
    playerData.day += addDay;
    // Lives until the method returns and so spans UpdateMissionValue too. Without it a stop
    // between the two writes could leave the Day mission behind the day, which RepairMissions
    // would have to mend at the next start.
    Prefs::Batch batch; // the day and the Day mission
    Prefs::SetInt(UConst::Key_Day, playerData.day);
    if (PlayPanel* panel = playPanel.Get()) panel->UpdateDayText();
    UpdateMissionValue(MissionType::Day, playerData.day);
}

// Takes the new total, not an increment: passing 3 for Day means day three was reached, whatever
// the value was before.
void GameManager::UpdateMissionValue(MissionType mt, int missionValue) {
    const MissionData* row = GetMissionDataByType(mt);
    // insert reports true only when the type is new to the set, so the error appears once per type
    // and not at every change of the coins.
    if (!row) {
        // Without a row there is no target: nothing is kept rather than a value no panel shows.
        if (m_missingMissionReported.insert(mt).second)
            Log::Error(fmt::format("mission table has no row for mission type {}; its progress is not kept",
                                   engine::EnumName(mt)));
        return;
    }
    // An equal or lower total ends here, with no write and no look at the target.
    if (GetMissionCurCount(mt) >= missionValue) return;
    Prefs::Batch batch; // the value and the finished flag
    playerData.missionValueDic[mt] = missionValue;
    Prefs::SetInt(MissionKey(UConst::Key_MissionValue, mt), missionValue);
    // Reaching the target exactly is enough: a needCount of 100 is met by 100. The value goes on
    // rising after the mission is finished.
    if (missionValue >= row->needCount) FinishMission(mt);
}

// Counts the owned items afresh instead of adding one, so that getting the same item twice cannot
// inflate the missions. Free items count; pets do not.
void GameManager::UpdateMissionCount() {
    int foodCount = 0;
    int weaponCount = 0;
    for (auto& item : itemDataList) {
        if (GetItemState(item.id) != UConst::ItemState_Get) continue;
        if (item.itemType == ShopItemType::Food)
            ++foodCount;
        else if (item.itemType == ShopItemType::Weapon)
            ++weaponCount;
    }
    UpdateMissionValue(MissionType::Food, foodCount);
    UpdateMissionValue(MissionType::Weapon, weaponCount);
}

// Does nothing for a mission already finished, which spares a repeated write each time its value
// rises further. The 1 stored here is what InitPlayerData reads back as finished.
void GameManager::FinishMission(MissionType mt) {
    if (IsMissionFinish(mt)) return;
    playerData.missionGetDic[mt] = true;
    Prefs::SetInt(MissionKey(UConst::Key_MissionFinish, mt), 1);
}

bool GameManager::IsMissionFinish(MissionType mt) const {
    auto it = playerData.missionGetDic.find(mt);
    return it != playerData.missionGetDic.end() && it->second;
}

// A type without an entry gives 0, just like a mission not yet begun; GetMissionDataByType tells
// the two apart.
int GameManager::GetMissionCurCount(MissionType mt) const {
    auto it = playerData.missionValueDic.find(mt);
    return it == playerData.missionValueDic.end() ? 0 : it->second;
}

// Starts from zero each time, so the result depends only on the two equipped ids and repeated
// calls do no harm. A weapon with 10 damage and a food with 5 give 15, however often this runs.
void GameManager::UpdatePlayerAttributeData() {
    ResetPlayerAttributeData();
    AddPlayerAttributeData(GetItemDataBaseById(playerData.curWeaponId));
    Log::Info(fmt::format("cur food id : {}", playerData.curFoodId));
    if (playerData.curFoodId > 0) AddPlayerAttributeData(GetItemDataBaseById(playerData.curFoodId));
}

void GameManager::ResetPlayerAttributeData() {
    playerAttributeData.moveSpeed = 0;
    playerAttributeData.attackSpeed = 0;
    playerAttributeData.damage = 0;
    playerAttributeData.power = 0;
    // Cleared too, so that re-equipping does not pile up Adsorb bonuses.
    playerAttributeData.adsorb = 0;
}

// Effects add up, so two entries of the same type in one item both count. A null row adds nothing.
void GameManager::AddPlayerAttributeData(const ItemData* itemData) {
    if (!itemData) return;
    for (auto& effect : itemData->effectList) {
        switch (effect.effectType) {
        case ShopItemEffectType::Power:
            playerAttributeData.power += effect.effectValue;
            break;
        case ShopItemEffectType::Damage:
            playerAttributeData.damage += effect.effectValue;
            break;
        case ShopItemEffectType::Speed:
            playerAttributeData.moveSpeed += effect.effectValue;
            break;
        case ShopItemEffectType::AttackSpeed:
            playerAttributeData.attackSpeed += effect.effectValue;
            break;
        case ShopItemEffectType::Adsorb:
            playerAttributeData.adsorb += effect.effectValue;
            break;
        // Water has no attribute to raise; the case is listed so that the switch covers the whole
        // enumeration.
        case ShopItemEffectType::Water:
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Session

void GameManager::Awake() {
    // With a table asset its rows replace the lists held by this component; without one those
    // lists stay in use. It happens in Awake so that the rows are in place when Start loads the
    // progress.
    if (tables) {
        itemDataList = tables->itemDataList;
        mineDataList = tables->mineDataList;
        caveDataList = tables->caveDataList;
        missionDataList = tables->missionDataList;
    }
}

void GameManager::Start() {
    InitGame();
}

void GameManager::InitGame() {
    if (engine::GameObject* go = uiObject.Get()) go->SetActive(true);
    if (engine::GameObject* go = gamePlayObject.Get()) go->SetActive(false);
    // The tables must be filled by now. InitPlayerData walks the items and missions, and a
    // progress key without a row there is not read. The attributes were already computed by its
    // two equipment setters; doing it again gives the same result.
    ClassifyDataBase();
    InitPlayerData();
    UpdatePlayerAttributeData();
    InitNpcDialog();
}

void GameManager::GamePlay() {
    if (engine::GameObject* go = gamePlayObject.Get()) go->SetActive(true);
    if (engine::GameObject* go = uiObject.Get()) go->SetActive(false);
    if (MainPanel* panel = mainPanel.Get()) panel->Hide();
    if (PlayPanel* panel = playPanel.Get()) panel->Show();
    if (engine::CameraFollow* rig = cb.Get()) rig->SetEnabled(true);
    // The music is asked for by the enumerator's name, so renaming BGM2 would change the request.
    SoundManager::Instance()->PlayMusic(std::string(engine::EnumName(SoundType::BGM2)), true, 0.5f);
}

// The way back from GamePlay. Progress needs no saving here, because each change was stored when
// it was made.
void GameManager::GameMenu() {
    if (engine::GameObject* go = gamePlayObject.Get()) go->SetActive(false);
    if (engine::GameObject* go = uiObject.Get()) go->SetActive(true);
    if (engine::CameraFollow* rig = cb.Get()) rig->SetEnabled(false);
    if (MainPanel* panel = mainPanel.Get()) panel->Show();
    if (PlayPanel* panel = playPanel.Get()) panel->Hide();
    // Set after the follow rig has been switched off, so that the rig does not draw the camera
    // away from the menu position.
    if (engine::Transform* cam = cameraTsf.Get()) cam->SetPosition(menuCameraTsfPos);
}

// One action is held at a time and the last setter called wins. Unlike the NPC setters, this one
// plays no greeting.
void GameManager::SetPlayerActionMine() {
    curPlayerActionType = PlayerActionType::Mine;
}

void GameManager::SetPlayerActionWeapon() {
    curPlayerActionType = PlayerActionType::Weapon;
    SoundManager::PlaySound(SoundType::WeaponHi1, 2);
}

void GameManager::SetPlayerActionFood() {
    curPlayerActionType = PlayerActionType::Food;
    SoundManager::PlaySound(SoundType::FoodHi);
}

void GameManager::SetPlayerActionKing() {
    curPlayerActionType = PlayerActionType::King;
    SoundManager::PlaySound(SoundType::KingHi1);
}

// Clears whatever action is set, without asking which zone is being left, so it has to be called
// before the next zone's setter and not after it.
void GameManager::SetPlayerActionNone() {
    curPlayerActionType = PlayerActionType::None;
}

void GameManager::DoPlayerAction() {
    PlayPanel* panel = playPanel.Get();
    // The pointer to member says which of the panel's bubbles to use, so the three NPC cases can
    // share one body. Panel, bubble and NPC are tested separately: if one is absent, the others
    // still react and the sound still plays.
    auto provoke = [panel](engine::Ref<NPCDialog> PlayPanel::*dialog, NPCDirection* npc, SoundType sound) {
        if (panel)
            if (NPCDialog* bubble = (panel->*dialog).Get()) bubble->ShowOnAttackDialog();
        if (npc) npc->Hurt();
        SoundManager::PlaySound(sound);
    };
    switch (curPlayerActionType) {
    case PlayerActionType::Mine:
        if (PlayerController* pc = playerCtrl.Get()) pc->CreateImpact();
        if (MineCave* cave = mineCave.Get()) cave->OnHurt();
        break;
    case PlayerActionType::Weapon:
        provoke(&PlayPanel::weaponDialog, weaponDir.Get(), SoundType::WeaponOnHit);
        break;
    case PlayerActionType::Food:
        provoke(&PlayPanel::foodDialog, foodDir.Get(), SoundType::FoodOnHit);
        break;
    case PlayerActionType::King:
        provoke(&PlayPanel::kingDialog, kingDir.Get(), SoundType::KingOnHit);
        break;
    // A blow outside every zone has no effect here.
    case PlayerActionType::None:
        break;
    }
}

// Builds keys such as "D_Weapon_1" to "D_Weapon_6" for normal lines and "D_AWeapon_1" to
// "D_AWeapon_6" for lines when struck, so the names in the table must match the localization keys.
// The texts are copied once; after a change of language this has to run again.
void GameManager::InitNpcDialog() {
    npcDialogDic.clear();
    Localization* loc = Localization::Instance();
    const std::pair<PlayerActionType, const char*> npcs[] = {{PlayerActionType::Weapon, "Weapon"},
                                                             {PlayerActionType::King, "King"},
                                                             {PlayerActionType::Food, "Food"}};
    for (auto& [type, name] : npcs) {
        NpcDialogData lines;
        for (int i = 1; i <= 6; ++i)
            lines.normalDialog.push_back(loc->GetString(fmt::format("D_{}_{}", name, i)));
        for (int i = 1; i <= 6; ++i)
            lines.onAttackDialog.push_back(loc->GetString(fmt::format("D_A{}_{}", name, i)));
        npcDialogDic.emplace(type, std::move(lines));
    }
}

// Mine and None have no entry, so they give empty text, as does an NPC asked for before
// InitNpcDialog has run.
std::string GameManager::GetRandomNpcDialog(PlayerActionType npcType, bool isOnAttack) const {
    auto it = npcDialogDic.find(npcType);
    if (it == npcDialogDic.end()) return {};
    return isOnAttack ? it->second.GetRandomOnAttack() : it->second.GetRandomNormal();
}

// `pos` is used as a local position, so it is measured from the new text's parent and not in world
// space. Without a template the text is only logged.
void GameManager::CreateHudText(const std::string& strValue, engine::Vector3 pos) {
    HudText* prefab = hudPrefab.Get();
    if (!prefab) {
        Log::Error("GameManager: no floating-text template (hudPrefab); \"" + strValue + "\" is not shown");
        return;
    }
    HudText* hud = Util::CreateItem<HudText>(prefab->gameObject(), hudRootTsf.Get());
    if (!hud) return;
    hud->transform()->SetLocalPosition(pos);
    hud->ShowHud(strValue);
}

// ---------------------------------------------------------------------------------------

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    Singleton<GameManager>::Reflect(t);
    t.Field("gamePlayObject", &GameManager::gamePlayObject);
    t.Field("uiObject", &GameManager::uiObject);
    t.Field("curPlayerActionType", &GameManager::curPlayerActionType);
    t.Field("playerCtrl", &GameManager::playerCtrl);
    t.Field("cameraTsf", &GameManager::cameraTsf);
    t.Field("menuCameraTsfPos", &GameManager::menuCameraTsfPos);
    t.Field("cb", &GameManager::cb);
    t.Field("mainPanel", &GameManager::mainPanel);
    t.Field("playPanel", &GameManager::playPanel);
    t.Field("shopPanel", &GameManager::shopPanel);
    t.Field("pausePanel", &GameManager::pausePanel);
    t.Field("shopTip", &GameManager::shopTip);
    t.Field("missionPanel", &GameManager::missionPanel);
    t.Field("infoPanel", &GameManager::infoPanel);
    t.Field("canBuyColor", &GameManager::canBuyColor);
    t.Field("cantBuyColor", &GameManager::cantBuyColor);
    t.Field("weaponDir", &GameManager::weaponDir);
    t.Field("foodDir", &GameManager::foodDir);
    t.Field("kingDir", &GameManager::kingDir);
    t.Field("mineCave", &GameManager::mineCave);
    t.Field("hudRootTsf", &GameManager::hudRootTsf);
    t.Field("hudPrefab", &GameManager::hudPrefab);
    t.Field("itemDataList", &GameManager::itemDataList);
    t.Field("mineDataList", &GameManager::mineDataList);
    // Registered with State, unlike the tables around them: these lists and npcDialogDic are
    // derived at run time by ClassifyDataBase and InitNpcDialog.
    t.State("weaponList", &GameManager::weaponList);
    t.State("foodList", &GameManager::foodList);
    t.State("petList", &GameManager::petList);
    t.State("npcDialogDic", &GameManager::npcDialogDic);
    t.Field("caveDataList", &GameManager::caveDataList);
    t.Field("missionDataList", &GameManager::missionDataList);
    t.State("playerData", &GameManager::playerData);
    t.State("playerAttributeData", &GameManager::playerAttributeData);
    t.Field("curFoodEffectTime", &GameManager::curFoodEffectTime);
    t.Field("tables", &GameManager::tables);

    t.Getter("Day", &GameManager::Day);
    t.Getter("Coin", &GameManager::Coin);
    t.Getter("WeaponId", &GameManager::WeaponId);

    // An op runs the same method the game uses, with all its effects: AddCoin called by name also
    // writes the store and can finish the Coin mission.
    t.Op("ClassifyDataBase", &GameManager::ClassifyDataBase);
    t.Op("InitDataBase", &GameManager::InitDataBase);
    t.Op("InitPlayerData", &GameManager::InitPlayerData);
    t.Op("GetItem", &GameManager::GetItem);
    t.Op("GetItemState", &GameManager::GetItemState);
    t.Op("UpdateWeapon", &GameManager::UpdateWeapon);
    t.Op("UpdateFood", &GameManager::UpdateFood);
    t.Op("AddCoin", &GameManager::AddCoin);
    t.Op("UseCoin", &GameManager::UseCoin);
    t.Op("UpdateCoin", &GameManager::UpdateCoin);
    t.Op("AddDay", &GameManager::AddDay);
    t.Op("UpdateMissionValue", &GameManager::UpdateMissionValue);
    t.Op("UpdateMissionCount", &GameManager::UpdateMissionCount);
    t.Op("FinishMission", &GameManager::FinishMission);
    t.Op("IsMissionFinish", &GameManager::IsMissionFinish);
    t.Op("GetMissionCurCount", &GameManager::GetMissionCurCount);
    t.Op("UpdatePlayerAttributeData", &GameManager::UpdatePlayerAttributeData);
    t.Op("ResetPlayerAttributeData", &GameManager::ResetPlayerAttributeData);
    t.Op("InitGame", &GameManager::InitGame);
    t.Op("GamePlay", &GameManager::GamePlay);
    t.Op("GameMenu", &GameManager::GameMenu);
    t.Op("SetPlayerActionMine", &GameManager::SetPlayerActionMine);
    t.Op("SetPlayerActionWeapon", &GameManager::SetPlayerActionWeapon);
    t.Op("SetPlayerActionFood", &GameManager::SetPlayerActionFood);
    t.Op("SetPlayerActionKing", &GameManager::SetPlayerActionKing);
    t.Op("SetPlayerActionNone", &GameManager::SetPlayerActionNone);
    t.Op("DoPlayerAction", &GameManager::DoPlayerAction);
    t.Op("InitNpcDialog", &GameManager::InitNpcDialog);
    t.Op("GetRandomNpcDialog", &GameManager::GetRandomNpcDialog);
    t.Op("CreateHudText", &GameManager::CreateHudText);
}
