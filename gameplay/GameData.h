#pragma once
// The game's data: the enumerations and the records of the four tables (items, ore kinds,
// cave layers, missions), of the saved progress and of the knight's attributes. Field names
// are the ones scene files, table assets and the automation driver use.
#include <map>
#include <string>
#include <vector>

#include "engine/core/ReflectionFwd.h"

/// What the next blow strikes; set by the zones in front of the cave and the NPCs.
enum class PlayerActionType { None = 0, Mine = 1, Weapon = 2, Food = 3, King = 4 };
enum class ShopItemType { Weapon = 0, Food = 1, Pet = 2 };
enum class ShopItemEffectType { Power = 0, Damage = 1, Speed = 2, AttackSpeed = 3, Water = 4, Adsorb = 5 };
enum class DayNightState { Day = 0, Night = 1 };
/// The names are part of stored keys ("mCoinv", "mDayf"): never rename them.
enum class MissionType { Weapon = 0, Food = 1, Coin = 2, Day = 3 };

SD_REFLECT_ENUM(PlayerActionType, None, Mine, Weapon, Food, King)
SD_REFLECT_ENUM(ShopItemType, Weapon, Food, Pet)
SD_REFLECT_ENUM(ShopItemEffectType, Power, Damage, Speed, AttackSpeed, Water, Adsorb)
SD_REFLECT_ENUM(DayNightState, Day, Night)
SD_REFLECT_ENUM(MissionType, Weapon, Food, Coin, Day)

/// One attribute bonus of an item, added while the item is equipped.
struct ItemEffectData {
    ShopItemEffectType effectType = ShopItemEffectType::Power;
    float effectValue = 0;

    static void Reflect(engine::TypeBuilder<ItemEffectData>& t);
};

/// One thing the shop sells. A price of 0 or less means owned from the start.
struct ItemData {
    int id = 0;
    std::string itemName;  // localization key
    std::string imageName; // icon under "Weapon/" or "Food/"
    ShopItemType itemType = ShopItemType::Weapon;
    std::vector<ItemEffectData> effectList;
    int price = 0;
    int effectTime = 0; // carried in the table; food lasts until another is chosen

    static void Reflect(engine::TypeBuilder<ItemData>& t);
};

/// One kind of ore; `id` matches the ore template that shows it.
struct MineData {
    int id = 0;
    std::string mineName;
    int mineValue = 0; // coins per collected piece
    std::string imageName;

    static void Reflect(engine::TypeBuilder<MineData>& t);
};

/// One layer of the cave: reached from `needDamage` accumulated damage, allowed from
/// `needPower` player power; each fall throws one piece per `outPut` entry.
struct CaveData {
    int layer = 0;
    int needDamage = 0;
    int needPower = 0;
    std::vector<int> outPut;

    static void Reflect(engine::TypeBuilder<CaveData>& t);
};

/// One of the king's missions, finished when its value reaches `needCount`.
struct MissionData {
    int id = 0;
    MissionType missionType = MissionType::Weapon;
    std::string missionName; // localization key
    std::string missionDesc; // localization key of a format text; {0} is needCount
    int needCount = 0;

    static void Reflect(engine::TypeBuilder<MissionData>& t);
};

/// Saved progress; every change is written to the settings store key by key.
struct PlayerData {
    int day = 0;
    int coin = 0;
    int curWeaponId = 0;
    std::map<int, int> isItemGetDic; // item id -> 1 owned, -1 not owned
    std::map<MissionType, int> missionValueDic;
    std::map<MissionType, bool> missionGetDic;
    int curFoodId = 0; // 0 or less: no food in force

    static void Reflect(engine::TypeBuilder<PlayerData>& t);
};

/// The knight's attributes, recomputed from the equipped weapon and food.
struct PlayerAttributeData {
    float damage = 0;
    float power = 0;
    float moveSpeed = 0;
    float attackSpeed = 0;
    float adsorb = 0;

    static void Reflect(engine::TypeBuilder<PlayerAttributeData>& t);
};

/// The lines one NPC can say.
struct NpcDialogData {
    std::vector<std::string> normalDialog;
    std::vector<std::string> onAttackDialog;

    /// A uniformly chosen normal line; empty text when there are none.
    std::string GetRandomNormal() const;
    /// A uniformly chosen line for being struck; empty text when there are none.
    std::string GetRandomOnAttack() const;

    static void Reflect(engine::TypeBuilder<NpcDialogData>& t);
};
