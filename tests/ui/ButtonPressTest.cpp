// The held button: IsDown only in the frame of the press, IsPress from press to release or
// until the pointer leaves, the held event once per frame after the ordinary updates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "ui/ButtonPress.h"

namespace {

/// Writes down the button's flags as every frame's updates see them.
class PressProbe : public engine::Behaviour {
public:
    engine::Ref<ButtonPress> button;
    std::vector<std::string> seen; // "down+press", "press", "-" per frame
    bool updatedThisFrame = false;
    void Update() override {
        updatedThisFrame = true;
        seen.push_back(std::string(button->IsDown() ? "down+" : "") + (button->IsPress() ? "press" : "-"));
    }
};

class ButtonPressTest : public paneltest::PanelTest {
protected:
    ButtonPressTest() {
        MakeUIManager();
        engine::GameObject* go = Element("MoveLeft", nullptr, {}, {200, 200});
        go->AddComponent<engine::Image>();
        button = go->AddComponent<ButtonPress>();
        // The probe is created after the button: its update runs later in the frame, so a
        // held event that came before every update would see it not yet updated.
        probe = engine::GameObject::Create("Probe")->AddComponent<PressProbe>();
        probe->button = button;
        button->OnDownEvent.AddListener([this] { events.push_back("down"); });
        button->m_ExitEvent.AddListener([this] { events.push_back("exit"); });
        button->m_voidEvent.AddListener([this] {
            events.push_back(probe->updatedThisFrame ? "held" : "held before update");
            probe->updatedThisFrame = false;
        });
        engine.StepFrames(1);
        probe->seen.clear();
        probe->updatedThisFrame = false;
    }
    ButtonPress* button = nullptr;
    PressProbe* probe = nullptr;
    std::vector<std::string> events;
};

TEST_F(ButtonPressTest, HoldingRaisesTheHeldEventEveryFrameAfterTheUpdates) {
    MouseFrame(Centre(), true);
    MouseFrame(Centre(), true);
    MouseFrame(Centre(), true);
    MouseFrame(Centre(), false);
    MouseFrame(Centre(), false);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"down+press", "press", "press", "-", "-"}));
    EXPECT_EQ(events, (std::vector<std::string>{"down", "held", "held", "held", "exit"}));
    EXPECT_FALSE(button->IsDown());
}

TEST_F(ButtonPressTest, DraggingOffStopsTheHoldAndRaisesTheExitEvent) {
    MouseFrame(Centre(), true);
    MouseFrame({5, 5}, true); // still pressed, pointer gone
    EXPECT_FALSE(button->IsPress());
    MouseFrame({5, 5}, true);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "held", "exit"}));
    MouseFrame({5, 5}, false); // the release still reaches the button that took the press
    EXPECT_EQ(events.back(), "exit");
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"down+press", "-", "-", "-"}));
}

TEST_F(ButtonPressTest, UpAndExitAloneClearTheHoldAndBothFlagsCanBeSetFromOutside) {
    engine::PointerEventData e;
    for (bool viaExit : {false, true}) {
        events.clear();
        button->OnPointerDown(e);
        EXPECT_TRUE(button->IsDown());
        EXPECT_TRUE(button->IsPress());
        if (viaExit)
            button->OnPointerExit(e);
        else
            button->OnPointerUp(e);
        EXPECT_FALSE(button->IsPress());
        EXPECT_TRUE(button->IsDown()); // until the end of the frame
        engine.StepFrames(1);
        EXPECT_FALSE(button->IsDown());
        EXPECT_EQ(events, (std::vector<std::string>{"down", "exit"}));
    }
    button->SetIsPress(true);
    engine.StepFrames(2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "held"), 2);
    button->SetIsDown(true);
    EXPECT_TRUE(button->IsDown());
}

TEST_F(ButtonPressTest, HidingAHeldButtonStopsTheHoldWithoutEvents) {
    MouseFrame(Centre(), true);
    button->gameObject()->SetActive(false); // the play screen goes away under the finger
    EXPECT_FALSE(button->IsPress());
    EXPECT_FALSE(button->IsDown());
    MouseFrame(Centre(), false); // released while hidden
    button->gameObject()->SetActive(true);
    MouseFrame(Centre(), false);
    EXPECT_FALSE(button->IsPress());
    EXPECT_EQ(events, (std::vector<std::string>{"down", "held"}));
}

} // namespace
