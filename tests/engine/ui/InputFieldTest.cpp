/*
 * Drives a text field the way a player does: a tap gives it the focus, ReceiveText hands it typed
 * characters, and keys edit or end the entry. ReceiveText names no field, so the text goes to the
 * one that holds the focus and is lost when none does. The field keeps the text and copies it to a
 * label, with a caret while focused, and a hint shows while it is empty.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/ui/InputField.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

class InputFieldTest : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        engine::GameObject* go = Centred("Field", {0, 100}, {300, 60});
        go->AddComponent<engine::Image>();
        field = go->AddComponent<engine::InputField>();
        label = Centred("Text", {0, 0}, {280, 50}, go->transform())->AddComponent<engine::Text>();
        // The label and hint lie over the field; they must not catch the tap meant for it.
        label->raycastTarget = false;
        hint = Centred("Hint", {0, 0}, {280, 50}, go->transform())->AddComponent<engine::Text>();
        hint->raycastTarget = false;
        hint->text = "code";
        field->textComponent = label;
        field->placeholder = hint;
        Box("Elsewhere", {0, -150}, {200, 60});
        e.StepFrames(1);
    }
    // The key is down for one frame and up for the next, so calling this twice with the same key
    // counts as two presses.
    void Key(engine::KeyCode k) {
        e.input().SetKey(k, true);
        e.StepFrames(1);
        e.input().SetKey(k, false);
        e.StepFrames(1);
    }
    // Canvas centre is (400, 300).
    const engine::Vector2 onField{400, 400};
    const engine::Vector2 offField{400, 150};
    engine::InputField* field = nullptr;
    engine::Text* label = nullptr;
    engine::Text* hint = nullptr;
};

TEST_F(InputFieldTest, TakesTypedTextOnlyWhileFocusedByAClick) {
    engine::InputField::ReceiveText("lost");
    e.StepFrames(1);
    EXPECT_EQ(field->text, "");
    EXPECT_TRUE(hint->enabled());

    Tap(onField);
    ASSERT_TRUE(field->isFocused());
    engine::InputField::ReceiveText("GIFT");
    engine::InputField::ReceiveText("码");
    e.StepFrames(1);
    EXPECT_EQ(field->text, "GIFT码");
    // The caret is part of the label only and never of the field's text.
    EXPECT_EQ(label->text, "GIFT码|");
    EXPECT_FALSE(hint->enabled());

    Key(engine::KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(label->text, "GIFT码");
    engine::InputField::ReceiveText("x");
    EXPECT_EQ(field->text, "GIFT码");
}

TEST_F(InputFieldTest, BackspaceRemovesWholeCharacters) {
    Tap(onField);
    engine::InputField::ReceiveText("a宝");
    // The Chinese character takes three bytes in UTF-8 and must go in one press.
    Key(engine::KeyCode::Backspace);
    EXPECT_EQ(field->text, "a");
    Key(engine::KeyCode::Backspace);
    // One press more than there are characters: the empty text stays empty.
    Key(engine::KeyCode::Backspace);
    EXPECT_EQ(field->text, "");
}

TEST_F(InputFieldTest, DropsControlCharactersAndKeepsToTheLimitInCharacters) {
    field->characterLimit = 4;
    Tap(onField);
    engine::InputField::ReceiveText("a\nb\tc\x7f");
    EXPECT_EQ(field->text, "abc");
    engine::InputField::ReceiveText("礼包码");
    // Three characters are in, so one of the new three fits. A limit in bytes would have no room
    // for it.
    EXPECT_EQ(field->text, "abc礼");
    field->SetText("<color=#ff0000>x</color>");
    // SetText obeys the limit too, and markup counts as ordinary characters.
    EXPECT_EQ(field->text, "<col");
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEntryAndOneFieldHoldsTheFocus) {
    Tap(onField);
    ASSERT_TRUE(field->isFocused());
    Tap(offField);
    EXPECT_FALSE(field->isFocused());

    engine::GameObject* other = Centred("Other", {0, 0}, {100, 40});
    auto* second = other->AddComponent<engine::InputField>();
    field->ActivateInputField();
    second->ActivateInputField();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(engine::InputField::focused(), second);

    // Deactivating the focused field must release the focus, or later text would go to a hidden
    // field.
    other->SetActive(false);
    EXPECT_EQ(engine::InputField::focused(), nullptr);
}

TEST_F(InputFieldTest, AnIdleFieldDoesNotTouchItsLabel) {
    field->SetText("KEEP");
    // These frames let the new text reach the label; after that the field must leave the label
    // alone until it changes again.
    e.StepFrames(2);
    label->text = "changed by someone";
    e.StepFrames(3);
    EXPECT_EQ(label->text, "changed by someone");
}

} // namespace
