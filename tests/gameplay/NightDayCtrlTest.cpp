// The day/night cycle: nightfall 60 s after start and sunrise 60 s later with one more day,
// the sun and moon tweened to their heights and kept level with the knight, the scenery
// tinted, and the debug keys H and J that leave the 60 s timer alone and act only in a debug
// build (Main.isDebug).
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/NightDayCtrl.h"
#include "gameplay/NightDayItem.h"
#include "gameplay/PlayerController.h"
#include "shell/Main.h"

using engine::Color;
using engine::KeyCode;
using gameplaytest::GameplayTest;

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kBlack{0, 0, 0, 1};
// The colour channels differ from each other, so a mixed-up channel shows, which black and white
// could not reveal.
const Color kBlueNight{0.2f, 0.3f, 0.4f, 1};
const Color kWarmDay{1, 0.9f, 0.8f, 1};

// Compares each channel with a small tolerance, since a tween reaches its end through float
// arithmetic; the text names the moment or call that failed.
void ExpectColor(const Color& c, const Color& want, const char* what) {
    EXPECT_NEAR(c.r, want.r, 1e-4) << what;
    EXPECT_NEAR(c.g, want.g, 1e-4) << what;
    EXPECT_NEAR(c.b, want.b, 1e-4) << what;
    EXPECT_NEAR(c.a, want.a, 1e-4) << what;
}

// Sets up a sky with sun and moon, two tinted items and a knight, all in the daytime state. The
// tests then drive the clock frame by frame and compare the whole scene through ExpectDay and
// ExpectNight.
class NightDayCtrlTest : public GameplayTest {
protected:
    NightDayCtrlTest() {
        // The application object as a debug build has it; disabled, so that it does not
        // start the platform services.
        main = engine::GameObject::Create("Main")->AddComponent<Main>();
        main->SetEnabled(false);
        main->isDebug = true;
        // The debug keys depend on the isDebug flag of this instance, so a test can switch them
        // off later through the main pointer.
        Main::SetInstance(main);

        knight = engine::GameObject::Create("Player");
        knight->transform()->SetLocalPosition({3, 0, 0});
        auto* pc = knight->AddComponent<PlayerController>();
        gm = StartManager([&](GameManager& m) { m.playerCtrl = pc; });

        engine::GameObject* sky = engine::GameObject::Create("Sky");
        // The raised parent makes local and world heights differ: the moon's local -8 is -6 in the
        // world. The tests check local heights, so a tween working on world positions would fail
        // them.
        sky->transform()->SetPosition({0, 2, 0});
        moon = gameplaytest::ChildObject("Moon", sky->transform())->transform();
        moon->SetLocalPosition({0, -8, 0});
        sun = gameplaytest::ChildObject("Sun", sky->transform())->transform();
        sun->SetLocalPosition({0, 4, 0});

        engine::GameObject* go = engine::GameObject::Create("NightDay");
        // The object stays inactive until the transforms and items are filled in, so the
        // controller does not start with empty fields.
        go->SetActive(false);
        ctrl = go->AddComponent<NightDayCtrl>();
        ctrl->moonTsf = moon;
        ctrl->sunTsf = sun;
        plain = Item("Tree", kBlack, kWhite);
        tinted = Item("House", kBlueNight, kWarmDay);
        ctrl->itemList = {plain, tinted};
        go->SetActive(true);
        // Lets the controller start before a test notes the time. The 60 s may therefore have
        // begun up to a frame earlier than a test's own start, which the half-second margins
        // absorb.
        engine.StepFrames(1);
    }

    // The renderer begins with the day colour, matching the state in which the controller starts;
    // ExpectDay relies on this before the first switch.
    NightDayItem* Item(const std::string& name, Color night, Color day) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* item = go->AddComponent<NightDayItem>();
        item->itemRender = go->AddComponent<engine::SpriteRenderer>();
        item->itemRender->color = day;
        item->nightColor = night;
        item->dayColor = day;
        return item;
    }

    Main* main = nullptr;

    double Now() { return engine.time().time; }
    // Steps whole frames, so it stops at the first frame at or after t and may overshoot by part
    // of a frame. It does nothing if t has already passed.
    void RunUntil(double t) {
        while (Now() < t)
            engine.StepFrames(1);
    }
    // Holds the key for exactly one frame. The release is set without stepping, yet two calls in a
    // row have to count as two presses, as the J test expects.
    void Press(KeyCode k) {
        engine.input().SetKey(k, true);
        engine.StepFrames(1);
        engine.input().SetKey(k, false);
    }

    // Checks the finished night, so call it only once the 2 s height tween is over. Sun and moon
    // trade heights: the moon is at 4 and the sun at -8, the reverse of the day.
    void ExpectNight(const char* when) {
        EXPECT_EQ(ctrl->DnState(), DayNightState::Night) << when;
        EXPECT_NEAR(moon->localPosition().y, 4, 1e-4) << when;
        EXPECT_NEAR(sun->localPosition().y, -8, 1e-4) << when;
        ExpectColor(plain->itemRender->color, kBlack, when);
        ExpectColor(tinted->itemRender->color, kBlueNight, when);
    }
    void ExpectDay(const char* when) {
        EXPECT_EQ(ctrl->DnState(), DayNightState::Day) << when;
        EXPECT_NEAR(moon->localPosition().y, -8, 1e-4) << when;
        EXPECT_NEAR(sun->localPosition().y, 4, 1e-4) << when;
        ExpectColor(plain->itemRender->color, kWhite, when);
        ExpectColor(tinted->itemRender->color, kWarmDay, when);
    }

    engine::GameObject* knight = nullptr;
    GameManager* gm = nullptr;
    engine::Transform* moon = nullptr;
    engine::Transform* sun = nullptr;
    NightDayCtrl* ctrl = nullptr;
    NightDayItem* plain = nullptr;
    NightDayItem* tinted = nullptr;
};

} // namespace

