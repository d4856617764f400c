/*
 * Sets up a running game for tests of the shop and the mission list and takes it down after each
 * one. The constructor brings up the engine, the services, the texts and the root canvas; a test
 * then builds the panels it needs and starts the manager with its tables. Panels and manager may
 * come in either order: StartManager hands over the panels that exist, and a panel built later
 * enters itself in the running manager. The objects belong to the engine and the fixture keeps
 * plain pointers to them, so these are good only while the test runs.
 */
#pragma once
// An engine per test with a real settings store in a fresh data directory, the silent audio
// system, the tween facility, the sprite loaders and the game's real resources (item icons,
// sounds, Chinese texts); a root canvas with the panel manager and a live tip; builders for
// the shop and the mission list as a scene would hold them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/GameData.h"
#include "gameplay/GameManager.h"
#include "shell/Localization.h"
#include "shell/SoundManager.h"
#include "tests/support/GameSetUp.h"
#include "tests/support/TempDataDir.h"
#include "ui/MessageTipUI.h"
#include "ui/MissionPanel.h"
#include "ui/MissionPanelItem.h"
#include "ui/PlayPanel.h"
#include "ui/ShopPanel.h"
#include "ui/ShopPanelItem.h"
#include "ui/UIManager.h"

namespace shoptest {

using E = ShopItemEffectType;

// The image name comes before the item name. Both are strings, so swapping them compiles and shows
// up only as a wrong icon and a wrong text.
inline ItemData Item(int id, ShopItemType type, int price, std::vector<ItemEffectData> effects,
                     std::string imageName, std::string itemName) {
    ItemData d;
    d.id = id;
    d.itemName = std::move(itemName);
    d.imageName = std::move(imageName);
    d.itemType = type;
    d.effectList = std::move(effects);
    d.price = price;
    return d;
}

/// Names, icons and texts of the game's own table: weapon 1 and food 102 are free.
inline std::vector<ItemData> ShopItems() {
    using T = ShopItemType;
    // The ids run from 1 for weapons, 101 for foods and 201 for pets. The effect lists differ in
    // length and include fractions and a Speed of 0, so the attribute text has to cope with each
    // of these.
    return {
        Item(1, T::Weapon, 0, {{E::Damage, 1}, {E::Power, 1}}, "wooden_sword", "item_w1"),
        Item(2, T::Weapon, 100, {{E::Damage, 10}, {E::Power, 1.5f}, {E::AttackSpeed, 0.3f}}, "stone_axe",
             "item_w2"),
        Item(3, T::Weapon, 400, {{E::Damage, 25}, {E::Speed, 0}}, "iron_pick", "item_w3"),
        Item(101, T::Food, 50, {{E::Speed, 1}}, "bread", "item_f1"),
        Item(102, T::Food, 0, {{E::Power, 2}}, "apple", "item_f2"),
        Item(201, T::Pet, 10, {{E::Adsorb, 1}}, "cat", "item_f3"),
    };
}

// The key is only the middle part of the text names: "coin" gives mission_coin_name and
// mission_coin_desc.
inline MissionData Mission(int id, MissionType type, int needCount, std::string key) {
    MissionData m;
    m.id = id;
    m.missionType = type;
    m.needCount = needCount;
    m.missionName = "mission_" + key + "_name";
    m.missionDesc = "mission_" + key + "_desc";
    return m;
}

// Every type has a different target count, so a list entry that picks up another type's mission
// shows a wrong number.
inline std::vector<MissionData> Missions() {
    return {Mission(1, MissionType::Weapon, 3, "weapon"), Mission(2, MissionType::Food, 2, "food"),
            Mission(3, MissionType::Coin, 500, "coin"), Mission(4, MissionType::Day, 7, "day")};
}

inline const engine::Color kCanBuy{0.2f, 0.9f, 0.2f, 1};
inline const engine::Color kCantBuy{0.9f, 0.2f, 0.2f, 1};

// Derive from this or use it directly with TEST_F. The member called engine does not hide the
// namespace, because a name in front of :: is looked up among namespaces and types only.
class ShopMissionTest : public ::testing::Test {
protected:
    // The engine's configuration reads dataDir.path, which works because dataDir is declared, and
    // so constructed, before the engine. MakeUi comes last, when the services, the scene and the
    // texts are in place for the objects it creates.
    ShopMissionTest()
        : engine(engine::EngineConfig{
              .dataDir = dataDir.path, .seed = 5, .language = engine::SystemLanguage::Chinese}) {
        engine::Log::SetConsole(false);
        testsupport::InstallGameServices(engine);
        engine.scenes().CreateScene("game");
        testsupport::MakeLocalization({engine::Resources::Load<engine::TextAsset>("Language/Chinese"),
                                       engine::Resources::Load<engine::TextAsset>("Language/English")});
        MakeUi();
    }
    ~ShopMissionTest() override {
        // The engine member is destroyed only after this body has run. Clearing the static
        // instances here keeps them from pointing at its objects afterwards, when the next test
        // begins.
        GameManager::SetInstance(nullptr);
        UIManager::SetInstance(nullptr);
        Localization::SetInstance(nullptr);
        SoundManager::SetInstance(nullptr);
        engine::Log::SetConsole(true);
    }

