#pragma once
// Open font faces by (file, face, pixel size, style); SDL_ttf is started on first use.
// Internal to the render module.
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/render/Font.h"
#include "engine/render/TextAnchor.h"

struct _TTF_Font;

namespace engine {

class FontCache {
public:
    static FontCache& Instance();
    ~FontCache();

    /// The open face; nullptr when the file cannot be opened (logged once per file).
    _TTF_Font* Get(const Font& font, int pixelSize, FontStyle style);
    size_t openCount() const { return m_fonts.size(); }

private:
    FontCache();
    using Key = std::tuple<std::string, int, int, int>;
    std::map<Key, _TTF_Font*> m_fonts;
    std::set<std::string> m_failed;
    bool m_ready = false;
};

} // namespace engine
