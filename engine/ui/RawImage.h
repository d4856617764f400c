#pragma once
// An interface element showing a picture directly (video frames, camera snapshots):
// the `uvRect` part of `texture` stretched over the rectangle.
#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};

    void DrawGraphic(Painter& painter) override;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Graphic::Reflect(t);
        t.Field("texture", &RawImage::texture);
        t.Field("uvRect", &RawImage::uvRect);
    }
};

} // namespace engine
