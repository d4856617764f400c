/*
 * Builds a second image as a shadow and keeps it moving with the first. Start finds the image and
 * creates the shadow, LateUpdate copies the placement across, and OnDestroy removes the shadow.
 * The steps share the two image references and test them before use, so without an image the
 * component logs an error once at the start and then stays idle.
 */
#include "ui/UGuiImageShadow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

void UGuiImageShadow::Start() {
    curImage = GetComponent<engine::Image>();
    InitShadow();
}

void UGuiImageShadow::InitShadow() {
    engine::Image* image = curImage.Get();
    if (!image) {
        engine::Log::Error("UGuiImageShadow " + std::string(name()) + ": no image to cast a shadow");
        return;
    }
    engine::Transform* source = image->transform();
    // Sharing the source's parent gives both images the same local space, so the local scale
    // copied below has the same effect on each.
    engine::GameObject* go = engine::GameObject::CreateUI(std::string(name()) + "_shadow", source->parent());
    auto* shadow = go->AddComponent<engine::Image>();
    shadowImage = shadow;
    shadow->sprite = image->sprite;
    shadow->type = image->type;

    engine::Transform* tsf = go->transform();
    // With the default offset, an image at (100, 50, 0) puts its shadow at (103, 53, 0).
    tsf->SetPosition(source->position() + offset);
    tsf->SetRotation(source->rotation());
    tsf->SetLocalScale(source->localScale());
    auto* sourceRect = dynamic_cast<engine::RectTransform*>(source);
    auto* shadowRect = dynamic_cast<engine::RectTransform*>(tsf);
    if (sourceRect && shadowRect) shadowRect->sizeDelta = sourceRect->sizeDelta;
    shadow->color = shadowColor;
    // Siblings are drawn in order, so the first one lies behind the image.
    tsf->SetAsFirstSibling();
}

void UGuiImageShadow::UpdateShadow() {
    engine::Image* shadow = shadowImage.Get();
    engine::Image* image = curImage.Get();
    if (!shadow || !image) return;
    engine::Transform* source = image->transform();
    engine::Transform* tsf = shadow->transform();
    tsf->SetPosition(source->position() + offset);
    tsf->SetRotation(source->rotation());
    tsf->SetLocalScale(source->localScale());
}

// Running after the frame's Update calls picks up moves made in them, so the shadow does not trail
// a frame behind.
void UGuiImageShadow::LateUpdate() {
    UpdateShadow();
}

void UGuiImageShadow::OnDestroy() {
    engine::Log::Info("Script was destroyed");
    // The shadow is a sibling, not a child, so it would outlive the image's object if it were not
    // destroyed here.
    if (engine::Image* shadow = shadowImage.Get()) engine::Destroy(shadow->gameObject());
}

void UGuiImageShadow::Reflect(engine::TypeBuilder<UGuiImageShadow>& t) {
    Behaviour::Reflect(t);
    t.Field("offset", &UGuiImageShadow::offset);
    t.State("shadowColor", &UGuiImageShadow::shadowColor);
    t.State("curImage", &UGuiImageShadow::curImage);
    t.State("shadowImage", &UGuiImageShadow::shadowImage);
    t.Op("InitShadow", &UGuiImageShadow::InitShadow);
    t.Op("UpdateShadow", &UGuiImageShadow::UpdateShadow);
}
