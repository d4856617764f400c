// The game scene's layout at the five screen sizes the game must fit, on the real scene and
// resources: no window covers the coin balance or the day, the tip covers no control and no
// window, the information window leaves the title free, nothing of the play screen peeks out
// beside an open window, the labels fit their places in both languages, and the camera shows
// the knight, the cave and the ground where the ore lands, also after the screen changes shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/CameraFollow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/UConst.h"
#include "gameplay/GameCamera.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerController.h"
#include "shell/Localization.h"
#include "tests/support/ProgramSetUp.h"
#include "ui/MessageTipUI.h"
#include "ui/MissionPanel.h"
#include "ui/PausePanel.h"
#include "ui/PlayPanel.h"
#include "ui/ShopPanel.h"
#include "ui/UIManager.h"

namespace {

struct ScreenSize {
    int w, h;
};
const ScreenSize kScreens[] = {{1334, 750}, {1920, 1080}, {2340, 1080}, {1024, 768}, {750, 1334}};

/// A rectangle in screen pixels.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Inside(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.x0 << ", " << b.y0 << " .. " << b.x1 << ", " << b.y1 << "]";
}

engine::RectTransform* RectOf(engine::GameObject* go) {
    return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

Box BoxOf(engine::GameObject* go) {
    engine::Vector3 c[4];
    RectOf(go)->GetWorldCorners(c);
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
            std::max(c[0].y, c[2].y)};
}

