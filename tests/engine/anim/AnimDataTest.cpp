/*
 * Loads controllers and clips from the test data and checks that broken ones are refused with a
 * message giving file and place, while good ones are shared and prepared. A log capture is set up
 * before the load it watches, since it has to see the messages of that load. The fixture makes a
 * new engine for each test, so resources loaded in one are not already loaded in the next. The
 * last test builds its data in memory and therefore calls Prepare itself.
 */
#include "AnimFixture.h"

namespace animtest {
namespace {

class AnimDataTest : public AnimTest {};

TEST_F(AnimDataTest, BadFilesAreRefusedNamingTheFileAndThePlace) {
    struct Case {
        const char* controller;
        // All of these must be in the log after one load, so a file with several mistakes has to
        // report each of them and not stop at the first.
        std::vector<const char*> mentions;
    };
    const Case cases[] = {
        {"BadJson", {"BadJson.controller:"}},
        {"UnknownState",
         {"UnknownState.controller: layers[0].states[1].transitions[0].to: no state \"Idel\""}},
        {"MissingClip", {"MissingClip.controller: layers[0].states[0].clip: missing clip \"Anim/Nowhere\""}},
        {"BadParameter",
         {"BadParameter.controller: layers[0].states[0].speedParameter: \"Moving\" is not a Float",
          "layers[0].states[0].transitions[0].conditions[0].parameter: no parameter \"Speed\"",
          "layers[0].states[0].transitions[1].conditions[0].mode: Greater and Less compare"}},
        {"BadClip",
         {"Broken.anim: tracks[0].keys[0].value: localPosition takes 2 to 3 numbers, got 1",
          "Broken.anim: tracks[1].property: unknown property \"shininess\"",
          "Broken.anim: events[0].time: after the clip's end",
          "BadClip.controller: layers[0].states[0].clip:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        engine::LogCapture log;
        // BadClip shows the chain: the mistakes are in Broken.anim, yet the controller that uses
        // the clip is refused as well and names the state.
        EXPECT_EQ(engine.resources().Load<engine::AnimatorController>(c.controller), nullptr);
        for (const char* m : c.mentions)
            EXPECT_TRUE(log.Contains(m)) << "missing: " << m;
    }
}

TEST_F(AnimDataTest, MissingClipIsReportedOnce) {
    engine::LogCapture log;
    engine.resources().Load<engine::AnimatorController>("MissingClip");
    EXPECT_EQ(log.Count("Anim/Nowhere"), 1u);
}

TEST_F(AnimDataTest, AnimatorWithoutAUsableControllerDoesNothing) {
    engine::LogCapture log;
    // The load gives null, so the animator exists without a controller. The calls below must then
    // leave it without a state.
    auto* a = Knight("UnknownState");
    EXPECT_EQ(a->controller, nullptr);
    a->Play("Idle");
    a->SetFloat("AttackingSpeed", 2);
    Frames(5);
    EXPECT_EQ(a->currentState(), "");
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).IsName(""));
    EXPECT_TRUE(log.Contains("no controller"));
}

TEST_F(AnimDataTest, SceneWithABadControllerIsRefused) {
    engine::LogCapture log;
    EXPECT_FALSE(engine.scenes().LoadSceneNow("BadKnight"));
    EXPECT_TRUE(log.Contains("UnknownState.controller: layers[0].states[1].transitions[0].to"));
}

TEST_F(AnimDataTest, ClipsAreSharedAndEventsSortedByTime) {
    auto knight = engine.resources().Load<engine::AnimatorController>("Knight");
    ASSERT_TRUE(knight);
    auto attack = engine.resources().Load<engine::AnimationClip>("Anim/Attack");
    // Compares pointers: the state holds the very clip that a separate load returns, not an equal
    // copy.
    EXPECT_EQ(knight->layers[0].states[2].clip, attack);
    ASSERT_EQ(attack->events.size(), 2u);
    EXPECT_EQ(attack->events[0].function, "OnAttackEvent");
    EXPECT_EQ(engine.resources().Load<engine::AnimationClip>("Anim/TwoEvents")->Length(), 0.25f)
        << "without a length the clip lasts to its last event";
}

TEST_F(AnimDataTest, ControllerBuiltInCodeRunsOncePrepared) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->events.push_back({0.2f, "OnAttackEvent"});
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorState swing{"Swing", clip};
    swing.transitions.push_back({"Rest", true});
    controller->layers.push_back({"Base", "", {swing, engine::AnimatorState{"Rest"}}});
    std::vector<std::string> errors;
    // Prepare appends its findings to the list it is given, so one check covers clip and
    // controller. The clip has no length of its own and takes 0.2 from its only event.
    clip->Prepare(errors);
    controller->Prepare(errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(clip->Length(), 0.2f);

    auto* a = Knight();
    a->controller = controller;
    EXPECT_EQ(a->currentState(), "Swing");
    // Seven frames are 0.233 s, just past the clip's end at 0.2 s, where its event lies too. The
    // event must fire once before the state changes to Rest.
    Frames(7);
    EXPECT_EQ(receiver->Count("OnAttackEvent"), 1u);
    EXPECT_EQ(a->currentState(), "Rest");

    controller->layers[0].states[0].transitions[0].to = "Nowhere";
    // Emptied first because Prepare appends. A controller can be prepared again after a change,
    // and the new name is checked afresh.
    errors.clear();
    controller->Prepare(errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "layers[0].states[0].transitions[0].to: no state \"Nowhere\" in layer \"Base\"");
}

} // namespace
} // namespace animtest
