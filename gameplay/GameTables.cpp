/*
 * Exposes the four tables under the names that the asset's JSON uses, so renaming one string
 * orphans existing data.
 */
#include "gameplay/GameTables.h"

#include "engine/core/Reflection.h"

void GameTables::Reflect(engine::TypeBuilder<GameTables>& t) {
    t.Field("itemDataList", &GameTables::itemDataList);
    t.Field("mineDataList", &GameTables::mineDataList);
    t.Field("caveDataList", &GameTables::caveDataList);
    t.Field("missionDataList", &GameTables::missionDataList);
}
