#pragma once
// A frame-by-frame sprite player on the sprite renderer of its object: each frame shows for
// `rate` seconds; the frames loop, or with `destoryPlayOnce` the object destroys itself after
// one pass (n frames: n × rate seconds after it started). Suited to short effects.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
class SpriteRenderer;
} // namespace engine

class SpriteAnimation : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Sprite>> sprites; // the frames

private:
    engine::Ref<engine::SpriteRenderer> sr; // found at start

public:
    float rate = 0.5f; // seconds per frame

private:
    int curIndex = 0; // the next frame to show

public:
    bool destoryPlayOnce = false;

    /// Shows the next frame and calls itself again after `rate` seconds.
    void SetImageAnimation();

    void Start() override;

    static void Reflect(engine::TypeBuilder<SpriteAnimation>& t);
};
