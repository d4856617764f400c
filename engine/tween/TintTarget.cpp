/*
 * Finds the colour that a tint tween writes.
 */
#include "engine/tween/TintTarget.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The pointer leads into the component itself, so a write shows there directly; a Graphic wins
// over a SpriteRenderer.
Color* TintTarget::Of(const Component& c) {
    if (auto* g = c.GetComponent<Graphic>()) return &g->color;
    if (auto* s = c.GetComponent<SpriteRenderer>()) return &s->color;
    return nullptr;
}

} // namespace engine
