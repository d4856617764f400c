#pragma once
// Tween component: only the opacity of the interface graphic (image or text) on its
// object, or else of its sprite renderer, from `from` to `to` (kept within 0..1).
#include "engine/tween/Tweener.h"

namespace engine {

class TweenAlpha : public Tweener {
public:
    float from = 1;
    float to = 1;

    static void Reflect(TypeBuilder<TweenAlpha>& t);

protected:
    void OnUpdate(float eased) override;
};

} // namespace engine
