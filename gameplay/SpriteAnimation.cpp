/*
 * Steps a sprite renderer through a list of frames with a method that shows one frame and
 * schedules itself for the next. Start finds the renderer and makes the first call; the chain ends
 * when the object is destroyed or a call finds no renderer.
 */
#include "gameplay/SpriteAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

void SpriteAnimation::Start() {
    sr = GetComponent<engine::SpriteRenderer>();
    if (sr.Get() && !sprites.empty()) SetImageAnimation();
}

void SpriteAnimation::SetImageAnimation() {
    // Tested on the call after the last frame, so that frame keeps its full time: 3 frames at 0.5
    // s end at 1.5 s.
    if (curIndex >= int(sprites.size())) {
        if (destoryPlayOnce) {
            engine::Destroy(gameObject());
            return;
        }
        curIndex = 0;
    }
    engine::SpriteRenderer* renderer = sr.Get();
    if (!renderer || sprites.empty()) return;
    renderer->sprite = sprites[size_t(curIndex)];
    curIndex += 1;
    Invoke("SetImageAnimation", rate);
}

void SpriteAnimation::Reflect(engine::TypeBuilder<SpriteAnimation>& t) {
    Behaviour::Reflect(t);
    t.Field("sprites", &SpriteAnimation::sprites);
    t.State("sr", &SpriteAnimation::sr);
    t.Field("rate", &SpriteAnimation::rate);
    t.State("curIndex", &SpriteAnimation::curIndex);
    t.Field("destoryPlayOnce", &SpriteAnimation::destoryPlayOnce);
    t.Op("SetImageAnimation", &SpriteAnimation::SetImageAnimation);
}
