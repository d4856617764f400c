#pragma once
// Text drawn in the world (layer numbers, floating texts). A line's font size in world units
// is fontSize × characterSize / 10; `anchor` says which point of the text block sits at the
// object's origin. The glyphs are rasterized at the size they appear on screen and again
// only when the text, size, colour or that screen size change.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextAnchor.h"
#include "engine/render/TextRasterizer.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderer {
public:
    std::string text;
    std::shared_ptr<Font> font; // nullptr: the default font
    int fontSize = 0;           // 0: 13
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::White();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    float characterSize = 1;
    float lineSpacing = 1;
    bool richText = true;

    TextMesh();
    ~TextMesh() override;

    void DrawWorld(Painter& painter, const CameraView& view) override;
    /// How many times this component has rasterized its text.
    int rasterizeCount() const { return m_rasterizeCount; }
    void SetText(std::string s) { text = std::move(s); }

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Renderer::Reflect(t);
        t.Field("text", &TextMesh::text);
        t.Field("font", &TextMesh::font);
        t.Field("fontSize", &TextMesh::fontSize);
        t.Field("fontStyle", &TextMesh::fontStyle);
        t.Field("color", &TextMesh::color);
        t.Field("anchor", &TextMesh::anchor);
        t.Field("alignment", &TextMesh::alignment);
        t.Field("characterSize", &TextMesh::characterSize);
        t.Field("lineSpacing", &TextMesh::lineSpacing);
        t.Field("richText", &TextMesh::richText);
        t.Op("SetText", &TextMesh::SetText);
    }

private:
    std::shared_ptr<TextImage> m_image;
    std::string m_text;
    TextStyle m_style;
    int m_rasterizeCount = 0;
};

} // namespace engine

SD_REFLECT_ENUM(engine::TextAlignment, Left, Center, Right)
