#pragma once
// Colour tags: six hexadecimal digits (red, green, blue) in square brackets. Several use a
// red digit of 01 instead of 00; the values are kept as they were published.
#include <string>

class ColorConst {
public:
    inline static const std::string RED = "[FF0000]";
    inline static const std::string GREEN = "[01FF00]";
    inline static const std::string BLUE = "[0100FF]";
    inline static const std::string WHITE = "[FFFFFF]";
    inline static const std::string BLACK = "[010000]";
    inline static const std::string GRAY = "[888888]";
    inline static const std::string BROWN = "[3F2A11]";
    inline static const std::string YELLOW = "[FFFF00]";
    inline static const std::string MIDDLE_YELLOW = "[F3BF6A]";
    inline static const std::string EASY_YELLOW = "[F8E1B5]";
    inline static const std::string BROWN_YELLOW = "[FFD800]";
};
