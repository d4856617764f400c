/*
 * Turns a string and a style into a picture with a box for each placed character. The text is cut
 * to a byte limit, parsed into characters with colour and style, and laid out in lines, with
 * further tries at narrower widths when the last line would hold a lone word. Measure stops at the
 * size; Rasterize goes on to blend cached glyph coverage into a texture. Both use the same layout
 * and line limit. The glyph cache and the counter are shared by all calls without a lock, so calls
 * must not overlap.
 */
#include "engine/render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Counts texts that found a font, including those that end without a picture because they have no
// visible width.
uint64_t g_rasterizeCount = 0;

// One character left after the tags are taken out. `index` can jump: in "<b>A</b>" with rich text
// on, the A has index 3.
struct SourceChar {
    char32_t cp;
    int index; // character index in the source text
    Color color;
    FontStyle style;
};

/// Decodes one UTF-8 character at `i` (advancing it); invalid bytes give U+FFFD.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many continuation bytes follow: 0xE4 >> 4 is 14, so two.
    // A stray continuation byte matches nothing and gives -1.
    int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (n == 0) {
        ++i;
        return b;
    }
    // Only one byte is skipped on bad input, so decoding picks up again at the next byte. A
    // three-byte character cut after two bytes gives two U+FFFD.
    if (n < 0 || i + size_t(n) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload, and each further byte adds six bits: E4 BD A0 goes
    // 0x4, 0x13D, 0x4F60.
    char32_t cp = b & (0x3f >> n);
    for (int k = 1; k <= n; ++k) {
        auto c = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((c >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3f);
    }
    i += size_t(n) + 1;
    return cp;
}

// Reads RRGGBB or RRGGBBAA, without the '#'. "ff8000" gives 255, 128, 0 and the preset alpha of
// 255. `out` is written only on success.
bool ParseHexColor(std::string_view h, Color& out) {
    if (h.size() != 6 && h.size() != 8) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t k = 0; k < h.size() / 2; ++k) {
        unsigned x = 0;
        for (size_t j = 0; j < 2; ++j) {
            char c = h[k * 2 + j];
            x <<= 4;
            if (c >= '0' && c <= '9')
                x |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                x |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                x |= unsigned(c - 'A' + 10);
            else
                return false;
        }
        v[k] = x;
    }
    out = {float(v[0]) / 255.f, float(v[1]) / 255.f, float(v[2]) / 255.f, float(v[3]) / 255.f};
    return true;
}

