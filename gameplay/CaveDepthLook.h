#pragma once
// The cave's look for the depth it has been broken to: an overlay over the cave's sprite
// with the rock's colour, veins and ore glints of the richest ore that the current layer
// throws, so that copper layers, iron layers ... diamond layers each look their own.
// Only the picture changes; the cave's layers and falls are MineCave's alone.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
class SpriteRenderer;
} // namespace engine
class MineCave;

class CaveDepthLook : public engine::Behaviour {
public:
    engine::Ref<MineCave> mineCave;
    engine::Ref<engine::SpriteRenderer> bandRender;           // the overlay, drawn right over the cave
    std::vector<std::shared_ptr<engine::Sprite>> bandSprites; // one per ore id, from id 1

    /// The ore id whose band shows at `layer`: the largest id the layer's row throws; 0 when
    /// the layer has no row or throws nothing.
    static int BandOre(int layer);

    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<CaveDepthLook>& t);

private:
    int m_shownLayer = 0; // the layer the overlay was chosen for; 0 before the first frame
};
