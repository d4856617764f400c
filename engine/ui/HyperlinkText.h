#pragma once
// A label with clickable character ranges: each range is drawn in its own colour and a
// click on it runs its callback with the range's text. Ranges are rebuilt whenever the
// label lays out a changed text: the base clears them and calls AddListeners(), where
// derived classes add theirs with AddHyperlink. Ranges can also come from scene data
// (`links`: the first occurrence of each text, raising its onClick).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Events.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Text.h"

namespace engine {

/// A link written in scene data.
struct HyperlinkEntry {
    std::string text;
    Color color{0.2f, 0.4f, 1, 1};
    VoidEvent onClick;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Field("text", &HyperlinkEntry::text);
        t.Field("color", &HyperlinkEntry::color);
        t.Field("onClick", &HyperlinkEntry::onClick);
    }
};

class HyperlinkText : public Text, public IPointerClickHandler {
public:
    using Callback = std::function<void(const std::string&)>;
    struct Hyperlink {
        int start = 0;  // UTF-8 characters into `text`
        int length = 0; // characters
        Color color;
        Callback callback;
    };

    std::vector<HyperlinkEntry> links;
    /// Runs after a range's own callback, with the clicked text.
    Callback onHyperlinkClick;

    /// Makes `length` characters from `startIndex` clickable; a range outside the text is ignored.
    void AddHyperlink(int startIndex, int length, Color color, Callback callback);
    void RemoveAllHyperlinks();
    const std::vector<Hyperlink>& hyperlinks() const { return m_links; }
    /// Character index of the first occurrence of `needle` in `text`; -1 when absent.
    int IndexOfText(std::string_view needle) const;
    /// The text of the range starting at `startIndex`, `length` characters long.
    std::string Substring(int startIndex, int length) const;

    /// Hook run on every layout of a changed text, after the ranges were cleared.
    virtual void AddListeners() {}
    /// Hook run when the label goes; the base removes every range.
    virtual void RemoveListeners() { RemoveAllHyperlinks(); }

    /// Runs the callback of the range under a screen point; false when there is none.
    bool ClickAt(Vector2 screenPoint);
    void OnPointerClick(PointerEventData& eventData) override;
    void OnDestroy() override;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Text::Reflect(t);
        t.Field("links", &HyperlinkText::links);
    }

protected:
    void OnLayout() override;
    void CollectColorRanges(std::vector<TextColorRange>& out) const override;

private:
    std::vector<Hyperlink> m_links;
};

} // namespace engine
