#pragma once
// A single-line text entry. A click focuses it; while focused, typed text (the window's text
// input events, through ReceiveText) is appended, Backspace removes the last character,
// Return or a press elsewhere ends the entry. The label shows the text with a caret while
// focused, the placeholder while the text is empty. Scripts set `text` or call SetText.
// At most one field is focused at a time; control characters are never taken.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/IPointerClickHandler.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Behaviour, public IPointerClickHandler {
public:
    std::string text;
    /// The label that shows `text` (rich text is best switched off on it).
    Ref<Text> textComponent;
    /// Shown while `text` is empty; may be unset.
    Ref<Graphic> placeholder;
    /// Most characters (UTF-8 code points) taken; 0: no limit.
    int characterLimit = 0;

    bool isFocused() const;
    /// Focuses this field (and unfocuses any other).
    void ActivateInputField();
    void DeactivateInputField();
    /// Replaces the text (cut to characterLimit, control characters dropped).
    void SetText(std::string value);

    /// Typed text for the focused field, if any (the window calls this for each text event).
    static void ReceiveText(std::string_view utf8);
    /// The focused field, or nullptr.
    static InputField* focused();

    void OnPointerClick(PointerEventData& eventData) override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Behaviour::Reflect(t);
        t.Field("text", &InputField::text);
        t.Field("textComponent", &InputField::textComponent);
        t.Field("placeholder", &InputField::placeholder);
        t.Field("characterLimit", &InputField::characterLimit);
        t.Getter("isFocused", &InputField::isFocused);
        t.Op("SetText", &InputField::SetText);
        t.Op("ActivateInputField", &InputField::ActivateInputField);
        t.Op("DeactivateInputField", &InputField::DeactivateInputField);
    }

private:
    void Append(std::string_view utf8);
    void RemoveLastCharacter();
    void Refresh();

    std::string m_shown; // what the label was last given
    bool m_shownCaret = false;
    bool m_shownOnce = false;
};

} // namespace engine
