#pragma once
// An engine per test with a real settings store in a fresh data directory, the silent audio
// system, the tween facility and the sprite loaders; resources come from tests/data/gameplay
// (a few icons and short sounds). Small tables of items and missions for the game manager.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "gameplay/GameData.h"
#include "gameplay/GameManager.h"
#include "tests/support/GameSetUp.h"
#include "tests/support/TempDataDir.h"

namespace gameplaytest {

/// A data directory of its own, removed with the test.
struct DataDir : testsupport::TempDataDir {
    DataDir()
        : TempDataDir("gameplay") {}
};

inline ItemData Item(int id, ShopItemType type, int price, std::vector<ItemEffectData> effects,
                     std::string imageName = {}) {
    ItemData d;
    d.id = id;
    d.itemName = "item" + std::to_string(id);
    d.imageName = std::move(imageName);
    d.itemType = type;
    d.effectList = std::move(effects);
    d.price = price;
    return d;
}

inline MissionData Mission(int id, MissionType type, int needCount) {
    MissionData m;
    m.id = id;
    m.missionType = type;
    m.needCount = needCount;
    return m;
}

using E = ShopItemEffectType;

/// Weapon 1 is free and carries two Damage effects and a Water effect; food 102 is free.
inline std::vector<ItemData> TestItems() {
    return {
        Item(1, ShopItemType::Weapon, 0, {{E::Damage, 2}, {E::Damage, 3}, {E::Water, 4}}, "w1"),
        Item(2, ShopItemType::Weapon, 100, {{E::Damage, 10}, {E::Power, 5}, {E::AttackSpeed, 1}}, "w2"),
        Item(101, ShopItemType::Food, 50, {{E::Speed, 1}, {E::AttackSpeed, 2}}, "f1"),
        Item(102, ShopItemType::Food, 0, {{E::Power, 1}}, "f2"),
        Item(201, ShopItemType::Pet, 10, {{E::Damage, 100}, {E::Adsorb, 1}}, "p1"),
    };
}

inline std::vector<MissionData> TestMissions() {
    return {Mission(1, MissionType::Weapon, 2), Mission(2, MissionType::Food, 2),
            Mission(3, MissionType::Coin, 100), Mission(4, MissionType::Day, 3)};
}

/// A new world object under `parent` at local position zero.
inline engine::GameObject* ChildObject(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition({0, 0, 0});
    return go;
}

/// One state of a test animator: a clip of `length` seconds (none when 0) with events at
/// the given times, left at its end for `atEndTo` (when not empty).
struct StateSpec {
    std::string name;
    float length = 0;
    std::vector<std::pair<float, std::string>> events = {};
    std::string atEndTo = {};
    std::string speedParameter = {};
    bool loop = false;
};

/// A one-layer controller built in code (the first state is the default); `floats` are its
/// float parameters, all 1 at start.
inline std::shared_ptr<engine::AnimatorController> Controller(const std::vector<StateSpec>& states,
                                                              const std::vector<std::string>& floats = {}) {
    auto controller = std::make_shared<engine::AnimatorController>();
    std::vector<std::string> errors;
    for (auto& f : floats)
        controller->parameters.push_back({f, engine::AnimatorControllerParameterType::Float, 1});
    engine::AnimatorControllerLayer layer;
    layer.name = "Base";
    for (auto& spec : states) {
        engine::AnimatorState state;
        state.name = spec.name;
        state.speedParameter = spec.speedParameter;
        if (spec.length > 0) {
            auto clip = std::make_shared<engine::AnimationClip>();
            clip->length = spec.length;
            clip->loop = spec.loop;
            for (auto& [time, fn] : spec.events)
                clip->events.push_back({time, fn});
            clip->Prepare(errors);
            state.clip = clip;
        }
        if (!spec.atEndTo.empty()) state.transitions.push_back({spec.atEndTo, true});
        layer.states.push_back(state);
    }
    controller->layers.push_back(layer);
    controller->Prepare(errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    return controller;
}

class GameplayTest : public ::testing::Test {
protected:
    GameplayTest()
        : engine(engine::EngineConfig{.resourceDir = std::string(STONEDELVER_TEST_DATA_DIR) + "/gameplay",
                                      .dataDir = dataDir.path,
                                      .seed = 7}) {
        engine::Log::SetConsole(false);
        testsupport::InstallGameServices(engine);
        engine.scenes().CreateScene("game");
    }
    ~GameplayTest() override { engine::Log::SetConsole(true); }

    engine::SettingsStore& store() { return *engine.settings(); }

    /// The 2D physics world, for tests where contacts matter.
    engine::PhysicsSystem* InstallPhysics() {
        auto system = std::make_unique<engine::PhysicsSystem>();
        engine::PhysicsSystem* physics = system.get();
        engine.AddSystem(std::move(system));
        return physics;
    }

    /// The animation system, for tests where animators must run their clips and events.
    void InstallAnimation() { engine.AddSystem(std::make_unique<engine::AnimationSystem>(engine)); }

    /// A manager with the test tables (changed by `fill`), created and started like the
    /// scene's: fields first, then created, then one frame for its start.
    GameManager* StartManager(const std::function<void(GameManager&)>& fill = {}) {
        return testsupport::StartGameManager(engine, [&](GameManager& gm) {
            gm.itemDataList = TestItems();
            gm.missionDataList = TestMissions();
            if (fill) fill(gm);
        });
    }

    /// Names of the clips the effect channels are playing, in channel order.
    std::vector<std::string> PlayingEffects() { return testsupport::PlayingEffects(); }

    DataDir dataDir;
    engine::Engine engine;
};

} // namespace gameplaytest
