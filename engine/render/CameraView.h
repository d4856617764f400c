#pragma once
// What one camera sees, as the renderers need it: world -> target pixels.
#include "engine/core/Math.h"

namespace engine {

struct CameraView {
    Affine2D worldToPixels;  // target pixels, origin bottom-left
    float pixelsPerUnit = 1; // target pixels per world unit
    float cameraZ = 0;
    int cullingMask = -1;
    int targetWidth = 0, targetHeight = 0;
};

} // namespace engine
