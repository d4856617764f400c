#pragma once
// An interface label: UTF-8 text in a font and size, aligned at one of nine anchors inside
// its rectangle, wrapped at the rectangle's width (or overflowing it), with line breaks,
// line spacing and rich-text colour tags (<color=#rrggbb>…</color>). The text is rasterized
// at draw time only when the text, font, size, style, colour, alignment, rectangle width or
// canvas scale changed since the last time; alpha changes never re-rasterize.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font; // nullptr: the default (CJK-capable) font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool supportRichText = true;

    Text();
    ~Text() override;

    void SetText(std::string s) { text = std::move(s); }
    const std::string& GetText() const { return text; }

    /// Size (canvas units) the text needs without wrapping / at the current width.
    float preferredWidth() const;
    float preferredHeight() const;
    /// How many times this label has rasterized its text.
    int rasterizeCount() const { return m_rasterizeCount; }
    /// Character (UTF-8 index into `text`) under a screen point; -1 when none.
    int CharIndexAt(Vector2 screenPoint);

    void DrawGraphic(Painter& painter) override;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Graphic::Reflect(t);
        t.Field("text", &Text::text);
        t.Field("font", &Text::font);
        t.Field("fontSize", &Text::fontSize);
        t.Field("fontStyle", &Text::fontStyle);
        t.Field("alignment", &Text::alignment);
        t.Field("horizontalOverflow", &Text::horizontalOverflow);
        t.Field("verticalOverflow", &Text::verticalOverflow);
        t.Field("lineSpacing", &Text::lineSpacing);
        t.Field("supportRichText", &Text::supportRichText);
        t.Getter("rasterizeCount", &Text::rasterizeCount);
        t.Op("SetText", &Text::SetText);
    }

protected:
    /// Runs before a new rasterization of a changed text (hyperlink ranges are rebuilt here).
    virtual void OnLayout() {}
    /// Extra colour ranges drawn over the text.
    virtual void CollectColorRanges(std::vector<TextColorRange>& out) const { (void)out; }
    /// Rasterizes when something changed; the picture is current afterwards.
    const TextImage* EnsureImage();
    /// Makes the next draw lay the text out again (and run OnLayout) even if nothing changed.
    void SetLayoutDirty() { m_hasRaster = false; }

private:
    TextStyle CurrentStyle() const;
    /// Bottom-left of the text block in rectangle-local canvas units.
    Vector2 BlockOrigin(const TextImage& img, float scale) const;

    std::shared_ptr<TextImage> m_image;
    std::string m_rasterText;
    TextStyle m_layoutStyle; // without colour ranges
    TextStyle m_rasterStyle;
    bool m_hasRaster = false;
    int m_rasterizeCount = 0;
};

} // namespace engine

SD_REFLECT_ENUM(engine::HorizontalWrapMode, Wrap, Overflow)
SD_REFLECT_ENUM(engine::VerticalWrapMode, Truncate, Overflow)
