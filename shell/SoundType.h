#pragma once
// Every sound of the game. A sound's clip is the audio resource "Sound/" + the enumerator's name.
#include "engine/core/ReflectionFwd.h"

enum class SoundType {
    BGM1 = 0,
    BGM2 = 1,
    BtnClick1 = 2,
    FoodHi = 3,
    FoodOnHit = 4,
    GetCoin = 5,
    KingHi1 = 6,
    KingOnHit = 7,
    PrincessHi = 8,
    PrincessHi2 = 9,
    UseFood = 10,
    UseWeapon = 11,
    WeaponHi1 = 12,
    WeaponOnHit = 13,
    Drink = 14,
    AttackF = 15,
    Attack = 16,
};

SD_REFLECT_ENUM(SoundType, BGM1, BGM2, BtnClick1, FoodHi, FoodOnHit, GetCoin, KingHi1, KingOnHit, PrincessHi,
                PrincessHi2, UseFood, UseWeapon, WeaponHi1, WeaponOnHit, Drink, AttackF, Attack)
