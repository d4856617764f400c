/*
 * Opens font faces through SDL_ttf and owns them until process exit. Get looks for an open face
 * first, then for an earlier failure, and opens the file only if it finds neither; callers must
 * not close what they get.
 */
#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

FontCache& FontCache::Instance() {
    static FontCache cache;
    return cache;
}

FontCache::FontCache() {
    m_ready = TTF_WasInit() || TTF_Init() == 0;
    if (!m_ready) Log::EngineF(LogLevel::Error, "render", "SDL_ttf cannot start: {}", TTF_GetError());
}

FontCache::~FontCache() {
    // Runs at process exit; nothing else in the program uses SDL_ttf.
    for (auto& [key, font] : m_fonts)
        TTF_CloseFont(font);
    m_fonts.clear();
    if (m_ready) TTF_Quit();
}

_TTF_Font* FontCache::Get(const Font& font, int pixelSize, FontStyle style) {
    if (!m_ready || font.file.empty()) return nullptr;
    // Clamped before the key is built, so sizes 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 1000);
    Key key{font.file.string(), font.faceIndex, pixelSize, int(style)};
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    // One failure bars later opens of the file at other sizes, styles and faces; faces already
    // open are still returned above.
    if (m_failed.contains(font.file.string())) return nullptr;
    TTF_Font* f = TTF_OpenFontIndex(font.file.string().c_str(), pixelSize, font.faceIndex);
    if (!f) {
        m_failed.insert(font.file.string());
        Log::EngineF(LogLevel::Error, "render", "font {} cannot be opened: {}", font.file.string(),
                     TTF_GetError());
        return nullptr;
    }
    int s = TTF_STYLE_NORMAL;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) s |= TTF_STYLE_BOLD;
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) s |= TTF_STYLE_ITALIC;
    // The style is set on the face itself, hence its place in the key.
    TTF_SetFontStyle(f, s);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    m_fonts.emplace(key, f);
    return f;
}

} // namespace engine
