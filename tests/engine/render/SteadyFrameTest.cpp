// A steady frame (the same pictures moving about) draws without allocating: the lists, the
// recorded operations, the vertices for SDL and the cached copies keep their capacity.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/AllocationCounter.h"

namespace {

std::shared_ptr<engine::Sprite> Picture(int w, int h, uint32_t argb) {
    auto t = std::make_shared<engine::Texture2D>(w, h);
    for (auto& p : t->mutablePixels())
        p = argb;
    t->mutablePixels()[0] = argb & 0x00ffffffu; // one clear pixel: not opaque
    t->Apply();
    return engine::Sprite::Create(t, {0.5f, 0.5f}, 20);
}

TEST(SteadyFrame, MovingPicturesAreDrawnWithoutAllocating) {
    engine::RegisterRenderTypes();
    engine::Engine e{{.screenWidth = 400, .screenHeight = 300}};
    e.scenes().CreateScene("t");
    auto& rs = engine::RenderSystem::Install(e, {.drawEveryFrame = false});
    auto* cam = engine::GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    auto back = Picture(400, 300, 0xff336699u);
    auto piece = Picture(24, 16, 0xffcc8844u);
    std::vector<engine::Transform*> moving;
    for (int i = 0; i < 60; ++i) {
        auto* go = engine::GameObject::Create("Piece");
        go->transform()->SetPosition({float(i % 10) - 5, float(i / 10) - 3, 0});
        // Upright, quarter-turned and turned at an angle: the three ways the compositor draws.
        go->transform()->SetRotation(i % 3 == 0 ? 0.f : i % 3 == 1 ? 90.f : 33.f);
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->sprite = piece;
        r->sortingOrder = i % 7;
        if (i % 4 == 0) r->color = {1, 0.5f, 0.5f, 0.8f};
        moving.push_back(go->transform());
    }
    auto* sky = engine::GameObject::Create("Sky")->AddComponent<engine::SpriteRenderer>();
    sky->sprite = back;
    sky->sortingLayerName = "Background";
    sky->transform()->SetLocalScale({1, 1, 1});
    auto step = [&](int f) {
        for (auto* t : moving)
            t->SetPosition(t->position() + engine::Vector3{f % 2 ? 0.1f : -0.1f, 0, 0});
        rs.DrawFrame();
    };
    for (int f = 0; f < 10; ++f)
        step(f);
    const uint64_t drawnBefore = rs.frameChanges();
    const uint64_t before = testsupport::Allocations();
    for (int f = 10; f < 40; ++f)
        step(f);
    EXPECT_EQ(testsupport::Allocations() - before, 0u);
    EXPECT_EQ(rs.frameChanges() - drawnBefore, 30u); // every frame was drawn, none skipped
}

} // namespace
