#pragma once
// The four game tables as one settings asset ("Data/GameTables" -> resources/Data/GameTables.asset,
// JSON read through the reflected fields), so that the tables stay readable outside the scene.
// The game manager's `tables` field names it; the manager copies the lists when created.
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/ReflectionFwd.h"
#include "gameplay/GameData.h"

class GameTables : public engine::Asset {
public:
    std::vector<ItemData> itemDataList;
    std::vector<MineData> mineDataList;
    std::vector<CaveData> caveDataList;
    std::vector<MissionData> missionDataList;

    static void Reflect(engine::TypeBuilder<GameTables>& t);
};
