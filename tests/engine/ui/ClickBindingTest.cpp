// Buttons wired to a component's operations: a click reaches the component while it lives
// and nothing once it is destroyed.
#include "engine/ui/ClickBinding.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"

namespace {

struct Panel : engine::Behaviour {
    // Not owned, and null until Fresh sets it, so OnOk may only run after that.
    std::vector<const char*>* heard = nullptr;
    void OnOk() { heard->push_back("ok"); }
};

class ClickBindingTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Fresh();
    }
    /// A new button and panel, nothing heard yet.
    void Fresh() {
        // Objects from an earlier call stay in the scene; only the pointers move on to the new
        // pair.
        button = Box("Btn", {}, {200, 100})->gameObject()->AddComponent<engine::Button>();
        panel = engine::GameObject::Create("Panel")->AddComponent<Panel>();
        panel->heard = &heard;
        heard.clear();
    }
    engine::Button* button = nullptr;
    Panel* panel = nullptr;
    std::vector<const char*> heard;
};

TEST_F(ClickBindingTest, AClickRunsTheBoundActionOnlyWhileTheTargetExists) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below capture nothing and get the button and
        // panel as arguments.
        void (*bind)(engine::Button*, Panel*);
        std::vector<const char*> expected;
    };
    const Case cases[] = {
        {"an operation", [](engine::Button* b, Panel* p) { engine::BindClick(b, p, &Panel::OnOk); }, {"ok"}},
        {"a callable taking the target",
         [](engine::Button* b, Panel* p) {
             engine::BindClick(b, p, [](Panel& self) {
                 self.heard->push_back("before");
                 self.OnOk();
             });
         },
         {"before", "ok"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        c.bind(button, panel);
        button->Press();
        EXPECT_EQ(heard, c.expected);

        heard.clear();
        e.Destroy(panel->gameObject());
        // Destruction takes effect in a frame, so one must run before the button is pressed again.
        e.StepFrames(1);
        button->Press();
        EXPECT_TRUE(heard.empty()) << "a click after the panel went reached it";
        // The listener outlives its target and stays registered, but does nothing when called.
        EXPECT_EQ(button->onClick.listenerCount(), 1u);
    }
}

TEST_F(ClickBindingTest, ANullButtonIsSkippedAndTheListenerIdRemovesTheBinding) {
    engine::BindClick<Panel>(nullptr, panel, &Panel::OnOk); // no crash, nothing bound

    // Binds straight to the event and returns the listener's id, which is what allows removal
    // while the panel still lives.
    const uint64_t id = engine::ListenWhileAlive(button->onClick, panel, &Panel::OnOk);
    button->Press();
    button->onClick.RemoveListener(id);
    button->Press();
    // One entry for two presses: the second came after the removal.
    EXPECT_EQ(heard, (std::vector<const char*>{"ok"}));
}

} // namespace
