// The sliding ad prompt: placed at its start and its slide prepared but switched off when it
// starts; the slide runs only when something enables it.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/Button.h"
#include "ui/MessageAdsTweenUI.h"

namespace {

class MessageAdsTweenUITest : public paneltest::PanelTest {
protected:
    MessageAdsTweenUITest() {
        MakeUIManager();
        engine.StepFrames(2); // the canvas takes its final scale first
        prompt = MakePanel<MessageAdsTweenUI>("AdsPrompt");
        prompt->fromPos = {-200, 50, 0};
        prompt->toPos = {300, 50, 0};
        prompt->adsBtn = MakeButton("Ads", RootOf(prompt));
        prompt->closeBtn = MakeButton("Close", RootOf(prompt));
        slide = prompt->gameObject()->AddComponent<engine::TweenPosition>();
        slide->duration = 0.5f;
        prompt->tweenPosition = slide;
    }
    void ExpectAt(engine::Vector3 want) {
        engine::Vector3 at = prompt->transform()->position();
        EXPECT_NEAR(at.x, want.x, 1e-3);
        EXPECT_NEAR(at.y, want.y, 1e-3);
    }
    MessageAdsTweenUI* prompt = nullptr;
    engine::TweenPosition* slide = nullptr;
};

TEST_F(MessageAdsTweenUITest, StartingPlacesItAtItsStartAndLeavesTheSlideOff) {
    engine.StepFrames(1);
    ExpectAt(prompt->fromPos);
    EXPECT_EQ(slide->from, prompt->fromPos);
    EXPECT_EQ(slide->to, prompt->toPos);
    EXPECT_FALSE(slide->enabled());
    engine.StepFrames(30);
    ExpectAt(prompt->fromPos);

    prompt->adsBtn->Press(); // does nothing
    EXPECT_TRUE(prompt->IsShow());
    slide->PlayForward();
    engine.StepFrames(20);
    ExpectAt(prompt->toPos);
}

TEST_F(MessageAdsTweenUITest, TheCloseButtonHidesIt) {
    engine.StepFrames(1);
    prompt->closeBtn->Press();
    EXPECT_FALSE(prompt->IsShow());
}

} // namespace
