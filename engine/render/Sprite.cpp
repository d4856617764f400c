/*
 * Makes sprites: the overload without a rectangle measures the whole texture and passes on to the
 * other, which fills in the fields and takes over the pointer.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture2D.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Vector2 pivot,
                                       float pixelsPerUnit) {
    // Measured before the move below empties `texture`; null gives 0 × 0.
    Rect r{0, 0, texture ? float(texture->width()) : 0.f, texture ? float(texture->height()) : 0.f};
    return Create(std::move(texture), r, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->rect = rect;
    s->pivot = pivot;
    // size() divides by this, so zero and negative values become 100.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->m_texture = std::move(texture);
    return s;
}

} // namespace engine
