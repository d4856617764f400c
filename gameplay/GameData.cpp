/*
 * Registers the members of the data records under text names for the engine's reflection, and
 * draws random NPC lines through one shared helper. Scene files and table assets refer to the
 * quoted names, so a member renamed in C++ must keep its string.
 */
#include "gameplay/GameData.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

namespace {
// Relies on Range leaving out its upper bound: six lines give the indices 0 to 5. The empty check
// has to come first, since an empty list has no valid index at all.
std::string PickLine(const std::vector<std::string>& lines) {
    if (lines.empty()) return {};
    return lines[size_t(engine::Random::Range(0, int(lines.size())))];
}
} // namespace

void ItemEffectData::Reflect(engine::TypeBuilder<ItemEffectData>& t) {
    t.Field("effectType", &ItemEffectData::effectType);
    t.Field("effectValue", &ItemEffectData::effectValue);
}

void ItemData::Reflect(engine::TypeBuilder<ItemData>& t) {
    t.Field("id", &ItemData::id);
    t.Field("itemName", &ItemData::itemName);
    t.Field("imageName", &ItemData::imageName);
    t.Field("itemType", &ItemData::itemType);
    t.Field("effectList", &ItemData::effectList);
    t.Field("price", &ItemData::price);
    t.Field("effectTime", &ItemData::effectTime);
}

void MineData::Reflect(engine::TypeBuilder<MineData>& t) {
    t.Field("id", &MineData::id);
    t.Field("mineName", &MineData::mineName);
    t.Field("mineValue", &MineData::mineValue);
    t.Field("imageName", &MineData::imageName);
}

void CaveData::Reflect(engine::TypeBuilder<CaveData>& t) {
    t.Field("layer", &CaveData::layer);
    t.Field("needDamage", &CaveData::needDamage);
    t.Field("needPower", &CaveData::needPower);
    t.Field("outPut", &CaveData::outPut);
}

void MissionData::Reflect(engine::TypeBuilder<MissionData>& t) {
    t.Field("id", &MissionData::id);
    t.Field("missionType", &MissionData::missionType);
    t.Field("missionName", &MissionData::missionName);
    t.Field("missionDesc", &MissionData::missionDesc);
    t.Field("needCount", &MissionData::needCount);
}

// Saving takes another path: GameManager reads these values from Prefs in InitPlayerData and
// writes them in its update methods. A new progress value therefore needs a key, a read and a
// write there as well.
void PlayerData::Reflect(engine::TypeBuilder<PlayerData>& t) {
    t.Field("day", &PlayerData::day);
    t.Field("coin", &PlayerData::coin);
    t.Field("curWeaponId", &PlayerData::curWeaponId);
    t.Field("isItemGetDic", &PlayerData::isItemGetDic);
    t.Field("missionValueDic", &PlayerData::missionValueDic);
    t.Field("missionGetDic", &PlayerData::missionGetDic);
    t.Field("curFoodId", &PlayerData::curFoodId);
}

// A new attribute also needs a case in GameManager::AddPlayerAttributeData and a reset in
// ResetPlayerAttributeData, or its bonuses pile up.
void PlayerAttributeData::Reflect(engine::TypeBuilder<PlayerAttributeData>& t) {
    t.Field("damage", &PlayerAttributeData::damage);
    t.Field("power", &PlayerAttributeData::power);
    t.Field("moveSpeed", &PlayerAttributeData::moveSpeed);
    t.Field("attackSpeed", &PlayerAttributeData::attackSpeed);
    t.Field("adsorb", &PlayerAttributeData::adsorb);
}

std::string NpcDialogData::GetRandomNormal() const {
    return PickLine(normalDialog);
}

std::string NpcDialogData::GetRandomOnAttack() const {
    return PickLine(onAttackDialog);
}

void NpcDialogData::Reflect(engine::TypeBuilder<NpcDialogData>& t) {
    t.Field("normalDialog", &NpcDialogData::normalDialog);
    t.Field("onAttackDialog", &NpcDialogData::onAttackDialog);
}
