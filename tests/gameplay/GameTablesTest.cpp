// The game's own tables (resources/Data/GameTables.asset) and language files: they load, keep
// the rules the game relies on, and every name key they use has a text in both languages.
#include <gtest/gtest.h>

#include <set>

#include "GameplayFixture.h"
#include "engine/core/Json.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "gameplay/GameTables.h"
#include "shell/Localization.h"

namespace {

// Checks the shipped data against the rules the game code depends on, so a bad edit to the tables
// or language files fails here. The constructor builds an engine over the data directory and loads
// the tables, and the tests then read that one shared pointer. Some tests only walk the rows,
// while others pass them through live components: the manager for icons and scene loading, the
// localization component for texts. Tests that dereference the tables assert the pointer first,
// because a failed load shows up only as null.
class GameTablesTest : public ::testing::Test {
protected:
    GameTablesTest()
        : engine(engine::EngineConfig{.dataDir = dataDir.path}) {
        // The console switch is static and outlives the fixture, so the destructor turns it back
        // on.
        engine::Log::SetConsole(false);
        RegisterGameTypes();
        engine.scenes().CreateScene("game");
        engine::RenderSystem::RegisterLoaders(engine.resources());
        tables = engine.resources().Load<GameTables>("Data/GameTables");
    }
    ~GameTablesTest() override { engine::Log::SetConsole(true); }

    // Must stay declared before the engine: members are initialized in declaration order, and the
    // engine's config reads this path. Destruction runs in reverse, so the directory object also
    // outlives the engine.
    gameplaytest::DataDir dataDir;
    engine::Engine engine;
    std::shared_ptr<GameTables> tables;
};

} // namespace

TEST_F(GameTablesTest, ItemsHoldEightWeaponsAndSixFoodsWithWeaponOneFree) {
    ASSERT_NE(tables, nullptr);
    std::set<int> ids;
    std::vector<int> weapons, foods;
    for (auto& item : tables->itemDataList) {
        EXPECT_TRUE(ids.insert(item.id).second) << "duplicate id " << item.id;
        if (item.itemType == ShopItemType::Weapon) {
            weapons.push_back(item.id);
            EXPECT_EQ(item.itemName, "item_w" + std::to_string(item.id));
        } else if (item.itemType == ShopItemType::Food) {
            foods.push_back(item.id);
            EXPECT_GT(item.id, 0);
            // Food ids start at 101 but their name keys count from 1, so id 103 must be named
            // item_f3.
            EXPECT_EQ(item.itemName, "item_f" + std::to_string(item.id - 100));
        }
        EXPECT_FALSE(item.imageName.empty()) << item.id;
    }
    // Comparing vectors checks order as well as content: ids must rise within each type, and a
    // ninth weapon means changing this list.
    EXPECT_EQ(weapons, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(foods, (std::vector<int>{101, 102, 103, 104, 105, 106}));
    const ItemData& first = tables->itemDataList.front();
    EXPECT_EQ(first.id, 1);
    EXPECT_LE(first.price, 0);
    // The shop lists rows in order: each type by rising price.
    for (ShopItemType type : {ShopItemType::Weapon, ShopItemType::Food}) {
        // Starting at -1 lets a price of 0 pass but rejects a negative one. With the check above
        // that the first row costs at most 0, weapon 1 must cost exactly 0. Equal prices within a
        // type fail too.
        int last = -1;
        for (auto& item : tables->itemDataList)
            if (item.itemType == type) {
                EXPECT_GT(item.price, last) << item.id;
                last = item.price;
            }
    }
}

TEST_F(GameTablesTest, EveryWeaponAndFoodHasItsIcon) {
    ASSERT_NE(tables, nullptr);
    engine::GameObject* go = engine::GameObject::Create("GameManager");
    auto* gm = go->AddComponent<GameManager>();
    for (auto& item : tables->itemDataList) {
        auto icon = gm->GetItemIcon(item);
        ASSERT_NE(icon, nullptr) << item.imageName;
        EXPECT_GT(icon->width(), 0);
    }
}

TEST_F(GameTablesTest, LayersAreConsecutiveAscendingAndEveryOreTheyThrowHasARow) {
    ASSERT_NE(tables, nullptr);
    const auto& layers = tables->caveDataList;
    // A minimum, not an exact count, so layers can be added without touching this test.
    ASSERT_GE(layers.size(), 25u);
    EXPECT_EQ(layers.front().needPower, 0);
    EXPECT_EQ(layers.front().needDamage, 0);
    std::set<int> ores;
    for (auto& m : tables->mineDataList) {
        EXPECT_TRUE(ores.insert(m.id).second);
        EXPECT_GT(m.mineValue, 0);
    }
    EXPECT_EQ(ores, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    for (size_t i = 0; i < layers.size(); ++i) {
        SCOPED_TRACE(i);
        // Layer n sits at index n - 1, with no gaps.
        EXPECT_EQ(layers[i].layer, int(i) + 1);
        EXPECT_FALSE(layers[i].outPut.empty());
        for (int ore : layers[i].outPut)
            EXPECT_TRUE(ores.contains(ore)) << ore;
        // The first layer has no predecessor, and i - 1 would wrap around for an unsigned 0. Both
        // needs must rise strictly, so a tie in either one fails.
        if (i > 0) {
            EXPECT_GT(layers[i].needDamage, layers[i - 1].needDamage);
            EXPECT_GT(layers[i].needPower, layers[i - 1].needPower);
        }
    }
}

TEST_F(GameTablesTest, OneMissionPerType) {
    ASSERT_NE(tables, nullptr);
    std::map<MissionType, int> count;
    for (auto& m : tables->missionDataList) {
        ++count[m.missionType];
        EXPECT_GT(m.needCount, 0);
    }
    // Comparing whole maps catches a missing type, an extra type and a repeat: two Food missions
    // would give a count of 2.
    EXPECT_EQ(count, (std::map<MissionType, int>{{MissionType::Weapon, 1},
                                                 {MissionType::Food, 1},
                                                 {MissionType::Coin, 1},
                                                 {MissionType::Day, 1}}));
}

TEST_F(GameTablesTest, ASceneNamingTheTableAssetGivesTheManagerItsTables) {
    auto doc = engine::ParseJson(R"({"objects": [{"name": "GameManager",
        "components": [{"type": "GameManager", "tables": "Data/GameTables"}]}]})");
    ASSERT_TRUE(doc);
    std::vector<engine::GameObject*> roots;
    std::string error;
    ASSERT_TRUE(engine::SceneLoader::BuildScene(engine, *doc, "inline.scene", roots, error)) << error;
    ASSERT_EQ(roots.size(), 1u);
    engine.PlaceTree(roots[0], engine.scenes().GetActiveScene(), nullptr, false);
    GameManager* gm = roots[0]->GetComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
    GameManager::SetInstance(gm);
    // The sizes are compared before any frame runs, so the manager must already hold the rows by
    // this point.
    EXPECT_EQ(gm->itemDataList.size(), tables->itemDataList.size());
    EXPECT_EQ(gm->caveDataList.size(), tables->caveDataList.size());
    // The weapon and food lists and the item states are read only after one frame has run.
    engine.StepFrames(1);
    EXPECT_EQ(gm->WeaponList().size(), 8u);
    EXPECT_EQ(gm->FoodList().size(), 6u);
    EXPECT_EQ(gm->WeaponId(), 1);
    EXPECT_EQ(gm->GetItemState(1), 1);
    EXPECT_EQ(gm->GetItemState(2), -1);
}

