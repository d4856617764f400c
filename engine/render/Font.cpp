/*
 * Finds font files through fontconfig and wraps them as Font objects that hold a path and a face
 * index; no face is opened here. FindSystem takes fontconfig's best match for a pattern. Default
 * goes through a chain of patterns, passes the Chinese ones through CoversChinese before
 * FindSystem, and keeps the result for the life of the process.
 */
#include "engine/render/Font.h"

#include <fontconfig/fontconfig.h>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<Font> Font::FromFile(std::filesystem::path file, int faceIndex) {
    auto f = std::make_shared<Font>();
    f->file = std::move(file);
    f->faceIndex = faceIndex;
    return f;
}

std::shared_ptr<Font> Font::FindSystem(const std::string& pattern) {
    if (!FcInit()) return nullptr;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return nullptr;
    // Both substitutions must come before FcFontMatch: they apply the user's configuration and
    // fill in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::shared_ptr<Font> out;
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        // The string belongs to the matched pattern, so FromFile copies it into a path before that
        // pattern is destroyed; the index stays 0 if the match names none.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            out = FromFile(reinterpret_cast<const char*>(file), index);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return out;
}

namespace {
/// Whether the matched font really covers Simplified Chinese (fontconfig always answers something).
bool CoversChinese(const std::string& pattern) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return false;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    bool ok = false;
    if (match) {
        FcLangSet* langs = nullptr;
        if (FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch && langs)
            ok = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return ok;
}
} // namespace

std::shared_ptr<Font> Font::Default() {
    // Runs once, on the first call, and a null result is kept too: a font installed later is not
    // picked up until the process restarts.
    static std::shared_ptr<Font> font = [] {
        std::shared_ptr<Font> f;
        for (const char* pattern : {"WenQuanYi Micro Hei", ":lang=zh-cn"})
            if (FcInit() && CoversChinese(pattern) && (f = FindSystem(pattern))) break;
        if (!f) {
            f = FindSystem("sans-serif");
            Log::Engine(LogLevel::Error, "render",
                        "no font for Simplified Chinese was found (install fonts-wqy-microhei); Chinese text "
                        "will not show");
        }
        if (!f) Log::Engine(LogLevel::Error, "render", "no system font was found; texts will not show");
        if (f) f->SetPath("Default");
        return f;
    }();
    return font;
}

} // namespace engine
