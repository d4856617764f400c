#pragma once
// A sprite: a rectangle of a picture with a pivot and a scale (pixels per world unit).
// Loaded by resource path from .png or .svg, e.g. Resources::Load<Sprite>("Weapon/sword").
// An optional sidecar "<name>.sprite.json" next to the image sets
//   {"pivot": [x, y], "pixelsPerUnit": n, "border": [left, bottom, right, top], "svgScale": s}
// (defaults: centre pivot, 100 pixels per unit, no border; svgScale rasterizes an SVG larger
// without changing its world size).
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/ReflectionFwd.h"

namespace engine {

class Texture2D;

/// Nine-slice borders in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
};

class Sprite : public Asset {
public:
    Rect rect;                 // pixels inside the texture, origin bottom-left
    Vector2 pivot{0.5f, 0.5f}; // 0..1 of the rect
    float pixelsPerUnit = 100;
    SpriteBorder border;

    /// A sprite over the whole of `texture` (or `rect` of it when given).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit);

    int width() const { return int(rect.width); }
    int height() const { return int(rect.height); }
    /// Size in world units.
    Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    /// The picture; nullptr for a sprite without pixels (drawn as nothing).
    const std::shared_ptr<Texture2D>& texture() const { return m_texture; }
    void SetTexture(std::shared_ptr<Texture2D> t) { m_texture = std::move(t); }

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Getter("width", &Sprite::width);
        t.Getter("height", &Sprite::height);
        t.Getter("size", &Sprite::size);
    }

private:
    std::shared_ptr<Texture2D> m_texture;
};

} // namespace engine