    engine::SettingsStore& store() { return *engine.settings(); }

    static engine::GameObject* UI(const std::string& name, engine::Transform* parent) {
        return engine::GameObject::CreateUI(name, parent);
    }
    static engine::RectTransform* Rect(engine::GameObject* go) {
        return dynamic_cast<engine::RectTransform*>(go->transform());
    }
    // Returns the component and not the new object, which suits filling a panel's fields directly;
    // the object is reached through the component.
    template <class T> static T* Add(const std::string& name, engine::Transform* parent) {
        return UI(name, parent)->AddComponent<T>();
    }

    /// The root canvas with the panel manager, and the tip registered as the manager would.
    void MakeUi() {
        engine::GameObject* root = UI("UIRootCanvas", nullptr);
        auto* canvas = root->AddComponent<engine::Canvas>();
        auto* scaler = root->AddComponent<engine::CanvasScaler>();
        // Kept in the member because the panel builders hang their objects under ui->transform();
        // none of them can run before this.
        ui = root->AddComponent<UIManager>();
        ui->rootCanvas = canvas;
        ui->canvasScaler = scaler;
        UIManager::SetInstance(ui);

        engine::GameObject* tipGo = UI("MessageTipUI", root->transform());
        tip = tipGo->AddComponent<MessageTipUI>();
        engine::GameObject* tipRoot = UI("Root", tipGo->transform());
        // Hidden at first, so a tip that is shown later must have been opened by the code under
        // test.
        tipRoot->SetActive(false);
        tip->rootRect = Rect(tipRoot);
        tip->content = Add<engine::Text>("Content", tipRoot->transform());
        ui->AddPanel("MessageTipUI", tip);
    }

    /// A manager with `items` and `missions` and the shop and mission panels made so far,
    /// created and started like the scene's.
    GameManager* StartManager(std::vector<ItemData> items = ShopItems(),
                              std::vector<MissionData> missions = Missions()) {
        // The callback takes the parameters by reference and moves the tables out of them, so it
        // must run before this function returns. It also sets gm first, so the member is usable
        // before StartGameManager has returned.
        return testsupport::StartGameManager(engine, [&](GameManager& m) {
            gm = &m;
            m.itemDataList = std::move(items);
            m.missionDataList = std::move(missions);
            m.canBuyColor = kCanBuy;
            m.cantBuyColor = kCantBuy;
            m.playPanel = MakePlayPanel();
            // This and the mission panel are null when the test has not built them yet; the
            // builders fill them in later.
            m.shopPanel = shop;
            m.missionPanel = missionPanel;
        });
    }

    /// The play screen's food box, which equipping a food shows.
    PlayPanel* MakePlayPanel() {
        engine::GameObject* go = UI("PlayPanel", ui->transform());
        auto* panel = go->AddComponent<PlayPanel>();
        engine::GameObject* root = UI("Root", go->transform());
        panel->rootRect = Rect(root);
        engine::GameObject* box = UI("FoodBox", root->transform());
        // Starts hidden, so a test can see that equipping a food is what brings it up.
        box->SetActive(false);
        panel->foodCDRoot = box;
        panel->curFoodIcon = Add<engine::Image>("FoodIcon", box->transform());
        return panel;
    }

