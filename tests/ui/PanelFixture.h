#pragma once
// An engine per test for the interface code: a real settings store in a fresh data directory,
// the silent audio system, tweens, sprite loaders and the event system; resources come from
// tests/data/ui (message templates, a few sounds and icons). Helpers build a root canvas with
// the panel manager, interface elements, panels and a started game manager.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "gameplay/GameData.h"
#include "gameplay/GameManager.h"
#include "shell/Localization.h"
#include "shell/SoundManager.h"
#include "tests/support/GameSetUp.h"
#include "tests/support/TempDataDir.h"
#include "ui/BasePanelUI.h"
#include "ui/UIManager.h"

namespace paneltest {

inline ItemData Item(int id, ShopItemType type, int price, std::string imageName = {}) {
    ItemData d;
    d.id = id;
    d.itemName = "item" + std::to_string(id);
    d.imageName = std::move(imageName);
    d.itemType = type;
    d.price = price;
    return d;
}

/// Weapon 1 and food 102 are free (owned from the start); weapon 2 costs 100, food 101 50.
inline std::vector<ItemData> TestItems() {
    return {Item(1, ShopItemType::Weapon, 0), Item(2, ShopItemType::Weapon, 100),
            Item(101, ShopItemType::Food, 50, "f1"), Item(102, ShopItemType::Food, 0, "f1")};
}

/// An effect channel that is playing: its clip and whether it is muted.
struct Playing {
    std::string clip;
    bool muted;
    bool operator==(const Playing&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Playing& p) {
    return os << p.clip << (p.muted ? " (muted)" : "");
}

class PanelTest : public ::testing::Test {
protected:
    explicit PanelTest(int screenWidth = 1334, int screenHeight = 750)
        : engine(engine::EngineConfig{.resourceDir = std::string(STONEDELVER_TEST_DATA_DIR) + "/ui",
                                      .dataDir = dataDir.path,
                                      .seed = 3,
                                      .screenWidth = screenWidth,
                                      .screenHeight = screenHeight}) {
        engine::Log::SetConsole(false);
        engine::RegisterUiTypes();
        engine::RegisterTweenTypes();
        testsupport::InstallGameServices(engine);
        engine.AddSystem(std::make_unique<engine::EventSystem>(engine));
        engine.scenes().CreateScene("game");
    }
    ~PanelTest() override { engine::Log::SetConsole(true); }

    /// The root canvas (with its scaler) and the panel manager on it, as the scene has them.
    UIManager* MakeUIManager() {
        engine::GameObject* go = engine::GameObject::CreateUI("Canvas");
        canvas = go->AddComponent<engine::Canvas>();
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        UIManager* ui = go->AddComponent<UIManager>();
        ui->rootCanvas = canvas;
        ui->canvasScaler = scaler;
        UIManager::SetInstance(ui);
        return ui;
    }

    /// A centred interface element under `parent` (the canvas when null).
    engine::GameObject* Element(const std::string& name, engine::Transform* parent = nullptr,
                                engine::Vector2 pos = {}, engine::Vector2 size = {100, 100}) {
        if (!parent && canvas) parent = canvas->transform();
        engine::GameObject* go = engine::GameObject::CreateUI(name, parent);
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }
    engine::Button* MakeButton(const std::string& name, engine::Transform* parent = nullptr) {
        engine::GameObject* go = Element(name, parent);
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }
    engine::Text* MakeText(const std::string& name, engine::Transform* parent = nullptr) {
        return Element(name, parent)->AddComponent<engine::Text>();
    }
    engine::Image* MakeImage(const std::string& name, engine::Transform* parent = nullptr) {
        return Element(name, parent)->AddComponent<engine::Image>();
    }

    /// A fixed screen: the panel on an always-active object, its visible root a child "Root".
    template <class P> P* MakePanel(const std::string& name) {
        engine::GameObject* go = Element(name);
        P* panel = go->AddComponent<P>();
        panel->rootRect = static_cast<engine::RectTransform*>(Element("Root", go->transform())->transform());
        return panel;
    }
    static engine::Transform* RootOf(BasePanelUI* panel) { return panel->rootRect.Get(); }

    /// A Localization with an English file (and a Chinese one when given), created the way
    /// a scene creates it; the device language (English) decides which is in force.
    Localization* MakeLocalization(const std::string& english, const std::string& chinese = {}) {
        auto file = [](const std::string& name, const std::string& text) {
            auto f = std::make_shared<engine::TextAsset>();
            f->SetPath("Language/" + name);
            f->text = text;
            return f;
        };
        std::vector<std::shared_ptr<engine::TextAsset>> languages = {file("English", english)};
        if (!chinese.empty()) languages.push_back(file("Chinese", chinese));
        return testsupport::MakeLocalization(std::move(languages));
    }

    SoundManager* MakeSoundManager() {
        engine::GameObject* go = engine::GameObject::Create("SoundManager");
        SoundManager* sound = go->AddComponent<SoundManager>();
        SoundManager::SetInstance(sound);
        return sound;
    }

    /// A game manager with the test items (changed by `fill`), created like the scene's and
    /// started by one frame.
    GameManager* StartManager(const std::function<void(GameManager&)>& fill = {}) {
        return testsupport::StartGameManager(engine, [&](GameManager& gm) {
            gm.itemDataList = TestItems();
            if (fill) fill(gm);
        });
    }

    /// The effect channels that are playing, in channel order.
    std::vector<Playing> PlayingEffects() {
        std::vector<Playing> out;
        for (auto& ref : SoundManager::Instance()->audioChannels)
            if (engine::AudioSource* ch = ref.Get(); ch && ch->isPlaying())
                out.push_back({ch->clip ? ch->clip->name() : "", ch->mute});
        return out;
    }
    engine::AudioSource& Music() { return *SoundManager::Instance()->musicChannel.Get(); }
    std::string MusicClip() { return Music().clip ? Music().clip->name() : ""; }

    engine::SettingsStore& store() { return *engine.settings(); }

    /// The mouse over `p` (screen pixels) with the left button pressed or released, for one frame.
    void MouseFrame(engine::Vector2 p, bool pressed) {
        engine.input().mousePosition = p;
        engine.input().SetMouseButton(0, pressed);
        engine.StepFrames(1);
    }
    /// The centre of the screen, where a centred element sits.
    engine::Vector2 Centre() const {
        return {float(engine.config().screenWidth) / 2, float(engine.config().screenHeight) / 2};
    }

    testsupport::TempDataDir dataDir{"ui"};
    engine::Engine engine;
    engine::Canvas* canvas = nullptr;
};

} // namespace paneltest
