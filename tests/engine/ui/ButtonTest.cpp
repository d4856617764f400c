// Buttons: clicks, interactable, and the tint of each state on the target graphic.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"

namespace {

class ButtonTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        image = Box("Btn", {}, {200, 100}, {1, 1, 1, 1});
        button = image->gameObject()->AddComponent<engine::Button>();
        button->onClick.AddListener([this] { ++clicks; });
        // Parks the pointer off the button so that each test starts from the normal state.
        MoveMouse(kAway);
    }
    static constexpr engine::Vector2 kOn{400, 300}, kAway{-10000, -10000};
    engine::Image* image = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClicksWhenTappedAndNotWhenDraggedOff) {
    Tap(kOn);
    EXPECT_EQ(clicks, 1);
    Press(kOn);
    // Releasing away from the button cancels the click, so the count stays at 1.
    Release(kAway);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NotInteractableButtonsDoNotClick) {
    button->interactable = false;
    Tap(kOn);
    // Calling Press directly obeys interactable just as a tap does, and counts as a click once the
    // button is enabled.
    button->Press();
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    button->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TintsItsTargetGraphicByState) {
    const auto& k = button->colors;
    // SetUp never assigns the target; the button has taken the image on its own object.
    EXPECT_EQ(button->targetGraphic.Get(), image);
    EXPECT_EQ(image->tintColor(), k.normalColor);
    MoveMouse(kOn);
    EXPECT_EQ(button->currentState(), engine::SelectionState::Highlighted);
    EXPECT_EQ(image->tintColor(), k.highlightedColor);
    Press(kOn);
    EXPECT_EQ(button->currentState(), engine::SelectionState::Pressed);
    EXPECT_EQ(image->tintColor(), k.pressedColor);
    Release(kOn);
    EXPECT_EQ(image->tintColor(), k.highlightedColor);
    MoveMouse(kAway);
    EXPECT_EQ(image->tintColor(), k.normalColor);
    button->interactable = false;
    // The flag is a plain field, so a frame is run before the tint is read.
    e.StepFrames(1);
    EXPECT_EQ(image->tintColor(), k.disabledColor);
    // A press on a disabled button must not bring in the pressed tint.
    Press(kOn);
    EXPECT_EQ(image->tintColor(), k.disabledColor);
    Release(kOn);
    // The colour itself stays what the game set.
    EXPECT_EQ(image->color, (engine::Color{1, 1, 1, 1}));
}

TEST_F(ButtonTest, ThePressedTintIsDrawn) {
    button->colors.pressedColor = {0.5f, 0.25f, 1, 1};
    Press(kOn);
    // The image is white, so the drawn pixel equals the tint itself.
    ExpectColor(Frame()->GetPixel(400, 300), {0.5f, 0.25f, 1});
    Release(kOn);
    // Over the button the tint would be the highlighted one; moving off brings back the normal
    // colour.
    MoveMouse(kAway);
    ExpectColor(Frame()->GetPixel(400, 300), {1, 1, 1});
}

TEST_F(ButtonTest, NoTransitionLeavesTheGraphicAlone) {
    button->transition = engine::ButtonTransition::None;
    image->SetTintColor(engine::Color::White());
    Press(kOn);
    EXPECT_EQ(image->tintColor(), engine::Color::White());
    Release(kOn);
    // Switching off the transition affects only the tint, and clicks still arrive.
    EXPECT_EQ(clicks, 1);
}

} // namespace
