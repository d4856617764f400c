/*
 * Keeps a list of clickable texts and turns it into hyperlink ranges when listeners are added.
 * OnClick only stores an entry and marks the layout dirty; AddListeners looks each text up later,
 * so a text may be registered before the label holds it.
 */
#include "shell/PrivacyHyperText.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

void PrivacyHyperText::OnClick(const std::string& clickStr, ClickCallback onClick) {
    OnClick(clickStr, color, std::move(onClick));
}

void PrivacyHyperText::OnClick(const std::string& clickStr, engine::Color linkColor, ClickCallback onClick) {
    if (!onClick || clickStr.empty()) return;
    entries.push_back({clickStr, linkColor, std::move(onClick)});
    // A text laid out already gets the new range on its next layout.
    SetLayoutDirty();
}

void PrivacyHyperText::AddListeners() {
    // The length comes from CharCount and not from ClickStr.size(), because a title such as 《隐私政策》
    // takes more bytes than characters.
    for (const Entry& e : entries)
        AddHyperlink(IndexOfText(e.ClickStr), engine::TextRasterizer::CharCount(e.ClickStr), e.Color,
                     e.Callback);
}

void PrivacyHyperText::RemoveListeners() {
    HyperlinkText::RemoveListeners();
    entries.clear();
}

std::vector<std::string> PrivacyHyperText::clickTexts() const {
    std::vector<std::string> out;
    for (const Entry& e : entries)
        out.push_back(e.ClickStr);
    return out;
}

void PrivacyHyperText::Reflect(engine::TypeBuilder<PrivacyHyperText>& t) {
    HyperlinkText::Reflect(t);
    t.Getter("clickTexts", &PrivacyHyperText::clickTexts);
}
