/*
 * Keeps a list of clickable character ranges over a label and maps clicks to callbacks. A layout
 * rebuilds the list, colour collection reads it for drawing, and ClickAt searches it for the
 * character under the pointer. Positions are UTF-8 characters, converted to bytes only to search
 * or cut the string.
 */
#include "engine/ui/HyperlinkText.h"

namespace engine {

void HyperlinkText::AddHyperlink(int startIndex, int length, Color color, Callback callback) {
    if (startIndex < 0 || length <= 0 || startIndex + length > TextRasterizer::CharCount(text)) return;
    m_links.push_back({startIndex, length, color, std::move(callback)});
}

void HyperlinkText::RemoveAllHyperlinks() {
    m_links.clear();
}

int HyperlinkText::IndexOfText(std::string_view needle) const {
    if (needle.empty()) return -1;
    size_t pos = text.find(needle);
    if (pos == std::string::npos) return -1;
    // find returns a byte offset, so the characters before it are counted: in "é link" the word
    // starts at byte 3 but character 2.
    return TextRasterizer::CharCount(std::string_view(text).substr(0, pos));
}

std::string HyperlinkText::Substring(int startIndex, int length) const {
    size_t a = TextRasterizer::ByteOffset(text, startIndex);
    size_t b = TextRasterizer::ByteOffset(text, startIndex + length);
    return text.substr(a, b - a);
}

void HyperlinkText::OnLayout() {
    // Ranges from scene data are added before those of AddListeners, so they win where two
    // overlap, as ClickAt takes the first match.
    m_links.clear();
    for (size_t i = 0; i < links.size(); ++i) {
        int at = IndexOfText(links[i].text);
        if (at < 0) continue;
        // Captures the index and checks it again on click, because links is public and may have
        // shrunk since the layout.
        AddHyperlink(at, TextRasterizer::CharCount(links[i].text), links[i].color,
                     [this, i](const std::string&) {
                         if (i < links.size()) links[i].onClick.Invoke();
                     });
    }
    AddListeners();
}

void HyperlinkText::CollectColorRanges(std::vector<TextColorRange>& out) const {
    for (auto& l : m_links)
        out.push_back({l.start, l.length, l.color});
}

bool HyperlinkText::ClickAt(Vector2 screenPoint) {
    int index = CharIndexAt(screenPoint);
    if (index < 0) return false;
    for (auto& l : m_links) {
        // The end is exclusive: start 5 with length 4 covers characters 5 to 8.
        if (index < l.start || index >= l.start + l.length) continue;
        std::string clicked = Substring(l.start, l.length);
        // Copies: a callback may change the text and with it the ranges.
        Callback cb = l.callback, any = onHyperlinkClick;
        if (cb) cb(clicked);
        if (any) any(clicked);
        return true;
    }
    return false;
}

void HyperlinkText::OnPointerClick(PointerEventData& eventData) {
    if (isActiveAndEnabled()) ClickAt(eventData.position);
}

void HyperlinkText::OnDestroy() {
    RemoveListeners();
}

} // namespace engine
