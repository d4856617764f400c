#pragma once
// Where text sits inside its box (interface labels) or relative to its origin (world texts).
#include "engine/core/ReflectionFwd.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

/// 0, 0.5 or 1 across (left..right) and up (bottom..top) for an anchor.
inline float AnchorX(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
inline float AnchorY(TextAnchor a) {
    return 1.f - float(int(a) / 3) * 0.5f;
}

} // namespace engine

SD_REFLECT_ENUM(engine::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                LowerLeft, LowerCenter, LowerRight)
SD_REFLECT_ENUM(engine::FontStyle, Normal, Bold, Italic, BoldAndItalic)
