// The one-shot button: isButtonDown holds only in the frame of a press, onButtonDown is
// raised on every press.
#include <gtest/gtest.h>

#include <vector>

#include "PanelFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "ui/ButtonDown.h"

namespace {

/// Writes down the button's flag as every frame's updates see it.
class DownProbe : public engine::Behaviour {
public:
    engine::Ref<ButtonDown> button;
    // One entry per frame in each list. Keeping both shows whether the flag lasts through the
    // whole frame or is cleared between Update and LateUpdate.
    std::vector<bool> seenInUpdate, seenInLateUpdate;
    void Update() override { seenInUpdate.push_back(button->isButtonDown); }
    void LateUpdate() override { seenInLateUpdate.push_back(button->isButtonDown); }
};

class ButtonDownTest : public paneltest::PanelTest {
protected:
    ButtonDownTest() {
        MakeUIManager();
        engine::GameObject* go = Element("Action", nullptr, {}, {200, 200});
        go->AddComponent<engine::Image>();
        button = go->AddComponent<ButtonDown>();
        button->onButtonDown.AddListener([this] { ++raised; });
        probe = engine::GameObject::Create("Probe")->AddComponent<DownProbe>();
        probe->button = button;
        // Lets the components start; the entries of this frame are then dropped, so index 0
        // belongs to a test's first frame.
        engine.StepFrames(1);
        probe->seenInUpdate.clear();
        probe->seenInLateUpdate.clear();
    }
    ButtonDown* button = nullptr;
    DownProbe* probe = nullptr;
    int raised = 0;
};

TEST_F(ButtonDownTest, APressIsSeenOnlyInItsOwnFrameWhileTheButtonIsHeld) {
    engine::LogCapture log;
    MouseFrame(Centre(), true);  // press
    MouseFrame(Centre(), true);  // held
    MouseFrame(Centre(), false); // release
    MouseFrame(Centre(), true);  // press again
    // The first entry is true, so the press is handled before that frame's Update.
    EXPECT_EQ(probe->seenInUpdate, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(probe->seenInLateUpdate, (std::vector<bool>{true, false, false, true}));
    // The button is still held from the fourth frame, yet the flag is already cleared once that
    // frame has ended.
    EXPECT_FALSE(button->isButtonDown);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(log.Count("OnPointerDown"), 2u);
}

TEST_F(ButtonDownTest, TwoDownsWithoutAnUpRaiseTwiceButSetTheFlagOnce) {
    engine::PointerEventData e;
    // Calling the handlers directly gives a sequence of two downs with no up between them.
    button->OnPointerDown(e);
    EXPECT_TRUE(button->isButtonDown);
    engine.StepFrames(1);
    EXPECT_FALSE(button->isButtonDown);
    // The button still counts as held, so the event is raised again but the flag stays false.
    button->OnPointerDown(e);
    EXPECT_FALSE(button->isButtonDown);
    EXPECT_EQ(raised, 2);

    // The up ends the hold, which lets the next down set the flag again.
    button->OnPointerUp(e);
    button->OnPointerDown(e);
    EXPECT_TRUE(button->isButtonDown);
    button->OnPointerUp(e); // a release clears it at once
    EXPECT_FALSE(button->isButtonDown);
    EXPECT_EQ(raised, 3);
}

TEST_F(ButtonDownTest, APressOffTheButtonDoesNothing) {
    MouseFrame({5, 5}, true);
    MouseFrame({5, 5}, false);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(probe->seenInUpdate, (std::vector<bool>{false, false}));
}

TEST_F(ButtonDownTest, AButtonHiddenWhilePressedStartsOverAsReleased) {
    MouseFrame(Centre(), true);
    button->gameObject()->SetActive(false); // e.g. the knight leaves the seller's zone
    MouseFrame(Centre(), false);            // the release reaches nobody
    button->gameObject()->SetActive(true);
    EXPECT_FALSE(button->isButtonDown);
    MouseFrame(Centre(), true);
    // This shows that hiding dropped the hold. Had it survived, the press would still raise the
    // event, making raised 2, but leave the flag false as in the test of two downs.
    EXPECT_EQ(probe->seenInUpdate.back(), true);
    EXPECT_EQ(raised, 2);
}

} // namespace
