/*
 * Gives a sprite its day or night colour, gradually or at once. NightDayJoin calls SetNight on an
 * object that starts at night, while NightDayCtrl reads the colours and the renderer and runs its
 * own tween.
 */
#include "gameplay/NightDayItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr float kTintTime = 1.f;
}

void NightDayItem::TweenDay() {
    engine::tween::ColorTo(itemRender.Get(), dayColor, kTintTime);
}

void NightDayItem::TweenNight() {
    engine::tween::ColorTo(itemRender.Get(), nightColor, kTintTime);
}

void NightDayItem::SetDay() {
    // The whole colour is replaced, alpha included.
    if (engine::SpriteRenderer* sr = itemRender.Get()) sr->color = dayColor;
}

void NightDayItem::SetNight() {
    if (engine::SpriteRenderer* sr = itemRender.Get()) sr->color = nightColor;
}

void NightDayItem::Reflect(engine::TypeBuilder<NightDayItem>& t) {
    Behaviour::Reflect(t);
    t.Field("itemRender", &NightDayItem::itemRender);
    t.Field("nightColor", &NightDayItem::nightColor);
    t.Field("dayColor", &NightDayItem::dayColor);
    t.Op("TweenDay", &NightDayItem::TweenDay);
    t.Op("TweenNight", &NightDayItem::TweenNight);
    t.Op("SetDay", &NightDayItem::SetDay);
    t.Op("SetNight", &NightDayItem::SetNight);
}