class GameLayoutTest : public ::testing::Test {
protected:
    /// The game scene on a screen of `s`, in the menu.
    void Start(ScreenSize s) {
        program.reset();
        program = std::make_unique<testsupport::ProgramSetUp>(DesktopSettings::Defaults(), s.w, s.h);
        ASSERT_TRUE(program->Load("Game"));
        Settle();
    }
    void Settle() {
        program->engine.StepFrames(2);
        engine::Canvas::ForceUpdateCanvases();
    }
    GameManager& game() { return *GameManager::Instance(); }
    /// The scene object at `path`, active or not.
    engine::GameObject* Find(const std::string& path) {
        return program->engine.scenes().GetActiveScene()->FindByPath(path);
    }
    engine::GameObject* At(const std::string& path) {
        engine::GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    Box Of(const std::string& path) { return BoxOf(At(path)); }
    /// The window of a panel with its title plaque and close button.
    std::vector<Box> WindowBoxes(const std::string& panel) {
        std::vector<Box> out;
        for (const char* part : {"/Root/Window", "/Root/Window/Title", "/Root/Window/CloseBtn"})
            if (engine::GameObject* go = Find(panel + part); go && go->activeInHierarchy())
                out.push_back(BoxOf(go));
        return out;
    }
    void Play() {
        game().GamePlay();
        Settle();
    }
    /// The window of each screen that opens over play, shown one at a time.
    template <class F> void ForEachWindow(F&& check) {
        struct Open {
            const char* panel;
            std::function<void()> show, hide;
        };
        const Open opens[] = {
            {"/Canvas/ShopPanel", [&] { game().shopPanel->Show(ShopItemType::Weapon); },
             [&] { game().shopPanel->Hide(); }},
            {"/Canvas/ShopPanel", [&] { game().shopPanel->Show(ShopItemType::Food); },
             [&] { game().shopPanel->Hide(); }},
            {"/Canvas/MissionPanel", [&] { game().missionPanel->Show(); },
             [&] { game().missionPanel->Hide(); }},
            {"/Canvas/PausePanel", [&] { game().pausePanel->Show(); }, [&] { game().pausePanel->Hide(); }},
        };
        for (const Open& o : opens) {
            SCOPED_TRACE(o.panel);
            o.show();
            Settle();
            check(std::string(o.panel));
            o.hide();
            Settle();
        }
    }
    std::string Trace(ScreenSize s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }
    /// The screen takes another size, as a window does when the player drags its edge.
    void Resize(ScreenSize s) {
        program->engine.screen().width = s.w;
        program->engine.screen().height = s.h;
        Settle();
    }

    engine::Transform* Camera() { return game().cameraTsf.Get(); }
    bool InView(float x0, float x1) {
        GameCamera& cam = *GameCamera::Instance();
        return cam.BorderLeftX() <= x0 && x1 <= cam.BorderRightX();
    }
    /// The menu's knight and cave (their sprites are 1.2 and 4 units wide).
    void ExpectTheMenuInView() {
        const float knight = At("/MenuWorld/MenuKnight")->transform()->position().x;
        const float cave = At("/MenuWorld/MenuCave")->transform()->position().x;
        EXPECT_TRUE(InView(knight - 0.6f, knight + 0.6f))
            << knight << " from " << GameCamera::Instance()->BorderLeftX();
        EXPECT_TRUE(InView(cave - 2, cave + 2)) << cave << " to " << GameCamera::Instance()->BorderRightX();
    }
    /// The knight at the cave's face, the view on him.
    void MineAtTheCave() {
        engine::Transform* player = game().playerCtrl->transform();
        player->SetPosition({kAtTheFace, player->position().y, 0});
        game().cb->CenterOnTarget();
    }
    /// Mining at the cave's face: the knight, the mouth and the 3 to 7 units left of it where
    /// the pieces it throws land.
    void ExpectMiningInView() {
        const float mouth = At("/GamePlay/Cave/FirePos")->transform()->position().x;
        GameCamera& cam = *GameCamera::Instance();
        EXPECT_TRUE(InView(mouth - 7, mouth + 0.5f)) << cam.BorderLeftX() << " .. " << cam.BorderRightX();
        EXPECT_TRUE(InView(kAtTheFace - 0.6f, kAtTheFace + 0.6f));
    }

    /// What the camera's framing decides, in the menu.
    struct Framing {
        engine::Vector3 camera, menuPlace, menuKnight;
        engine::Vector2 followOffset;
        float zoom = 0;
    };
    Framing Framed() {
        return {Camera()->position(), game().menuCameraTsfPos,
                At("/MenuWorld/MenuKnight")->transform()->localPosition(), game().cb->offset,
                GameCamera::Instance()->curCamera->orthographicSize};
    }
    void ExpectFramed(const Framing& f) {
        const Framing now = Framed();
        EXPECT_EQ(now.camera, f.camera);
        EXPECT_EQ(now.menuPlace, f.menuPlace);
        EXPECT_EQ(now.menuKnight, f.menuKnight);
        EXPECT_EQ(now.followOffset, f.followOffset);
        EXPECT_FLOAT_EQ(now.zoom, f.zoom);
    }

    static constexpr float kAtTheFace = 14.1f;

    std::unique_ptr<testsupport::ProgramSetUp> program;
};

TEST_F(GameLayoutTest, NoWindowCoversTheCoinBalanceOrTheDay) {
    for (ScreenSize s : kScreens) {
        SCOPED_TRACE(Trace(s));
        Start(s);
        Play();
        const Box day = Of("/Canvas/PlayPanel/Root/DayPill"), coin = Of("/Canvas/PlayPanel/Root/CoinPill");
        EXPECT_FALSE(day.Overlaps(coin));
        ForEachWindow([&](const std::string& panel) {
            for (const Box& w : WindowBoxes(panel)) {
                EXPECT_FALSE(w.Overlaps(day)) << w << " day " << day;
                EXPECT_FALSE(w.Overlaps(coin)) << w << " coin " << coin;
            }
        });
    }
}

TEST_F(GameLayoutTest, NothingOfThePlayScreenPeeksOutBesideAnOpenWindow) {
    const char* parts[] = {"DayPill",
                           "CoinPill",
                           "FoodBox",
                           "PauseBtn",
                           "LeftBtn",
                           "RightBtn",
                           "AttackBtn",
                           "ActionBtn",
                           "OreHint/Pill",
                           "PowerHint/Pill",
                           "Bubbles/KingBubble",
                           "ShopTip/LeftRoot",
                           "ShopTip/RightRoot"};
    for (ScreenSize s : kScreens) {
        SCOPED_TRACE(Trace(s));
        Start(s);
        Play();
        // Everything that can be on the play screen at once: the food box, the action button, a
        // speech bubble, the two hints (one at a time in play) and the edge markers' holders.
        At("/Canvas/PlayPanel/Root/FoodBox")->SetActive(true);
        game().playPanel->ShowMissionBtn();
        At("/Canvas/PlayPanel/Root/Bubbles/KingBubble")->SetActive(true);
        At("/Canvas/PlayPanel/Root/OreHint/Pill")->SetActive(true);
        At("/Canvas/PlayPanel/Root/PowerHint/Pill")->SetActive(true);
        Settle();
        ForEachWindow([&](const std::string& panel) {
            const std::vector<Box> window = WindowBoxes(panel);
            for (const char* part : parts) {
                engine::GameObject* go = At(std::string("/Canvas/PlayPanel/Root/") + part);
                if (!go->activeInHierarchy()) continue;
                const Box b = BoxOf(go);
                for (const Box& w : window)
                    EXPECT_TRUE(!b.Overlaps(w) || b.Inside(window.front()))
                        << part << " " << b << " beside the window part " << w;
            }
        });
        EXPECT_TRUE(At("/Canvas/PlayPanel/Root/Bubbles")->activeInHierarchy())
            << "back when the windows close";
        EXPECT_TRUE(At("/Canvas/PlayPanel/Root/ShopTip/LeftRoot")->activeInHierarchy());
    }
}

TEST_F(GameLayoutTest, TheTipCoversNoControlOfPlayAndNoWindow) {
    const char* controls[] = {"DayPill", "CoinPill", "FoodBox",   "PauseBtn",
                              "LeftBtn", "RightBtn", "AttackBtn", "ActionBtn"};
    for (ScreenSize s : kScreens) {
        SCOPED_TRACE(Trace(s));
        Start(s);
        Play();
        At("/Canvas/PlayPanel/Root/FoodBox")->SetActive(true);
        game().playPanel->ShowWeaponActionBtn();
        MessageTipUI* tip = UIManager::Instance()->GetPanel<MessageTipUI>(UConst::MessageTipUI_PrefabName);
        ASSERT_NE(tip, nullptr);
        auto tipBoxes = [&] {
            // where it shows and where its slide ends
            std::vector<Box> out;
            tip->ShowTip("tip", 1);
            Settle();
            out.push_back(BoxOf(tip->rootRect->gameObject()));
            program->engine.StepFrames(27);
            engine::Canvas::ForceUpdateCanvases();
            out.push_back(BoxOf(tip->rootRect->gameObject()));
            program->engine.StepFrames(6);
            return out;
        };
        for (const Box& t : tipBoxes())
            for (const char* c : controls) {
                const Box b = Of(std::string("/Canvas/PlayPanel/Root/") + c);
                EXPECT_FALSE(t.Overlaps(b)) << "tip " << t << " over " << c << " " << b;
            }
        ForEachWindow([&](const std::string& panel) {
            const std::vector<Box> window = WindowBoxes(panel);
            for (const Box& t : tipBoxes())
                for (const Box& w : window)
                    EXPECT_FALSE(t.Overlaps(w)) << "tip " << t << " over " << w;
        });
    }
}

TEST_F(GameLayoutTest, TheInformationWindowLeavesTheGameTitleFree) {
    for (ScreenSize s : kScreens) {
        SCOPED_TRACE(Trace(s));
        Start(s);
        At("/Canvas/InfoPanel/Root")->SetActive(true);
        Settle();
        const Box title = Of("/Canvas/MainPanel/Root/Title");
        for (const Box& w : WindowBoxes("/Canvas/InfoPanel"))
            EXPECT_FALSE(w.Overlaps(title)) << w << " title " << title;
    }
}

TEST_F(GameLayoutTest, LabelsFitTheirPlacesInBothLanguages) {
    struct Label {
        const char* path;
        const char* key; // a language key shown there; empty: the label's own text
    };
    const Label labels[] = {
        {"/Canvas/ShopPanel/Root/Window/Title/Label", "shopTitle"},
        {"/Canvas/MissionPanel/Root/Window/Title/Label", "missionTitle"},
        {"/Canvas/PausePanel/Root/Window/Title/Label", "pauseTitle"},
        {"/Canvas/InfoPanel/Root/Window/Title/Label", "infoTitle"},
        {"/Canvas/ShopPanel/Root/Window/Info/BuyBtn/Label", "buy"},
        {"/Canvas/PlayPanel/Root/OreHint/Pill/Text", "hint_collectOre"},
        {"/Canvas/PlayPanel/Root/PowerHint/Pill/Text", "hint_weaponTooWeak"},
        {"/Canvas/PlayPanel/Root/CoinPill/Label", ""},
    };
    const char* tips[] = {"tip_notEnoughCoin", "tip_notOpen", "tip_comingSoon"};
    Start({1334, 750});
    for (engine::SystemLanguage language :
         {engine::SystemLanguage::English, engine::SystemLanguage::ChineseSimplified}) {
        SCOPED_TRACE(Localization::GetLanguageFileName(language));
        Localization::Instance()->SetLanguage(language);
        At("/Canvas/PlayPanel/Root/CoinPill/Label")->GetComponent<engine::Text>()->text = "11000000";
        for (const Label& l : labels) {
            auto* text = At(l.path)->GetComponent<engine::Text>();
            if (*l.key) text->text = Localization::Instance()->GetString(l.key);
            EXPECT_LE(text->preferredWidth(), RectOf(text->gameObject())->rect().width)
                << l.path << " " << text->text;
        }
        MessageTipUI* tip = UIManager::Instance()->GetPanel<MessageTipUI>(UConst::MessageTipUI_PrefabName);
        for (const char* key : tips) {
            tip->ShowTip(Localization::Instance()->GetString(key), 1);
            engine::Text* text = tip->content.Get();
            EXPECT_LE(text->preferredWidth(), RectOf(text->gameObject())->rect().width)
                << key << " " << text->text;
        }
    }
}

TEST_F(GameLayoutTest, TheCameraShowsTheKnightTheCaveAndWhereTheOreLands) {
    for (ScreenSize s : kScreens) {
        SCOPED_TRACE(Trace(s));
        Start(s);
        ExpectTheMenuInView();
        Play();
        MineAtTheCave();
        ExpectMiningInView();
    }
}

TEST_F(GameLayoutTest, TheFramingFollowsAChangeOfShapeBothWays) {
    struct Case {
        ScreenSize from, to;
    };
    const Case cases[] = {{{1334, 750}, {750, 1334}},
                          {{750, 1334}, {1334, 750}},
                          {{1024, 768}, {750, 1334}},
                          {{750, 1334}, {2340, 1080}},
                          {{750, 1334}, {1000, 1400}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Trace(c.from) + " to " + Trace(c.to));
        Start(c.to);
        const Framing started = Framed();

        // In the menu: framed as a start at the new shape would be.
        Start(c.from);
        Resize(c.to);
        ExpectFramed(started);
        ExpectTheMenuInView();

        // In play: the knight stays, the camera takes the new shape's height and glides to
        // its new aim; back in the menu it stands at the new shape's place.
        Start(c.from);
        Play();
        MineAtTheCave();
        program->engine.StepFrames(30); // the knight comes to rest against the cave
        const engine::Vector3 knight = game().playerCtrl->transform()->position();
        Resize(c.to);
        EXPECT_EQ(game().playerCtrl->transform()->position().x, knight.x);
        EXPECT_EQ(Camera()->position().y, started.menuPlace.y);
        program->engine.StepFrames(60);
        ExpectMiningInView();
        EXPECT_EQ(game().playerCtrl->transform()->position().x, knight.x);
        game().GameMenu();
        Settle();
        ExpectFramed(started);
    }
}

} // namespace
