#pragma once
// What shows a picture over the whole screen while the engine does not step: the full-screen
// movie hands it its frames. The render system installed last is the current presenter while
// it lives; whoever plays such pictures asks for it here, so rendering knows nothing of them.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class FullScreenPresenter {
public:
    /// Where full-screen pictures go; nullptr while no render system is installed.
    static FullScreenPresenter* Current();

    /// The screen's width and height in pixels, each at least 1.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    /// Shows `rgba` (`width` × `height`, rows top to bottom) scaled to `dest` (screen pixels,
    /// origin bottom-left) over `background`, in the scene's place.
    virtual void PresentImage(const uint8_t* rgba, int width, int height, Color background, Rect dest) = 0;

protected:
    FullScreenPresenter() = default;
    /// Pictures go here from now on, until another presenter takes over or this one goes.
    void BecomeCurrent();
    virtual ~FullScreenPresenter();
};

} // namespace engine
