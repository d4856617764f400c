// The window's events as SDL delivers them, fed without a display to the program's event
// handling over the real game scene: focus and minimising pause and silence, the window's own
// full-screen keys never reach the game, sizes become the screen's, gamepads drive the
// desktop controls.
#include <gtest/gtest.h>

#include "app/WindowEvents.h"
#include "engine/audio/AudioSource.h"
#include "gameplay/GameManager.h"
#include "shell/SoundManager.h"
#include "tests/support/ProgramSetUp.h"
#include "ui/ButtonPress.h"
#include "ui/MainPanel.h"
#include "ui/PausePanel.h"
#include "ui/PlayPanel.h"

namespace {

using engine::KeyCode;

// For a size change data1 is the width and data2 the height; the focus and minimise events leave
// them at 0.
SDL_Event WindowEvent(Uint8 kind, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event KeyEvent(SDL_Keycode sym, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // All members of SDL's event union begin with the type, so this is the same storage as e.type.
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event PadButtonEvent(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}

SDL_Event StickEvent(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// Loads the real game scene and hands built events straight to WindowEvents::Handle. The scene
// does not begin in play, so a test that needs the play screen first goes through Play() or
// presses the pad's A.
class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.Load("Game"));
        // Counting in place of switching a window lets a test see how often full screen was asked
        // for.
        events.toggleFullScreen = [this] { ++toggles; };
        events.SetWindowSize(1334, 750);
    }
    /// Delivers events as one pump of the window, then runs a frame.
    void Pump(std::initializer_list<SDL_Event> list, int frames = 1) {
        // Handle answers false to a request to quit, so no SDL_QUIT may be sent through here.
        for (const SDL_Event& e : list)
            EXPECT_TRUE(events.Handle(program.engine, e));
        // The whole list is handled before the first frame. A press and its release therefore go
        // in separate pumps, or no frame would see the key held.
        program.engine.StepFrames(frames);
    }
    void Play() {
        Pump({KeyEvent(SDLK_RETURN, true)});
        Pump({KeyEvent(SDLK_RETURN, false)});
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(game().playPanel->IsShow());
    }
    GameManager& game() { return *GameManager::Instance(); }
    // One source that is not muted is enough for false; a scene without sources would count as
    // silent.
    bool AllSilent() {
        for (engine::AudioSource* s : program.engine.FindObjectsOfType<engine::AudioSource>(true))
            if (!s->mute) return false;
        return true;
    }

    // Members are built in this order and destroyed in reverse, so the program outlives the event
    // handler.
    testsupport::ProgramSetUp program;
    WindowEvents events;
    int toggles = 0;
};

TEST_F(WindowEventsTest, LosingTheFocusOrMinimisingPausesPlayAndSilencesUntilTheWindowIsBack) {
    struct Case {
        const char* what;
        Uint8 away, back;
    } cases[] = {{"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                 {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                 {"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}};
    // Play is entered once for all three cases, so each case has to end with the game back in
    // play.
    Play();
    for (const Case& c : cases) {
        PausePanel& pause = *game().pausePanel.Get();
        // From the second case on this also checks the previous one: its Escape must have closed
        // the pause screen.
        ASSERT_FALSE(pause.IsShow()) << c.what;
        Pump({WindowEvent(c.away)});
        EXPECT_FALSE(events.appFocused()) << c.what;
        EXPECT_TRUE(pause.IsShow()) << c.what;
        EXPECT_TRUE(AllSilent()) << c.what;
        Pump({WindowEvent(c.back)});
        EXPECT_TRUE(events.appFocused()) << c.what;
        EXPECT_FALSE(SoundManager::Instance()->musicChannel->mute) << c.what;
        // Back to play with the pause screen's own key.
        Pump({KeyEvent(SDLK_ESCAPE, true)});
        Pump({KeyEvent(SDLK_ESCAPE, false)});
    }
}

// Focus and minimising are tracked apart. After both are lost, regaining the focus alone must
// change nothing; restoring the window then completes the return. A single flag would already turn
// true at the first of the two.
TEST_F(WindowEventsTest, FocusLostWhileMinimisedComesBackOnlyWithBoth) {
    Pump({WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    Pump({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_FALSE(events.appFocused()) << "still minimised";
    // The desktop controls have to agree with the event handler about the focus.
    EXPECT_FALSE(program.controls->appFocused());
    Pump({WindowEvent(SDL_WINDOWEVENT_RESTORED)});
    EXPECT_TRUE(program.controls->appFocused());
}

TEST_F(WindowEventsTest, TheFullScreenKeysAreTheWindowsAndNeverReachTheGame) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        bool repeat;
        int toggles;
        // The one engine key that must be held afterwards; the keypad's Enter, for example,
        // arrives as Return.
        KeyCode gameSees;
    } cases[] = {
        {SDLK_F11, KMOD_NONE, false, 1, KeyCode::None},
        {SDLK_RETURN, KMOD_LALT, false, 1, KeyCode::None},
        {SDLK_RETURN, KMOD_RALT, true, 0, KeyCode::None}, // a held key's repeats
        {SDLK_RETURN, KMOD_NONE, false, 0, KeyCode::Return},
        {SDLK_LEFT, KMOD_NONE, false, 0, KeyCode::LeftArrow},
        {SDLK_KP_ENTER, KMOD_NONE, false, 0, KeyCode::Return},
    };
    for (const Case& c : cases) {
        toggles = 0;
        // Held keys are cleared so that one case cannot leak into the next.
        program.engine.input() = {};
        EXPECT_TRUE(events.Handle(program.engine, KeyEvent(c.sym, true, c.mod, c.repeat)));
        EXPECT_EQ(toggles, c.toggles) << SDL_GetKeyName(c.sym);
        // Every key is checked, not just the expected one: where gameSees is None the comparison
        // is false for each real key, so none may be held.
        for (int k = 1; k < int(KeyCode::Count); ++k)
            EXPECT_EQ(program.engine.input().held[size_t(k)], KeyCode(k) == c.gameSees)
                << SDL_GetKeyName(c.sym) << " -> " << engine::KeyName(KeyCode(k));
        events.Handle(program.engine, KeyEvent(c.sym, false, c.mod));
    }
}

TEST_F(WindowEventsTest, ANewWindowSizeIsTheScreensAndPlacesThePointer) {
    // The sides are the fixture's 1334 by 750 exchanged, so an ignored event or a mix-up of width
    // and height would show.
    Pump({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 750, 1334)});
    EXPECT_EQ(program.engine.screen().width, 750);
    EXPECT_EQ(program.engine.screen().height, 1334);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 0;
    motion.motion.y = 0;
    // No frame follows, so Handle itself has to store the pointer's position.
    events.Handle(program.engine, motion);
    // The top-left window pixel is near the top-left of the screen (origin bottom-left).
    EXPECT_NEAR(program.engine.input().mousePosition.x, 0.5f, 0.01f);
    // SDL counts y downwards from the top and the engine upwards from the bottom. The centre of
    // pixel (0, 0) is thus 0.5 from the left and 1334 - 0.5 = 1333.5 up.
    EXPECT_NEAR(program.engine.input().mousePosition.y, 1334 - 0.5f, 0.01f);
}

TEST_F(WindowEventsTest, AGamepadPlaysThroughTheDesktopControls) {
    Pump({PadButtonEvent(SDL_CONTROLLER_BUTTON_A, true)});
    Pump({PadButtonEvent(SDL_CONTROLLER_BUTTON_A, false)});
    ASSERT_TRUE(game().playPanel->IsShow()) << "A presses Play";
    ButtonPress& right = *game().playPanel->moveRightBtn.Get();
    // An SDL axis reaches 32767, so 30000 is about 0.92 of the full travel, enough for the 0.9
    // checked below.
    Pump({StickEvent(SDL_CONTROLLER_AXIS_LEFTX, 30000)}, 3);
    EXPECT_TRUE(right.IsPress()) << "the stick walks";
    EXPECT_GT(program.engine.input().stick.x, 0.9f);
    Pump({StickEvent(SDL_CONTROLLER_AXIS_LEFTX, 4000)}); // inside the dead zone
    EXPECT_FALSE(right.IsPress());
    // Exactly zero is expected: 4000 of 32767, about 0.12, must be dropped and not passed on as a
    // slow walk.
    EXPECT_EQ(program.engine.input().stick.x, 0.f);
    Pump({PadButtonEvent(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)}, 2);
    EXPECT_TRUE(right.IsPress()) << "so does the pad's cross";
    // Pulled out while held: nothing stays pressed.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // No release of the cross is ever sent, so the removal itself has to let go of the direction.
    Pump({removed});
    EXPECT_FALSE(right.IsPress());
}

TEST_F(WindowEventsTest, AVirtualGamepadThroughSdlPressesWalksAndPauses) {
    // SDL's own virtual gamepad: plugged in, mapped and its buttons delivered by SDL itself,
    // so that the path from the device to the bindings table is the real one.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Stonedelver test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_GameController* pad = nullptr;
    // The callback receives a device index, which is what SDL_GameControllerOpen takes. It fills
    // pad while events are being pumped, hence the capture by reference.
    events.padAdded = [&pad](int i) { pad = SDL_GameControllerOpen(i); };
    // Empties SDL's queue before running the frames, as Pump does with its list.
    auto pumpSdl = [this](int frames = 1) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            EXPECT_TRUE(events.Handle(program.engine, e));
        program.engine.StepFrames(frames);
    };
    // Delivers the arrival of the attached pad, which opens it through padAdded; until then there
    // is no joystick to press buttons on.
    pumpSdl();
    ASSERT_TRUE(pad) << "the pad arrives as a game controller";
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(pad);
    auto button = [&](SDL_GameControllerButton b, bool down, int frames = 1) {
        // The controller's button number serves as the joystick's button index, which relies on
        // the virtual pad mapping the two alike.
        ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, b, down ? SDL_PRESSED : SDL_RELEASED), 0);
        pumpSdl(frames);
    };
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    ASSERT_TRUE(game().playPanel->IsShow()) << "A presses Play";
    ButtonPress& right = *game().playPanel->moveRightBtn.Get();
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, 2);
    EXPECT_TRUE(right.IsPress()) << "the cross walks";
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false, 2);
    EXPECT_FALSE(right.IsPress());
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000), 0);
    pumpSdl(3);
    EXPECT_TRUE(right.IsPress()) << "so does the left stick";
    // The stick stays where it was last set, so it is centred by hand before the walk can end.
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0), 0);
    pumpSdl(2);
    EXPECT_FALSE(right.IsPress());
    PausePanel& pause = *game().pausePanel.Get();
    button(SDL_CONTROLLER_BUTTON_START, true);
    button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_TRUE(pause.IsShow()) << "Start pauses";
    button(SDL_CONTROLLER_BUTTON_B, true);
    button(SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_FALSE(pause.IsShow()) << "B goes back to play";
    // Taken down in the reverse of the set-up: the open handle first, then the device, then the
    // subsystem.
    SDL_GameControllerClose(pad);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(WindowEventsTest, ClosingTheWindowAsksToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Handled directly because Pump expects true; false is how the handler passes on the request
    // to quit.
    EXPECT_FALSE(events.Handle(program.engine, quit));
}

} // namespace