// Names match exactly, in lower case. `out` stays as it was when the name is not found.
bool NamedColor(std::string_view n, Color& out) {
    static const std::map<std::string_view, Color> names = {
        {"white", {1, 1, 1}},         {"black", {0, 0, 0}},         {"red", {1, 0, 0}},
        {"green", {0, 0.5f, 0}},      {"lime", {0, 1, 0}},          {"blue", {0, 0, 1}},
        {"yellow", {1, 1, 0}},        {"cyan", {0, 1, 1}},          {"magenta", {1, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}}, {"orange", {1, 0.65f, 0}}};
    auto it = names.find(n);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

FontStyle Combine(bool bold, bool italic) {
    return bold && italic ? FontStyle::BoldAndItalic
           : bold         ? FontStyle::Bold
           : italic       ? FontStyle::Italic
                          : FontStyle::Normal;
}

/// The characters to draw with their colour and style; rich-text tags are taken out, but
/// indices keep counting the tags' characters so that ranges refer to the source text.
std::vector<SourceChar> Parse(std::string_view text, const TextStyle& st) {
    std::vector<SourceChar> out;
    // A stack for nested colour tags. The style's own colour at the bottom is not popped, so
    // back() is valid even after a surplus "</color>".
    std::vector<Color> colors{st.color};
    bool baseBold = st.fontStyle == FontStyle::Bold || st.fontStyle == FontStyle::BoldAndItalic;
    bool baseItalic = st.fontStyle == FontStyle::Italic || st.fontStyle == FontStyle::BoldAndItalic;
    // Depths of open tags, kept apart from the base style: "</b>" cannot switch off bold that the
    // style itself asks for.
    int bold = 0, italic = 0;
    size_t i = 0;
    int index = 0;
    while (i < text.size()) {
        if (st.richText && text[i] == '<') {
            size_t close = text.find('>', i);
            // A '<' without a later '>', or with an unknown tag, falls through to the code below
            // and is drawn as an ordinary character.
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                Color c;
                if (tag.starts_with("color=")) {
                    std::string_view v = tag.substr(6);
                    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\''))
                        v = v.substr(1, v.size() - 2);
                    // The tag's alpha multiplies the style's: 0.5 in both gives 0.25. A colour
                    // that cannot be read makes the tag unknown, so it shows up as text.
                    if ((v.starts_with('#') && ParseHexColor(v.substr(1), c)) || NamedColor(v, c))
                        colors.push_back(Color{c.r, c.g, c.b, c.a * st.color.a});
                    else
                        known = false;
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag == "b") {
                    ++bold;
                } else if (tag == "/b") {
                    bold = std::max(0, bold - 1);
                } else if (tag == "i") {
                    ++italic;
                } else if (tag == "/i") {
                    italic = std::max(0, italic - 1);
                } else if (tag.starts_with("size=") || tag == "/size") {
                    // Accepted and ignored: labels keep one size.
                } else {
                    known = false;
                }
                if (known) {
                    // The tag is counted with the same decoder as the text, which keeps `index` in
                    // step with CharCount and ByteOffset.
                    for (size_t k = i; k <= close;) {
                        DecodeUtf8(text, k);
                        ++index;
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        char32_t cp = DecodeUtf8(text, i);
        out.push_back({cp, index++, colors.back(), Combine(baseBold || bold > 0, baseItalic || italic > 0)});
    }
    // Ranges are applied last, so they win over colour tags, and a later range wins over an
    // earlier one. The range's alpha replaces the character's instead of multiplying it.
    for (auto& r : st.ranges)
        for (auto& ch : out)
            if (ch.index >= r.start && ch.index < r.start + r.length) ch.color = r.color;
    return out;
}

// Characters that allow a line break without a space. The ranges take in fullwidth punctuation
// too, so callers also ask NoBreakBefore.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

/// Closing punctuation never starts a line.
bool NoBreakBefore(char32_t c) {
    switch (c) {
    case U'，':
    case U'。':
    case U'、':
    case U'！':
    case U'？':
    case U'：':
    case U'；':
    case U'）':
    case U'》':
    case U'」':
    case U'』':
    case U'】':
    case U'…':
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U':':
    case U';':
    case U')':
        return true;
    default:
        return false;
    }
}

// `coverage` holds width × height bytes, row by row without padding. A character that could not be
// rendered has no pixels but may still have an advance.
struct Glyph {
    int width = 0, height = 0, advance = 0;
    std::vector<uint8_t> coverage;
};

/// Rendered glyphs (white coverage) per face and character, kept for the run.
class GlyphCache {
public:
    // Looks a glyph up by face and character and renders it on the first request. The face is
    // known only by its pointer, so a pointer reused for another face would find the old glyphs.
    // References outlive later insertions, since unordered_map does not move its elements.
    const Glyph& Get(TTF_Font* font, char32_t cp) {
        // A decoded character fits in the low 21 bits. The shift pushes the pointer's top bits
        // out, so the stored pointer is compared as well.
        uint64_t key = (uint64_t(reinterpret_cast<uintptr_t>(font)) << 21) ^ uint64_t(cp);
        auto it = m_glyphs.find(key);
        if (it != m_glyphs.end() && it->second.first == font) return it->second.second;
        Glyph g;
        int minx, maxx, miny, maxy, adv = 0;
        if (TTF_GlyphMetrics32(font, Uint32(cp), &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = adv;
        // Rendered in white because only alpha is kept; one cached glyph then serves every text
        // colour.
        if (SDL_Surface* s = TTF_RenderGlyph32_Blended(font, Uint32(cp), SDL_Color{255, 255, 255, 255})) {
            SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (conv) {
                g.width = conv->w;
                g.height = conv->h;
                g.coverage.resize(size_t(conv->w) * size_t(conv->h));
                SDL_LockSurface(conv);
                for (int y = 0; y < conv->h; ++y) {
                    // Rows are `pitch` bytes apart, which may be more than four times the width.
                    auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(conv->pixels) +
                                                                  y * conv->pitch);
                    for (int x = 0; x < conv->w; ++x)
                        g.coverage[size_t(y) * size_t(conv->w) + size_t(x)] = uint8_t(row[x] >> 24);
                }
                SDL_UnlockSurface(conv);
                SDL_FreeSurface(conv);
            }
        }
        auto& slot = m_glyphs[key];
        // A failed render is stored too, as an empty glyph, and is not tried again.
        slot = {font, std::move(g)};
        return slot.second;
    }

private:
    std::unordered_map<uint64_t, std::pair<TTF_Font*, Glyph>> m_glyphs;
};

GlyphCache& Glyphs() {
    static GlyphCache cache;
    return cache;
}

// `x` counts from the line's start, before alignment. `advance` includes the kerning towards the
// next glyph on the line.
struct Placed {
    size_t ch; // into the parsed characters
    float x;
    float advance;
};

// `width` leaves out spaces at the end of the line.
struct Line {
    std::vector<Placed> glyphs;
    float width = 0;
    bool wrapped = false; // begun by wrapping, not by a line break
};

// `chars` and `fonts` run in parallel, and Placed::ch indexes both. The faces are borrowed from
// FontCache. Without a font `ok` stays false and the rest stays empty.
struct Layout {
    std::vector<SourceChar> chars;
    std::vector<Line> lines;
    std::vector<TTF_Font*> fonts; // per character
    float blockWidth = 0;
    float lineHeight = 0;
    int fontHeight = 0;
    bool ok = false;
    bool brokeWord = false; // a word was cut because nothing else fitted
};

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// A label never needs more than a few thousand characters; a megabyte of text would lay out
// for seconds and ask for a picture of gigabytes. Longer text is cut, once logged per text.
std::string_view Bounded(std::string_view text) {
    if (text.size() <= TextRasterizer::kMaxTextBytes) return text;
    size_t cut = TextRasterizer::kMaxTextBytes;
    // Bytes of the form 10xxxxxx continue a character. If the limit falls on the third byte of
    // one, the cut moves back two bytes and drops that character whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // whole characters
    Log::EngineF(LogLevel::Warning, "text", "a text of {} bytes is cut to its first {}", text.size(), cut);
    return text.substr(0, cut);
}

/// The font's adjustment (pixels, usually negative: "AV", "To") between the last glyph of
/// `line` and character `k`; 0 at a line's start and between two faces.
float PairKerning(const Layout& L, const Line& line, size_t k) {
    if (line.glyphs.empty()) return 0;
    size_t prev = line.glyphs.back().ch;
    if (L.fonts[prev] != L.fonts[k]) return 0;
    return float(TTF_GetFontKerningSizeGlyphs32(L.fonts[k], Uint32(L.chars[prev].cp), Uint32(L.chars[k].cp)));
}

// Places characters from left to right and remembers the latest spot where a break is allowed.
// When a visible character does not fit, everything after that spot moves to a new line; without
// such a spot the word is cut right there. Parsing is repeated on each call, so DoLayout's trials
// each start afresh.
Layout LayoutAt(std::string_view text, const TextStyle& st) {
    Layout L;
    std::shared_ptr<Font> font = st.font ? st.font : Font::Default();
    if (!font) return L;
    TTF_Font* base = FontCache::Instance().Get(*font, st.pixelSize, st.fontStyle);
    if (!base) return L;
    L.ok = true;
    L.fontHeight = TTF_FontHeight(base);
    // Negative spacing counts as 0: the lines then lie on top of each other.
    L.lineHeight = float(TTF_FontLineSkip(base)) * std::max(0.f, st.lineSpacing);
    L.chars = Parse(text, st);
    // Characters start with the base face. A tagged style whose face cannot be had keeps it.
    L.fonts.resize(L.chars.size(), base);
    for (size_t k = 0; k < L.chars.size(); ++k)
        if (L.chars[k].style != st.fontStyle)
            if (TTF_Font* f = FontCache::Instance().Get(*font, st.pixelSize, L.chars[k].style))
                L.fonts[k] = f;

    const bool wrap = st.wrapWidth > 0;
    // Even empty text has one line, so it measures as one font height.
    L.lines.emplace_back();
    int lastBreak = -1; // break allowed after glyph #lastBreak of the current line
    float pen = 0;
    for (size_t k = 0; k < L.chars.size(); ++k) {
        char32_t cp = L.chars[k].cp;
        // Dropped without a glyph, which makes "\r\n" a single break.
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            L.lines.emplace_back();
            lastBreak = -1;
            pen = 0;
            continue;
        }
        const Glyph& g = Glyphs().Get(L.fonts[k], cp);
        float adv = float(g.advance);
        Line* line = &L.lines.back();
        // Set before the width test, so that this very character can move down, for example the
        // first CJK character after a Latin word.
        if (IsCjk(cp) && !line->glyphs.empty() && !NoBreakBefore(cp))
            lastBreak = int(line->glyphs.size()) - 1;
        // Spaces may hang over the edge without wrapping. An empty line takes its first character
        // however wide it is. The 0.01 absorbs rounding in the sums.
        if (wrap && !IsSpace(cp) && pen + PairKerning(L, *line, k) + adv > st.wrapWidth + 0.01f &&
            !line->glyphs.empty()) {
            Line next;
            if (lastBreak < 0) L.brokeWord = true;
            if (lastBreak >= 0 && lastBreak + 1 < int(line->glyphs.size()) + 1) {
                // With 10-pixel glyphs, "a bcd" overflowing at "e" moves b, c and d, which stood
                // at 20, 30 and 40. Shifted by 20 they start at 0, and "e" goes to 30.
                next.glyphs.assign(line->glyphs.begin() + lastBreak + 1, line->glyphs.end());
                line->glyphs.resize(size_t(lastBreak + 1));
            }
            // Spaces at the break go away.
            while (!line->glyphs.empty() && IsSpace(L.chars[line->glyphs.back().ch].cp))
                line->glyphs.pop_back();
            while (!next.glyphs.empty() && IsSpace(L.chars[next.glyphs.front().ch].cp))
                next.glyphs.erase(next.glyphs.begin());
            float shift = next.glyphs.empty() ? 0 : next.glyphs.front().x;
            for (auto& p : next.glyphs)
                p.x -= shift;
            pen = next.glyphs.empty() ? 0 : next.glyphs.back().x + next.glyphs.back().advance;
            next.wrapped = true;
            L.lines.push_back(std::move(next));
            // push_back may have moved the lines in memory, so the old pointer can no longer be
            // used.
            line = &L.lines.back();
            // The moved glyphs all came after the latest break, so the new line has none yet.
            lastBreak = -1;
        }
        // The pair adjustment is kept in the earlier glyph's advance, so that line widths and
        // glyph boxes include it.
        if (float kern = PairKerning(L, *line, k); kern != 0) {
            line->glyphs.back().advance += kern;
            pen += kern;
        }
        line->glyphs.push_back({k, pen, adv});
        pen += adv;
        // A CJK character allows a break after it unless the next one may not start a line: "好。"
        // stays together.
        if (IsSpace(cp) || (IsCjk(cp) && k + 1 < L.chars.size() && !NoBreakBefore(L.chars[k + 1].cp)))
            lastBreak = int(line->glyphs.size()) - 1;
    }
    for (auto& l : L.lines) {
        float w = 0;
        // Spaces between words still count through the `x` of the glyph after them. At 10 pixels
        // each, "ab " is 20 wide.
        for (auto& g : l.glyphs)
            if (!IsSpace(L.chars[g.ch].cp)) w = std::max(w, g.x + g.advance);
        l.width = w;
        L.blockWidth = std::max(L.blockWidth, w);
    }
    return L;
}

/// The last line holds one word (or one or two CJK characters) that wrapping pushed there.
bool EndsInOrphan(const Layout& L) {
    // A short last line that follows an explicit line break is left as it is.
    if (L.lines.size() < 2 || !L.lines.back().wrapped) return false;
    int cjk = 0, visible = 0;
    for (const Placed& g : L.lines.back().glyphs) {
        char32_t cp = L.chars[g.ch].cp;
        if (IsSpace(cp)) return false; // two words
        ++visible;
        if (IsCjk(cp)) ++cjk;
    }
    return visible > 0 && (cjk == 0 || cjk <= 2);
}

/// Wrapped text whose last line would hold a lone word is wrapped at the narrowest width that
/// keeps the same number of lines, so the lines come out about equally long.
Layout DoLayout(std::string_view text, const TextStyle& st) {
    text = Bounded(text);
    Layout L = LayoutAt(text, st);
    if (!L.ok || st.wrapWidth <= 0 || !EndsInOrphan(L)) return L;
    const size_t count = L.lines.size();
    TextStyle narrower = st;
    float lo = st.wrapWidth * 0.5f, hi = st.wrapWidth; // hi always keeps the count
    Layout best;
    // From 400 pixels the first trial is 300, and the span of 200 drops below one pixel after
    // eight trials. Each trial is a full layout, so a text costs at most thirteen.
    for (int i = 0; i < 12 && hi - lo > 1.f; ++i) {
        narrower.wrapWidth = 0.5f * (lo + hi);
        Layout trial = LayoutAt(text, narrower);
        // A trial must not cut a word that the first layout kept whole, even if the line count
        // matches.
        if (trial.lines.size() == count && (L.brokeWord || !trial.brokeWord)) {
            hi = narrower.wrapWidth;
            best = std::move(trial);
        } else {
            lo = narrower.wrapWidth;
        }
    }
    // `best` stays empty when no narrower width was accepted.
    return best.ok ? best : L;
}

// How many lines fit into maxHeight, where 0 or less means no limit. The first line is kept even
// if it is too tall.
int KeptLines(const Layout& L, const TextStyle& st) {
    int n = int(L.lines.size());
    if (st.maxHeight > 0) {
        int fit = 0;
        // The last line needs only the font's height, not the full spacing. With font height 20,
        // spacing 24 and a limit of 70, three lines need 68 and fit; a fourth would need 92.
        while (fit < n && float(fit) * L.lineHeight + float(L.fontHeight) <= st.maxHeight + 0.5f)
            ++fit;
        n = std::max(1, fit);
    }
    return n;
}

// Counts spacing only between lines, which matches the test in KeptLines.
float BlockHeight(const Layout& L, int lines) {
    return lines <= 0 ? 0 : float(L.fontHeight) + float(lines - 1) * L.lineHeight;
}

} // namespace

// Counts tags as well, and one for each invalid byte, so the result matches the indices in
// TextStyle::ranges and in the glyph boxes.
int TextRasterizer::CharCount(std::string_view s) {
    int n = 0;
    for (size_t i = 0; i < s.size();) {
        DecodeUtf8(s, i);
        ++n;
    }
    return n;
}

// Finds where a character starts: in "a你b" index 2 is at byte 4. An index past the end gives the
// text's size, a negative one 0.
size_t TextRasterizer::ByteOffset(std::string_view s, int charIndex) {
    size_t i = 0;
    for (int n = 0; n < charIndex && i < s.size(); ++n)
        DecodeUtf8(s, i);
    return i;
}

uint64_t TextRasterizer::rasterizeCount() {
    return g_rasterizeCount;
}

// Builds no picture and leaves the counter alone, though it does fill the glyph cache. The height
// is not rounded up here, unlike in Rasterize. Without a font the result is zero.
Vector2 TextRasterizer::Measure(std::string_view text, const TextStyle& style) {
    Layout L = DoLayout(text, style);
    if (!L.ok) return {};
    int lines = KeptLines(L, style);
    return {std::ceil(L.blockWidth), BlockHeight(L, lines)};
}

// Lays the text out, sizes the picture, then records boxes and blends glyphs line by line. The
// result is not null, but its texture is when there is no font or nothing visible; callers must
// check for that.
std::shared_ptr<TextImage> TextRasterizer::Rasterize(std::string_view text, const TextStyle& style) {
    auto img = std::make_shared<TextImage>();
    Layout L = DoLayout(text, style);
    if (!L.ok) return img;
    ++g_rasterizeCount;
    int lines = KeptLines(L, style);
    img->lineCount = lines;
    img->lineHeight = L.lineHeight;
    img->width = int(std::ceil(L.blockWidth));
    img->height = int(std::ceil(BlockHeight(L, lines)));
    // Italic and wide glyphs may reach past their advance; the picture is padded for them.
    int pictureWidth = img->width;
    for (int li = 0; li < lines; ++li)
        for (auto& p : L.lines[size_t(li)].glyphs) {
            float lineX = (L.blockWidth - L.lines[size_t(li)].width) * AnchorX(style.alignment);
            const Glyph& g = Glyphs().Get(L.fonts[p.ch], L.chars[p.ch].cp);
            pictureWidth = std::max(pictureWidth, int(std::ceil(lineX + p.x)) + g.width);
        }
    // Text of only spaces or line breaks ends here, with its line count and height filled in.
    if (img->width <= 0 || img->height <= 0) {
        img->width = std::max(0, img->width);
        return img;
    }
    if (!Texture2D::SizeAllowed(pictureWidth, img->height)) {
        int w = std::min(pictureWidth, Texture2D::kMaxSide);
        // The width is limited first, then the height to what the pixel limit leaves at that
        // width. Glyph parts beyond the cut are skipped by the range checks in the blending loop.
        int h = std::min({img->height, Texture2D::kMaxSide, int(Texture2D::kMaxPixels / size_t(w))});
        Log::EngineF(LogLevel::Warning, "text", "a text picture of {}x{} is cut to {}x{}", pictureWidth,
                     img->height, w, h);
        pictureWidth = w;
        img->width = std::min(img->width, w);
        img->height = h;
    }
    auto tex = std::make_shared<Texture2D>(pictureWidth, img->height);
    auto& px = tex->mutablePixels();
    for (int li = 0; li < lines; ++li) {
        const Line& line = L.lines[size_t(li)];
        float top = float(li) * L.lineHeight;
        // The anchor's 0, 0.5 or 1 shares out the space left: a line of 60 in a block of 100
        // starts at 20 when centred.
        float lineX = (L.blockWidth - line.width) * AnchorX(style.alignment);
        for (auto& p : line.glyphs) {
            const SourceChar& ch = L.chars[p.ch];
            // Recorded before spaces are skipped, so they have boxes too. Boxes keep fractions and
            // run down from the picture's top; the pixels below are rounded to whole positions.
            img->glyphs.push_back(
                {ch.index, Rect{lineX + p.x, top, p.advance, std::max(L.lineHeight, float(L.fontHeight))}});
            if (IsSpace(ch.cp)) continue;
            const Glyph& g = Glyphs().Get(L.fonts[p.ch], ch.cp);
            int ox = int(std::lround(lineX + p.x)), oy = int(std::lround(top));
            uint32_t rgb = Texture2D::Pack(Color{ch.color.r, ch.color.g, ch.color.b, 1}) & 0x00ffffffu;
            float ca = std::clamp(ch.color.a, 0.f, 1.f);
            for (int y = 0; y < g.height; ++y) {
                int ty = oy + y;
                if (ty < 0 || ty >= img->height) continue;
                for (int x = 0; x < g.width; ++x) {
                    int tx = ox + x;
                    if (tx < 0 || tx >= pictureWidth) continue;
                    float a = float(g.coverage[size_t(y) * size_t(g.width) + size_t(x)]) / 255.f * ca;
                    // Besides saving work, this keeps `oa` above zero for the division below.
                    if (a <= 0) continue;
                    uint32_t& d = px[size_t(ty) * size_t(pictureWidth) + size_t(tx)];
                    float da = float(d >> 24) / 255.f;
                    // Nothing lies underneath yet, so the colour is written as it is, without a
                    // round trip through the blend.
                    if (da <= 0) {
                        d = uint32_t(a * 255.f + 0.5f) << 24 | rgb;
                        continue;
                    }
                    // Straight-alpha "over" where neighbouring glyphs overlap.
                    float oa = a + da * (1 - a);
                    Color s = Texture2D::Unpack(rgb | 0xff000000u), o = Texture2D::Unpack(d);
                    Color m{(s.r * a + o.r * da * (1 - a)) / oa, (s.g * a + o.g * da * (1 - a)) / oa,
                            (s.b * a + o.b * da * (1 - a)) / oa, oa};
                    d = Texture2D::Pack(m);
                }
            }
        }
    }
    tex->Apply();
    img->texture = std::move(tex);
    return img;
}

} // namespace engine
