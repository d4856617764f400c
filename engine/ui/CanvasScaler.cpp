/*
 * Works out how many screen pixels one canvas unit covers, either from a fixed factor or from the
 * ratio of the screen to a reference resolution. The result depends only on the arguments and the
 * component's fields.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScale(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
    // A zero or negative size has no usable ratio or logarithm, so the scale falls back to 1.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float rw = screen.x / reference.x, rh = screen.y / reference.y;
    switch (mode) {
    case ScreenMatchMode::Expand:
        return std::min(rw, rh);
    case ScreenMatchMode::Shrink:
        return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
        // Interpolating the logarithms keeps a 2x wider and 2x narrower screen symmetric.
        float m = std::clamp(match, 0.f, 1.f);
        // With ratios 2 and 0.5 and match 0.5 the logarithms cancel and give 1, where a plain
        // average would give 1.25.
        return std::exp(std::log(rw) + (std::log(rh) - std::log(rw)) * m);
    }
    }
}

float CanvasScaler::ScaleFor(int width, int height) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    return ComputeScale({float(width), float(height)}, referenceResolution, screenMatchMode,
                        matchWidthOrHeight);
}

} // namespace engine
