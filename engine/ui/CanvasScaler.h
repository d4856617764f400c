#pragma once
// Scales a canvas with the screen. ScaleWithScreenSize keeps a reference resolution in
// view: scale = exp(lerp(log(w / refW), log(h / refH), match)) for MatchWidthOrHeight
// (match 0 follows the width, 1 the height), the smaller ratio for Expand, the larger for
// Shrink. ConstantPixelSize uses scaleFactor.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0; // 0 width .. 1 height
    float scaleFactor = 1;        // ConstantPixelSize
    float referencePixelsPerUnit = 100;

    /// Canvas scale for a screen of `width` × `height` pixels.
    float ScaleFor(int width, int height) const;
    static float ComputeScale(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match);

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Behaviour::Reflect(t);
        t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
        t.Field("referenceResolution", &CanvasScaler::referenceResolution);
        t.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
        t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
        t.Field("scaleFactor", &CanvasScaler::scaleFactor);
        t.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    }
};

} // namespace engine

SD_REFLECT_ENUM(engine::ScaleMode, ConstantPixelSize, ScaleWithScreenSize)
SD_REFLECT_ENUM(engine::ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)