TEST_F(GameTablesTest, EveryTextKeyOfTheGameHasATextInBothLanguages) {
    ASSERT_NE(tables, nullptr);
    std::vector<std::string> keys = {"gameName",     "pauseTitle",     "shopTitle",   "buy",
                                     "missionTitle", "Power",          "Damage",      "Speed",
                                     "AttackSpeed",  "Water",          "Adsorb",      "tip_notEnoughCoin",
                                     "tip_notOpen",  "tip_comingSoon", "missionDone", "hint_collectOre"};
    for (auto& item : tables->itemDataList)
        keys.push_back(item.itemName);
    for (auto& m : tables->missionDataList) {
        keys.push_back(m.missionName);
        keys.push_back(m.missionDesc);
    }
    // Adds 36 keys: three names, six numbers and two prefixes, such as D_King_3 and D_AKing_3.
    for (const char* npc : {"Weapon", "King", "Food"})
        for (int i = 1; i <= 6; ++i) {
            keys.push_back(std::string("D_") + npc + "_" + std::to_string(i));
            keys.push_back(std::string("D_A") + npc + "_" + std::to_string(i));
        }

    engine::GameObject* go = engine::GameObject::Create("Localization");
    // Kept inactive until both language assets are assigned and checked, so the component never
    // becomes active with an empty list.
    go->SetActive(false);
    auto* loc = go->AddComponent<Localization>();
    loc->languages = {engine::Resources::Load<engine::TextAsset>("Language/Chinese"),
                      engine::Resources::Load<engine::TextAsset>("Language/English")};
    ASSERT_NE(loc->languages[0], nullptr);
    ASSERT_NE(loc->languages[1], nullptr);
    go->SetActive(true);
    for (auto lang : {engine::SystemLanguage::Chinese, engine::SystemLanguage::English}) {
        loc->SetLanguage(lang);
        SCOPED_TRACE(std::string(engine::EnumName(lang)));
        for (auto& key : keys)
            EXPECT_FALSE(loc->GetString(key).empty()) << key;
        // The count must show up in the formatted description: a needCount of 5 has to leave a "5"
        // in the text. A translation that drops the placeholder fails, unless it happens to
        // contain the same digits.
        for (auto& m : tables->missionDataList)
            EXPECT_NE(loc->GetFormatString(m.missionDesc, {std::to_string(m.needCount)})
                          .find(std::to_string(m.needCount)),
                      std::string::npos)
                << m.missionDesc;
    }
}
