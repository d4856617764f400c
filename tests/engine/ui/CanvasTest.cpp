// Canvases over the world: drawing order between canvases, within one, and nested ones.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace {

class CanvasOrder : public UiFixture {};

TEST_F(CanvasOrder, CanvasesDrawOverTheWorldInSortingOrder) {
    auto* cam = engine::GameObject::Create("Cam");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 0, 1};
    auto tex = std::make_shared<engine::Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tex->SetPixel(x, y, {0, 1, 0, 1});
    tex->Apply();
    auto* world = engine::GameObject::Create("World")->AddComponent<engine::SpriteRenderer>();
    world->sprite = engine::Sprite::Create(tex, {0.5f, 0.5f}, 1); // 4 × 4 units: 240 px square
    world->sortingOrder = 1000; // a sprite's order never lifts it over the interface
    Box("Low", {-100, 0}, {100, 100}, {1, 0, 0, 1});
    auto* high = MakeCanvas("High", 2);
    high->transform()->SetAsFirstSibling(); // earlier in the scene, yet drawn later
    Box("HighBox", {}, {100, 100}, {0, 0, 1, 1}, high->transform());
    e.StepFrames(1);
    auto f = Frame();
    ExpectColor(f->GetPixel(400, 200), {0, 1, 0}); // world only
    ExpectColor(f->GetPixel(310, 300), {1, 0, 0}); // low canvas over the world
    ExpectColor(f->GetPixel(400, 300), {0, 0, 1}); // high canvas over both
    high->sortingOrder = -1;
    e.StepFrames(1);
    ExpectColor(Frame()->GetPixel(340, 300), {1, 0, 0});
}

TEST_F(CanvasOrder, LaterSiblingsAndNestedCanvasesDrawInSceneOrder) {
    auto* back = Box("Back", {}, {200, 200}, {1, 0, 0, 1});
    auto* nested = Centred("Nested", {}, {200, 200}, back->transform());
    nested->AddComponent<engine::Canvas>()->sortingOrder = -50; // drawn with its parent canvas
    Box("NestedBox", {}, {50, 50}, {0, 1, 0, 1}, nested->transform());
    Box("Front", {50, 0}, {50, 50}, {0, 0, 1, 1});
    e.StepFrames(1);
    auto f = Frame();
    ExpectColor(f->GetPixel(400, 300), {0, 1, 0});
    ExpectColor(f->GetPixel(455, 300), {0, 0, 1});
    ExpectColor(f->GetPixel(330, 300), {1, 0, 0});
    back->transform()->SetAsLastSibling();
    e.StepFrames(1);
    ExpectColor(Frame()->GetPixel(455, 300), {1, 0, 0});
}

class CanvasList : public UiFixture {};

TEST_F(CanvasList, ActiveRootCanvasesFollowEnablingDestructionAndSceneOrder) {
    auto* second = MakeCanvas("Second", 5);
    Centred("Nested", {}, {10, 10})->AddComponent<engine::Canvas>();
    auto names = [] {
        std::string out;
        for (engine::Canvas* c : engine::Canvas::ActiveRootCanvases())
            out += c->gameObject()->name() + " ";
        return out;
    };
    EXPECT_EQ(names(), "Canvas Second "); // nested canvases are part of their root
    second->transform()->SetAsFirstSibling();
    EXPECT_EQ(names(), "Second Canvas ");
    second->SetEnabled(false);
    EXPECT_EQ(names(), "Canvas ");
    second->SetEnabled(true);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(names(), "Canvas ");
    second->gameObject()->SetActive(true);
    canvas->SetEnabled(false); // the nested one becomes a root
    EXPECT_EQ(names(), "Second Nested ");
    e.Destroy(second->gameObject());
    e.StepFrames(1);
    EXPECT_EQ(names(), "Nested ");
}

} // namespace
