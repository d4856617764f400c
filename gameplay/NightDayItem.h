#pragma once
// A piece of scenery tinted by the day/night cycle.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
}

class NightDayItem : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> itemRender;
    engine::Color nightColor{0, 0, 0, 1};
    engine::Color dayColor{1, 1, 1, 1};

    /// Tween the colour to dayColor / nightColor over 1 s.
    void TweenDay();
    void TweenNight();
    /// Set the colour at once.
    void SetDay();
    void SetNight();

    static void Reflect(engine::TypeBuilder<NightDayItem>& t);
};
