// The desktop player's keys and gamepad on the real game scene, headless: the keys press the
// on-screen controls, Escape pauses, closes and asks to quit, the focus frame moves between a
// panel's buttons, the window's focus pauses and silences, a new screen shape re-fits the
// interface.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "foundation/UConst.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerController.h"
#include "shell/SoundManager.h"
#include "tests/support/GameSetUp.h"
#include "tests/support/ProgramSetUp.h"
#include "ui/ButtonPress.h"
#include "ui/MainPanel.h"
#include "ui/MessageBoxUI.h"
#include "ui/MessageTipUI.h"
#include "ui/PausePanel.h"
#include "ui/PlayPanel.h"
#include "ui/UICanvasScaler.h"
#include "ui/UIManager.h"

namespace {

using engine::KeyCode;

class DesktopControlsTest : public ::testing::Test {
protected:
    // The settings are a parameter because the program takes them when it is constructed. A
    // derived fixture can pass its own, as the background one does below.
    explicit DesktopControlsTest(DesktopSettings settings = DesktopSettings::Defaults())
        : program(std::move(settings)) {}

    // The scene is loaded here and not in the constructor because the fatal ASSERT macros return
    // from the function, which a constructor does not allow.
    void SetUp() override { ASSERT_TRUE(program.Load("Game")); }

    // At least one frame has to pass after the change, since the controls read the key state while
    // the engine steps.
    void Key(KeyCode k, bool down, int frames = 1) {
        program.engine.input().SetKey(k, down);
        program.engine.StepFrames(frames);
    }
    // Press and release each get a frame of their own. Without a frame between them the key would
    // be up again before the controls could see it down.
    void Tap(KeyCode k) {
        Key(k, true);
        Key(k, false);
    }
    GameManager& game() { return *GameManager::Instance(); }
    BasePanelUI* top() { return program.controls->TopPanel(); }
    // Focus is reported as a game object while panels hold references to components. This bridges
    // the two and gives null for an empty reference.
    template <class T> engine::GameObject* ObjectOf(const engine::Ref<T>& r) {
        return r.Get() ? r.Get()->gameObject() : nullptr;
    }
    // Play is started the way a player does it, with Return in the menu. A failed assertion leaves
    // only this helper, not the test that called it.
    void StartPlay() {
        Tap(KeyCode::Return);
        ASSERT_EQ(top(), game().playPanel.Get());
    }

