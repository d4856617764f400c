#pragma once
// The consent dialog's text: the texts registered with OnClick are clickable in their colour
// wherever they first occur in the label. Registrations are kept until the label goes.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/HyperlinkText.h"

class PrivacyHyperText : public engine::HyperlinkText {
public:
    using ClickCallback = std::function<void(const std::string&)>;

    struct Entry {
        std::string ClickStr;
        engine::Color Color;
        ClickCallback Callback; // run with the clicked text
    };

    /// OnClick in the label's own text colour.
    void OnClick(const std::string& clickStr, ClickCallback onClick);
    /// Makes the first occurrence of `clickStr` clickable in `color`; nothing for an empty
    /// text or no callback. A text that does not occur in the label is never clickable.
    void OnClick(const std::string& clickStr, engine::Color color, ClickCallback onClick);

    /// Registers each entry's range, in entry order, on every layout of the text.
    void AddListeners() override;
    /// Removes every range and forgets the entries.
    void RemoveListeners() override;

    const std::vector<Entry>& Entries() const { return entries; }
    /// The registered texts, in order (for the automation driver).
    std::vector<std::string> clickTexts() const;

    static void Reflect(engine::TypeBuilder<PrivacyHyperText>& t);

private:
    std::vector<Entry> entries;
};
