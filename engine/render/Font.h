#pragma once
// A font face file. Loaded by resource path from .ttf/.otf/.ttc, or from a ".font" text file
// holding a fontconfig pattern ("WenQuanYi Micro Hei", ":lang=zh-cn"). Labels without a
// font use Default(): the system font that covers Simplified Chinese.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace engine {

class Font : public Asset {
public:
    std::filesystem::path file;
    int faceIndex = 0;

    /// The system's Simplified-Chinese font, found once through fontconfig ("WenQuanYi Micro
    /// Hei", then any font for lang zh-cn, then any font); nullptr when there is none (logged once).
    static std::shared_ptr<Font> Default();
    /// A system font matching a fontconfig pattern; nullptr when nothing matches.
    static std::shared_ptr<Font> FindSystem(const std::string& pattern);
    static std::shared_ptr<Font> FromFile(std::filesystem::path file, int faceIndex = 0);
};

} // namespace engine
