#pragma once
// Turns a text into a picture: UTF-8, line breaks, wrapping at a width (between words, and
// between any two CJK characters), alignment of each line, line spacing, and rich-text tags
// <color=#rrggbb[aa]>…</color>, <b>…</b>, <i>…</i>. Fonts are kept open per (file, size).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/TextAnchor.h"

namespace engine {

class Texture2D;

/// A run of characters (indices count UTF-8 characters of the source text, tags included)
/// drawn in its own colour.
struct TextColorRange {
    int start = 0;
    int length = 0;
    Color color;
    bool operator==(const TextColorRange&) const = default;
};

struct TextStyle {
    std::shared_ptr<Font> font; // nullptr: Font::Default()
    int pixelSize = 14;         // font size in target pixels
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::White();                 // alpha is left to the drawing
    TextAnchor alignment = TextAnchor::UpperLeft; // only the horizontal part aligns lines
    float wrapWidth = 0;                          // pixels; 0 or less: lines are never wrapped
    float maxHeight = 0; // pixels; lines below it are dropped (one always stays); 0: no limit
    float lineSpacing = 1;
    bool richText = true;
    std::vector<TextColorRange> ranges;
    bool operator==(const TextStyle&) const = default;
};

/// Where one character landed, in picture pixels (origin top-left).
struct GlyphBox {
    int charIndex = 0; // in the source text, counting UTF-8 characters
    Rect box;
};

struct TextImage {
    std::shared_ptr<Texture2D> texture; // nullptr for an empty text
    int width = 0, height = 0;          // the text block in pixels
    float lineHeight = 0;               // pixels from one baseline to the next
    int lineCount = 0;
    std::vector<GlyphBox> glyphs;
};

class TextRasterizer {
public:
    /// Longest text laid out; the rest is cut (whole characters) with a logged line.
    static constexpr size_t kMaxTextBytes = 64 * 1024;
    /// Lays out and draws `text`. Never null; an empty or unprintable text gives an empty image.
    static std::shared_ptr<TextImage> Rasterize(std::string_view text, const TextStyle& style);
    /// Block size (pixels) the text would take, without drawing it.
    static Vector2 Measure(std::string_view text, const TextStyle& style);
    /// Rasterizations since the start of the run (to check that unchanged texts are not redrawn).
    static uint64_t rasterizeCount();

    /// Number of UTF-8 characters in `s`.
    static int CharCount(std::string_view s);
    /// Byte offset of the character `charIndex` (s.size() past the end).
    static size_t ByteOffset(std::string_view s, int charIndex);
};

} // namespace engine
