#pragma once
// A drop shadow for an interface image: a sibling image drawn behind it, with the same
// sprite, type and size, in translucent black, kept at the image's place plus `offset`
// after every frame's updates. Sprite, size and colour are copied once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}

class UGuiImageShadow : public engine::Behaviour {
public:
    engine::Vector3 offset{3, 3, 0}; // world units

private:
    engine::Color shadowColor{0, 0, 0, 0.3f};
    engine::Ref<engine::Image> curImage;
    engine::Ref<engine::Image> shadowImage;

public:
    /// Creates the shadow "<object>_shadow" as the first sibling of the image.
    void InitShadow();
    /// Moves, turns and scales the shadow with the image; nothing once either is gone.
    void UpdateShadow();

    /// Takes the image on its own object and makes the shadow.
    void Start() override;
    void LateUpdate() override;
    /// The shadow goes with the component.
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<UGuiImageShadow>& t);
};
