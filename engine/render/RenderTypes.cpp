/*
 * Asks for the reflected type of each render component and asset in turn, using the calls only for
 * their effect, since the results are dropped.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/GameObject.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"

namespace engine {

void RegisterRenderTypes() {
    // Abstract, as DrawWorld is pure virtual: its Reflect supplies the sorting fields, but no
    // object is made of it.
    TypeOf<Renderer>();
    TypeOf<OverlayRenderer>();
    TypeOf<Camera>();
    TypeOf<SpriteRenderer>();
    TypeOf<TextMesh>();
    TypeOf<Sprite>();
    TypeOf<Texture2D>();
    TypeOf<Font>();
    TypeOf<Material>();
}

} // namespace engine