    testsupport::ProgramSetUp program;
};

TEST_F(DesktopControlsTest, ReturnInTheMenuPlaysAndTheArrowsHoldTheWalkingButtons) {
    ASSERT_EQ(top(), game().mainPanel.Get());
    StartPlay();
    EXPECT_FALSE(game().mainPanel->IsShow());

    PlayerController& knight = *game().playerCtrl.Get();
    struct Case {
        KeyCode key;
        // A pointer to the panel's member lets each row choose its button, which is looked up on
        // the live panel inside the loop.
        engine::Ref<ButtonPress> PlayPanel::*button;
        float direction;
    } cases[] = {{KeyCode::RightArrow, &PlayPanel::moveRightBtn, 1},
                 {KeyCode::LeftArrow, &PlayPanel::moveLeftBtn, -1}};
    for (const Case& c : cases) {
        ButtonPress& button = *(game().playPanel.Get()->*c.button).Get();
        // The start is read anew for each key, because the knight stays where the previous walk
        // left him.
        const float x0 = knight.transform()->position().x;
        Key(c.key, true, 15);
        EXPECT_TRUE(button.IsPress()) << engine::KeyName(c.key);
        EXPECT_EQ(knight.moveDirection, int(c.direction));
        // Multiplying by the direction makes one check serve both sides. Walking left from 3 to 2
        // gives (2 - 3) x -1 = 1, which counts as forward and passes 0.5.
        EXPECT_GT((knight.transform()->position().x - x0) * c.direction, 0.5f) << engine::KeyName(c.key);
        Key(c.key, false);
        EXPECT_FALSE(button.IsPress()) << engine::KeyName(c.key);
        EXPECT_EQ(knight.moveDirection, 0);
    }
}

TEST_F(DesktopControlsTest, SpaceStrikesThroughTheAttackControl) {
    StartPlay();
    Tap(KeyCode::Space);
    auto effects = testsupport::PlayingEffects();
    // The strike is recognised by its sound: the effect "AttackF" must be among those playing
    // after the tap.
    EXPECT_NE(std::find(effects.begin(), effects.end(), "AttackF"), effects.end());
}

TEST_F(DesktopControlsTest, EscapePausesInPlayAndClosesThePauseScreen) {
    StartPlay();
    PausePanel& pause = *game().pausePanel.Get();
    // The same key does two things, depending on the panel on top: over the play panel it opens
    // the pause screen, and over the pause screen it closes it.
    Tap(KeyCode::Escape);
    EXPECT_TRUE(pause.IsShow());
    EXPECT_EQ(top(), &pause);
    Tap(KeyCode::Escape);
    EXPECT_FALSE(pause.IsShow());
    EXPECT_EQ(top(), game().playPanel.Get());
}

TEST_F(DesktopControlsTest, APassingTipDoesNotTakeTheKeysFromThePanelUnderIt) {
    StartPlay();
    Tap(KeyCode::Escape);
    PausePanel& pause = *game().pausePanel.Get();
    // The first focus key only brings the frame up. The focused object is remembered so that the
    // tip can be shown not to move it.
    Tap(KeyCode::DownArrow);
    engine::GameObject* focused = program.controls->focused();
    ASSERT_TRUE(focused);
    UIManager::Instance()->GetPanel<MessageTipUI>(UConst::MessageTipUI_PrefabName)->ShowTip("tip", 1);
    program.engine.StepFrames(1);
    EXPECT_EQ(top(), &pause);
    EXPECT_EQ(program.controls->focused(), focused) << "the frame stays";
    // The tip may still be up, yet Escape has to reach the pause screen below it.
    Tap(KeyCode::Escape);
    EXPECT_FALSE(pause.IsShow());
}

TEST_F(DesktopControlsTest, FocusKeysShowTheFrameOnTheDefaultButtonAndMoveItAlong) {
    StartPlay();
    Tap(KeyCode::Escape);
    PausePanel& pause = *game().pausePanel.Get();
    ASSERT_EQ(top(), &pause);
    EXPECT_EQ(program.controls->focused(), nullptr) << "no frame before a focus key";
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(program.controls->focused(), ObjectOf(pause.continueBtn));
    // There is a rectangle to read only while something is focused, so its presence is asserted
    // before its width is used.
    ASSERT_TRUE(program.controls->focusRect());
    EXPECT_GT(program.controls->focusRect()->width, 10.f);

    // Tab goes round every button of the panel; Return presses the focused one.
    std::vector<engine::GameObject*> seen;
    // Eight presses are the limit, so the loop ends even when Tab never reaches the home button.
    // The assertion after it then reports the failure.
    for (int i = 0; i < 8 && program.controls->focused() != ObjectOf(pause.homeBtn); ++i) {
        Tap(KeyCode::Tab);
        seen.push_back(program.controls->focused());
    }
    ASSERT_EQ(program.controls->focused(), ObjectOf(pause.homeBtn));
    Tap(KeyCode::Return);
    EXPECT_EQ(top(), game().mainPanel.Get()) << "home leads to the menu";
    EXPECT_EQ(program.controls->focused(), nullptr) << "the frame stays with its panel";
}

TEST_F(DesktopControlsTest, ArrowsMoveTheFocusTowardsTheirSide) {
    StartPlay();
    Tap(KeyCode::Escape);
    Tap(KeyCode::DownArrow); // shows the frame
    int moved = 0;
    for (KeyCode k : {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::DownArrow}) {
        engine::GameObject* before = program.controls->focused();
        ASSERT_TRUE(before);
        // The centre is taken before the key is pressed, because afterwards the rectangle belongs
        // to the newly focused button.
        const engine::Vector2 from = program.controls->focusRect()->center();
        Tap(k);
        // Staying put is allowed when no button lies that way. The count at the end keeps a frame
        // that never moves from passing.
        if (program.controls->focused() == before) continue; // nothing further that way
        ++moved;
        const engine::Vector2 to = program.controls->focusRect()->center();
        const engine::Vector2 d = to - from;
        switch (k) {
        case KeyCode::LeftArrow:
            EXPECT_LT(d.x, 0.f);
            break;
        case KeyCode::RightArrow:
            EXPECT_GT(d.x, 0.f);
            break;
        case KeyCode::UpArrow:
            // Up means a larger y here, as y grows towards the top of the screen.
            EXPECT_GT(d.y, 0.f);
            break;
        default:
            EXPECT_LT(d.y, 0.f);
            break;
        }
    }
    EXPECT_GE(moved, 2) << "the pause screen's buttons lie on more than one side";
}

TEST_F(DesktopControlsTest, EscapeInTheMenuAsksWhetherToQuit) {
    struct Case {
        // The order matters. Escape cancels and leads back to the menu, which the next round
        // starts from, while a quit request stays set and so has to come last.
        KeyCode answer;
        bool quits;
    } cases[] = {{KeyCode::Escape, false}, {KeyCode::Return, true}};
    for (const Case& c : cases) {
        ASSERT_EQ(top(), game().mainPanel.Get());
        Tap(KeyCode::Escape);
        // The cast gives null when another panel is on top, so the assertion tells a missing box
        // from one with the wrong text.
        auto* box = dynamic_cast<MessageBoxUI*>(top());
        ASSERT_TRUE(box) << "a message box asks";
        EXPECT_EQ(box->contentText->text, "Quit the game?");
        // Opening the box must not request the quit by itself; the answer alone does.
        EXPECT_FALSE(program.engine.application().quitRequested);
        Tap(c.answer);
        EXPECT_EQ(program.engine.application().quitRequested, c.quits) << engine::KeyName(c.answer);
        program.engine.StepFrames(1);
        if (!c.quits) {
            EXPECT_EQ(top(), game().mainPanel.Get()) << "cancel closes the box";
        }
    }
}

TEST_F(DesktopControlsTest, AGamepadDoesWhatTheKeysDo) {
    // In the menu, A does the work of Return and starts play. The stick's directions are fed in as
    // buttons too, held and released like keys.
    program.controls->SetPadButton(PadButton::A, true);
    program.engine.StepFrames(1);
    program.controls->SetPadButton(PadButton::A, false);
    program.engine.StepFrames(1);
    ASSERT_EQ(top(), game().playPanel.Get());
    program.controls->SetPadButton(PadButton::StickRight, true);
    program.engine.StepFrames(3);
    EXPECT_TRUE(game().playPanel->moveRightBtn->IsPress());
    program.controls->SetPadButton(PadButton::StickRight, false);
    // The stick is let go and Start pressed before the same frame, so the walking button has to be
    // released although the pause screen opens at once.
    program.controls->SetPadButton(PadButton::Start, true);
    program.engine.StepFrames(1);
    program.controls->SetPadButton(PadButton::Start, false);
    program.engine.StepFrames(1);
    EXPECT_FALSE(game().playPanel->moveRightBtn->IsPress());
    EXPECT_TRUE(game().pausePanel->IsShow());
}

TEST_F(DesktopControlsTest, LosingTheWindowPausesPlayAndSilencesUntilItIsBack) {
    StartPlay();
    SoundManager& sound = *SoundManager::Instance();
    sound.StopSound(); // the player's own switch: effects off, and they stay off
    program.engine.StepFrames(1);
    program.controls->SetAppFocused(false);
    program.engine.StepFrames(2);
    EXPECT_TRUE(game().pausePanel->IsShow());
    // Each source the search finds is checked, not just the sound manager's channels, so a sound
    // placed in the scene cannot go on playing.
    for (engine::AudioSource* s : program.engine.FindObjectsOfType<engine::AudioSource>(true))
        EXPECT_TRUE(s->mute) << s->gameObject()->name();
    // Keys do nothing while the window is away.
    Tap(KeyCode::Escape);
    EXPECT_TRUE(game().pausePanel->IsShow());

    program.controls->SetAppFocused(true);
    program.engine.StepFrames(1);
    // Getting the window back restores the player's own choice instead of switching everything on:
    // music returns, but effects stay mute because they were off before.
    EXPECT_FALSE(sound.musicChannel->mute);
    for (auto& ch : sound.audioChannels)
        EXPECT_TRUE(ch->mute) << "the sound switch is the player's";
    EXPECT_TRUE(game().pausePanel->IsShow()) << "play resumes when the player says so";
}

TEST_F(DesktopControlsTest, AWindowShapeChangeRefitsTheInterface) {
    UIManager& ui = *UIManager::Instance();
    engine::CanvasScaler& scaler = *ui.canvasScaler.Get();
    engine::GameObject* title = engine::GameObject::Find("/Canvas/MainPanel/Root/Title");
    auto* play = dynamic_cast<engine::RectTransform*>(game().mainPanel->playButton->transform());
    ASSERT_TRUE(title);
    ASSERT_TRUE(play);
    struct Case {
        int width, height;
        engine::Vector2 reference;
        float match;
        // Portrait or landscape decides the reference size. Within it, a window relatively wider
        // than the reference matches height (1), and a narrower one matches width (0). For
        // example, 1000 / 1334 = 0.75 is above 750 / 1334 = 0.56 and gives 1, while 1000 / 750 =
        // 1.33 is below 1.78 and gives 0. At the exact shape, portrait gives 0 and landscape 1.
        float playY; // the play button's portrait or landscape place
    } cases[] = {{750, 1334, {750, 1334}, 0, 113},
                 {1000, 1334, {750, 1334}, 1, 113},
                 {1000, 750, {1334, 750}, 0, -120},
                 {2400, 750, {1334, 750}, 1, -120},
                 {1334, 750, {1334, 750}, 1, -120}};
    for (const Case& c : cases) {
        // Only the screen's numbers change, as when a window is resized. The interface has to
        // notice on its own within the next frame.
        program.engine.screen().width = c.width;
        program.engine.screen().height = c.height;
        program.engine.StepFrames(1);
        EXPECT_EQ(scaler.referenceResolution, c.reference) << c.width << "x" << c.height;
        EXPECT_EQ(scaler.matchWidthOrHeight, c.match) << c.width << "x" << c.height;
        EXPECT_EQ(play->anchoredPosition, engine::Vector2(0, c.playY)) << c.width << "x" << c.height;
        // The title plaque stays whole on the screen.
        engine::Vector3 corners[4];
        static_cast<engine::RectTransform*>(title->transform())->GetWorldCorners(corners);
        for (const engine::Vector3& p : corners) {
            // The corners are compared with the window's size in pixels, and half a pixel is
            // allowed for rounding in the scaling.
            EXPECT_GE(p.x, -0.5f) << c.width << "x" << c.height;
            EXPECT_LE(p.x, float(c.width) + 0.5f) << c.width << "x" << c.height;
            EXPECT_GE(p.y, -0.5f) << c.width << "x" << c.height;
            EXPECT_LE(p.y, float(c.height) + 0.5f) << c.width << "x" << c.height;
        }
    }
}

class RunInBackgroundTest : public DesktopControlsTest {
protected:
    // This is static because it is called to build the argument for the base class, before the
    // fixture object itself exists.
    static DesktopSettings InBackground() {
        DesktopSettings s = DesktopSettings::Defaults();
        s.runInBackground = true;
        return s;
    }
    RunInBackgroundTest()
        : DesktopControlsTest(InBackground()) {}
};

TEST_F(RunInBackgroundTest, PlayAndSoundGoOnWithoutTheWindow) {
    StartPlay();
    // The window is lost just as in the earlier test, for the same two frames, but with this
    // setting neither the pause screen nor the mute may follow.
    program.controls->SetAppFocused(false);
    program.engine.StepFrames(2);
    EXPECT_FALSE(game().pausePanel->IsShow());
    EXPECT_FALSE(SoundManager::Instance()->musicChannel->mute);
    // The setting must also reach the engine's application object.
    EXPECT_TRUE(program.engine.application().runInBackground);
}

} // namespace