    /// The shop as the scene holds it: hidden root, labels, buttons, grid with a template entry.
    ShopPanel* MakeShop() {
        engine::GameObject* go = UI("ShopPanel", ui->transform());
        shop = go->AddComponent<ShopPanel>();
        engine::GameObject* root = UI("Root", go->transform());
        root->SetActive(false);
        shop->rootRect = Rect(root);
        engine::Transform* r = root->transform();
        shop->closeBtn = Add<engine::Button>("Close", r);
        shop->titleText = Add<engine::Text>("Title", r);
        shop->itemNameText = Add<engine::Text>("ItemName", r);
        shop->itemAttributeText = Add<engine::Text>("ItemAttribute", r);
        shop->adBtn = Add<engine::Button>("AdBtn", r);
        shop->equipBtn = Add<engine::Button>("EquipBtn", r);
        engine::GameObject* buy = UI("BuyBtn", r);
        shop->buyBtnBg = buy->AddComponent<engine::Image>();
        shop->buyBtn = buy->AddComponent<engine::Button>();
        shop->buyText = Add<engine::Text>("BuyText", buy->transform());
        // The two button pictures are the game's real ones, so a test can compare the buy button's
        // sprite with these fields.
        shop->btnGreen = engine::Resources::Load<engine::Sprite>("Art/UI/buy_green");
        shop->btnRed = engine::Resources::Load<engine::Sprite>("Art/UI/buy_red");
        engine::GameObject* grid = UI("Grid", r);
        shop->gridTsf = grid->transform();

        // The template is itself a child of the grid, so the grid holds one child before the shop
        // has filled it. Tests that count or index the entries have to allow for it.
        engine::GameObject* entryGo = UI("ShopItem", grid->transform());
        auto* entry = entryGo->AddComponent<ShopPanelItem>();
        entry->bgImage = entryGo->AddComponent<engine::Image>();
        entry->btn = entryGo->AddComponent<engine::Button>();
        entry->icon = Add<engine::Image>("Icon", entryGo->transform());
        entry->equipMark = UI("EquipMark", entryGo->transform());
        entry->selectMark = UI("SelectMark", entryGo->transform());
        entry->equipMark->SetActive(false);
        entry->selectMark->SetActive(false);
        entry->priceText = Add<engine::Text>("Price", entryGo->transform());
        shop->itemPrefab = entry;
        // Needed when the manager was started first, as it was then given a null shop.
        if (gm) gm->shopPanel = shop;
        return shop;
    }

    /// The mission list with one entry per mission type, in type order.
    MissionPanel* MakeMissionPanel(std::vector<MissionType> types = {MissionType::Weapon, MissionType::Food,
                                                                     MissionType::Coin, MissionType::Day}) {
        engine::GameObject* go = UI("MissionPanel", ui->transform());
        missionPanel = go->AddComponent<MissionPanel>();
        engine::GameObject* root = UI("Root", go->transform());
        root->SetActive(false);
        missionPanel->rootRect = Rect(root);
        missionPanel->noGetColor = kNoGet;
        missionPanel->missionTitle = Add<engine::Text>("Title", root->transform());
        for (MissionType mt : types) {
            engine::GameObject* entryGo =
                UI(std::string("Mission") + std::string(engine::EnumName(mt)), root->transform());
            auto* entry = entryGo->AddComponent<MissionPanelItem>();
            // The type is all that ties an entry to its mission; no id or text is set here.
            // Passing fewer types builds a list that lacks those missions.
            entry->mt = mt;
            entry->nameText = Add<engine::Text>("Name", entryGo->transform());
            entry->descText = Add<engine::Text>("Desc", entryGo->transform());
            entry->icon = Add<engine::Image>("Icon", entryGo->transform());
            missionPanel->itemList.emplace_back(entry);
        }
        if (gm) gm->missionPanel = missionPanel;
        return missionPanel;
    }

    /// Names of the clips the effect channels are playing, in channel order.
    std::vector<std::string> PlayingEffects() { return testsupport::PlayingEffects(); }
    void StopEffects() {
        // Silences what has played so far, so that a later PlayingEffects lists only newer clips.
        // A channel whose source no longer exists gives null and is skipped.
        for (auto& ref : SoundManager::Instance()->audioChannels)
            if (engine::AudioSource* ch = ref.Get()) ch->Stop();
    }

    std::string TipText() const { return tip->content->text; }
    bool TipShown() const { return tip->IsShow(); }

    static inline const engine::Color kNoGet{0.4f, 0.4f, 0.4f, 1};

    // Must stay ahead of the engine: members are destroyed in reverse order, so the directory
    // outlives the settings store that has its file there.
    testsupport::TempDataDir dataDir{"shop"};
    engine::Engine engine;
    UIManager* ui = nullptr;
    MessageTipUI* tip = nullptr;
    // Null until StartManager runs. The panel builders test it to decide whether there is a
    // manager to register with.
    GameManager* gm = nullptr;
    ShopPanel* shop = nullptr;
    MissionPanel* missionPanel = nullptr;
};

} // namespace shoptest
