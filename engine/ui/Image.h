#pragma once
// An interface picture: a sprite drawn in the element's rectangle, simple (stretched, or
// fitted with preserveAspect), sliced (nine-slice by the sprite's border), tiled, or
// filled (a part of it by fillAmount: horizontally, vertically or around the centre).
// Without a sprite it draws a flat rectangle of its colour.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true; // sliced and tiled: draw the middle
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1; // 0..1
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    /// Sizes the rectangle to the sprite's pixel size (in canvas units).
    void SetNativeSize();
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }

    void DrawGraphic(Painter& painter) override;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Graphic::Reflect(t);
        t.Field("sprite", &Image::sprite);
        t.Field("imageType", &Image::type); // "type" names the component in scene files
        t.Field("preserveAspect", &Image::preserveAspect);
        t.Field("fillCenter", &Image::fillCenter);
        t.Field("fillMethod", &Image::fillMethod);
        t.Field("fillAmount", &Image::fillAmount);
        t.Field("fillOrigin", &Image::fillOrigin);
        t.Field("fillClockwise", &Image::fillClockwise);
        t.Op("SetNativeSize", &Image::SetNativeSize);
        t.Op("SetSprite", &Image::SetSprite);
    }
};

} // namespace engine

SD_REFLECT_ENUM(engine::ImageType, Simple, Sliced, Tiled, Filled)
SD_REFLECT_ENUM(engine::FillMethod, Horizontal, Vertical, Radial360)
