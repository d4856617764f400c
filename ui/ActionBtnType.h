#pragma once
// What the play screen's action button opens.
#include "engine/core/ReflectionFwd.h"

enum class ActionBtnType { WeaponShop = 0, FoodShop = 1, Mission = 2 };

SD_REFLECT_ENUM(ActionBtnType, WeaponShop, FoodShop, Mission)