TEST_F(NightDayCtrlTest, NightFallsAfterSixtySecondsAndTheSunRisesWithANewDaySixtySecondsLater) {
    double start = Now();
    RunUntil(start + 59.5);
    ExpectDay("before the first switch");
    RunUntil(start + 61);
    // One second into the 2 s tween the state has already changed while the moon is still between
    // its two heights: the state switches at the start of the tween, not at its end.
    EXPECT_EQ(ctrl->DnState(), DayNightState::Night);
    EXPECT_GT(moon->localPosition().y, -8); // rising, 2 s in all
    EXPECT_LT(moon->localPosition().y, 4);
    // The tween ends at about 62 s; the extra 0.2 s covers frame rounding.
    RunUntil(start + 62.2);
    ExpectNight("after nightfall");
    // Nightfall does not count a day; the number goes up at sunrise.
    EXPECT_EQ(gm->Day(), 0);

    RunUntil(start + 119.5);
    ExpectNight("before sunrise");
    RunUntil(start + 122.2);
    ExpectDay("after sunrise");
    EXPECT_EQ(gm->Day(), 1);
    // The default here is 0, so reading 1 shows that the new day was also written to the saved
    // progress.
    EXPECT_EQ(store().GetInt("day", 0), 1);
}

TEST_F(NightDayCtrlTest, SunAndMoonStayLevelWithTheKnight) {
    engine.StepFrames(1);
    // The expected x is the knight's x minus 10.8, here 3 - 10.8 = -7.8, and it is the same for
    // sun and moon.
    EXPECT_NEAR(moon->localPosition().x, 3 - 10.8f, 1e-4);
    EXPECT_NEAR(sun->localPosition().x, 3 - 10.8f, 1e-4);
    knight->transform()->SetLocalPosition({20, 5, 0});
    // Starts the height tween while the knight is at a new place. A tween writing the whole
    // position would pull x back to where it began, so x is checked 10 frames later, in the middle
    // of the tween.
    Press(KeyCode::H);
    engine.StepFrames(10);
    EXPECT_NEAR(moon->localPosition().x, 20 - 10.8f, 1e-4);
    EXPECT_NEAR(sun->localPosition().x, 20 - 10.8f, 1e-4);
    EXPECT_GT(moon->localPosition().y, -8); // the height tween leaves x alone
}

TEST_F(NightDayCtrlTest, JAddsADayAtOnceAndHBringsTheNightWithoutTouchingTheTimer) {
    double start = Now();
    RunUntil(start + 10);
    Press(KeyCode::J);
    // J counts a day even though it is already day, so the count does not depend on a change of
    // state.
    EXPECT_EQ(gm->Day(), 1);
    EXPECT_EQ(ctrl->DnState(), DayNightState::Day);
    Press(KeyCode::J);
    EXPECT_EQ(gm->Day(), 2);

    RunUntil(start + 20);
    // The night is brought at 20 s, far from the timer's own switch, so its tween is long over
    // when the 60 s mark comes.
    Press(KeyCode::H);
    EXPECT_EQ(ctrl->DnState(), DayNightState::Night);
    RunUntil(start + 23);
    ExpectNight("after H");
    EXPECT_EQ(gm->Day(), 2);

    // The timer still switches at 60 s, now from night to day.
    RunUntil(start + 59.5);
    // Still unchanged just before 60 s. Had H restarted the timer, the switch would come at 80 s
    // instead and the checks below would fail.
    EXPECT_EQ(gm->Day(), 2);
    RunUntil(start + 62.2);
    ExpectDay("at the first switch");
    // The timer switches to whatever the current state is not; after H that is the day, so this
    // sunrise adds one to the two days from J.
    EXPECT_EQ(gm->Day(), 3);
}

TEST_F(NightDayCtrlTest, OutsideADebugBuildHAndJDoNothing) {
    main->isDebug = false;
    Press(KeyCode::J);
    Press(KeyCode::H);
    engine.StepFrames(75); // longer than the 2 s tweens the keys would start
    EXPECT_EQ(gm->Day(), 0);
    EXPECT_EQ(ctrl->DnState(), DayNightState::Day);
    EXPECT_NEAR(moon->localPosition().y, -8, 1e-4);
    EXPECT_NEAR(sun->localPosition().y, 4, 1e-4);

    main->isDebug = true; // the same presses in a debug build
    Press(KeyCode::J);
    // Shows that the silence above came from the flag and not from a key press that never arrived.
    EXPECT_EQ(gm->Day(), 1);
}

TEST_F(NightDayCtrlTest, AnItemTweensOrSetsItsColours) {
    plain->TweenNight();
    // 15 frames are 0.5 s. Red runs from 1 to 0, so a value strictly between proves that the
    // colour is moving gradually.
    engine.StepFrames(15);
    EXPECT_GT(plain->itemRender->color.r, 0);
    EXPECT_LT(plain->itemRender->color.r, 1);
    // 31 frames in all, just over 1 s, by which time the colour tween has to be complete.
    engine.StepFrames(16);
    ExpectColor(plain->itemRender->color, kBlack, "TweenNight");
    plain->TweenDay();
    engine.StepFrames(31);
    ExpectColor(plain->itemRender->color, kWhite, "TweenDay");
    // Unlike the tweens, the Set calls have to take effect at once; no frame is stepped before the
    // check.
    tinted->SetNight();
    ExpectColor(tinted->itemRender->color, kBlueNight, "SetNight");
    tinted->SetDay();
    ExpectColor(tinted->itemRender->color, kWarmDay, "SetDay");
}
