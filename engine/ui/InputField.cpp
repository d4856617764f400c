/*
 * Edits the text of the one focused field and mirrors it to a label and a placeholder. Clicks set
 * the shared focus slot, typed text reaches its holder through ReceiveText, and Update handles the
 * keys and presses that edit or end the entry. These changes finish in Refresh, which writes to
 * the label only when the text or the caret differs from what it last showed.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// One slot for all fields is what keeps focus single. Activating another field overwrites it, and
// the previous holder drops its caret at its next Refresh.
Ref<InputField>& FocusSlot() {
    static Ref<InputField> focused;
    return focused;
}

bool IsLeadByte(unsigned char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character.
    return (c & 0xC0) != 0x80;
}

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        n += IsLeadByte(c);
    return n;
}

// The text without control characters, cut after `limit` code points (0: no cut).
std::string Clean(std::string_view s, size_t limit, size_t already) {
    std::string out;
    size_t count = already;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) continue;
        if (IsLeadByte(c)) {
            // Checked only at the start of a character, so a cut never splits one. With limit 5
            // and 4 already present, "ab" yields "a".
            if (limit && count >= limit) break;
            ++count;
        }
        out += char(c);
    }
    return out;
}

} // namespace

InputField* InputField::focused() {
    return FocusSlot().Get();
}

bool InputField::isFocused() const {
    return FocusSlot().Get() == this;
}

void InputField::ActivateInputField() {
    FocusSlot() = this;
    Refresh();
}

void InputField::DeactivateInputField() {
    // Disabling a field that lacks focus must not take it from another.
    if (isFocused()) FocusSlot().Reset();
    Refresh();
}

void InputField::SetText(std::string value) {
    // A negative limit counts as none, and nothing is already present because the old text is
    // replaced.
    text = Clean(value, size_t(characterLimit > 0 ? characterLimit : 0), 0);
    Refresh();
}

void InputField::ReceiveText(std::string_view utf8) {
    if (InputField* field = focused(); field && field->isActiveAndEnabled()) field->Append(utf8);
}

void InputField::Append(std::string_view utf8) {
    text += Clean(utf8, size_t(characterLimit > 0 ? characterLimit : 0), CodePoints(text));
    Refresh();
}

void InputField::RemoveLastCharacter() {
    // Pops bytes until a lead byte has gone, so a two-byte character disappears as a whole.
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if (IsLeadByte(c)) break;
    }
    Refresh();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    ActivateInputField();
}

void InputField::Update() {
    if (!isFocused()) return;
    if (Input::GetKeyDown(KeyCode::Backspace)) RemoveLastCharacter();
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape)) {
        DeactivateInputField();
        return;
    }
    // A press anywhere but on the field ends the entry.
    bool pressed = Input::GetMouseButtonDown(0);
    Vector2 where = Input::mousePosition();
    for (int i = 0; i < Input::touchCount() && !pressed; ++i)
        if (Touch t = Input::GetTouch(i); t.phase == TouchPhase::Began) {
            pressed = true;
            where = t.position;
        }
    if (!pressed) return;
    EventSystem* events = EventSystem::current();
    GameObject* hit = events ? events->RaycastTopmost(where) : nullptr;
    // A hit on a descendant, such as the label, keeps the entry going; no hit or no event system
    // ends it.
    if (!hit || !hit->transform()->IsChildOf(transform())) DeactivateInputField();
}

void InputField::LateUpdate() {
    // Catches scripts that write the text directly and a focus lost to another field.
    Refresh();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::Refresh() {
    const bool caret = isFocused();
    if (Graphic* ph = placeholder.Get()) {
        const bool show = text.empty() && !caret;
        if (ph->enabled() != show) ph->SetEnabled(show);
    }
    Text* label = textComponent.Get();
    if (!label) return;
    // Only a changed text reaches the label, so an idle field never re-renders it.
    if (m_shownOnce && m_shown == text && m_shownCaret == caret) return;
    // Without this flag, an empty unfocused field would match the initial values and never clear
    // the label's own starting text.
    m_shownOnce = true;
    m_shown = text;
    m_shownCaret = caret;
    // The caret exists only in the label, never in the field's text.
    label->text = caret ? text + "|" : text;
}

} // namespace engine
