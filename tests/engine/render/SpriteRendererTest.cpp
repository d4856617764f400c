// Sprites on screen: placement, mirroring, sorting, tint, culling, missing pictures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::Color;
using engine::Vector3;

constexpr Color kRed{1, 0, 0}, kBlue{0, 0, 1}, kGreen{0, 1, 0}, kYellow{1, 1, 0}, kBlack{0, 0, 0};

/// 100 × 100 pixels in four coloured quadrants (top-left red, top-right blue, bottom-left
/// green, bottom-right yellow), or one colour.
std::shared_ptr<engine::Sprite> QuadrantSprite(float ppu = 50) {
    auto t = std::make_shared<engine::Texture2D>(100, 100);
    // Row 0 is the bottom of the picture, so y >= 50 is the upper half.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            t->SetPixel(x, y, y >= 50 ? (x < 50 ? kRed : kBlue) : (x < 50 ? kGreen : kYellow));
    t->Apply();
    return engine::Sprite::Create(t, {0.5f, 0.5f}, ppu);
}

// 20 pixels at 10 per unit make a square of 2 × 2 units, reaching 1 unit from its position in each
// direction. Several tests rely on that to overlap two of them or keep them apart.
std::shared_ptr<engine::Sprite> SolidSprite(Color c) {
    auto t = std::make_shared<engine::Texture2D>(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            t->SetPixel(x, y, c);
    t->Apply();
    return engine::Sprite::Create(t, {0.5f, 0.5f}, 10);
}

// Compares red, green and blue but not alpha. The tolerance takes up the rounding to 8-bit
// channels and small blending differences.
void ExpectColor(Color got, Color want, float tol = 0.03f, const std::string& what = "") {
    EXPECT_NEAR(got.r, want.r, tol) << what;
    EXPECT_NEAR(got.g, want.g, tol) << what;
    EXPECT_NEAR(got.b, want.b, tol) << what;
}

class SpriteRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false); // the failures these tests provoke are checked, not shown
        engine::RegisterRenderTypes();
        // The scene has to exist before the first GameObject::Create, which takes no scene
        // argument and places the object in the engine made last.
        e.scenes().CreateScene("t");
        render = &engine::RenderSystem::Install(e);
        auto* camGo = engine::GameObject::Create("Camera");
        // The camera looks along positive z from -10, so sprites at z 0 are in front of it and a
        // smaller z is nearer.
        camGo->transform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<engine::Camera>();
        camera->backgroundColor = kBlack;
        // 20 pixels per world unit.
        camera->orthographicSize = 5;
    }
    void TearDown() override { engine::Log::SetConsole(true); }
    // Objects join the scene in the order of these calls, which decides what lies on top when
    // sorting values tie. The sprite may be null.
    engine::SpriteRenderer* Add(std::shared_ptr<engine::Sprite> s, Vector3 pos = {}, const char* name = "S") {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->sprite = std::move(s);
        return r;
    }
    /// Colour on screen at a world point.
    Color At(engine::Vector2 world) {
        // The world point is taken on the z 0 plane and cut down to a whole pixel: (2.5, 1.5)
        // becomes pixel (250, 130), with y counted upwards. The point must lie inside the camera's
        // view.
        auto frame = render->CaptureFrame();
        Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return frame->GetPixel(int(s.x), int(s.y));
    }
    // With a half height of 5 units, 200 pixels show y from -5 to 5, and 400 pixels show x from
    // -10 to 10.
    engine::Engine e{{.screenWidth = 400, .screenHeight = 200}};
    engine::RenderSystem* render = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(SpriteRendererTest, DrawsTheSpriteAroundItsPivotAtItsPixelsPerUnit) {
    Add(QuadrantSprite(), {3, 1});
    e.StepFrames(1);
    // 100 px at 50 per unit: 2 × 2 units around (3, 1).
    ExpectColor(At({2.5f, 1.5f}), kRed);
    ExpectColor(At({3.5f, 1.5f}), kBlue);
    ExpectColor(At({2.5f, 0.5f}), kGreen);
    ExpectColor(At({3.5f, 0.5f}), kYellow);
    // The sprite spans x 2 to 4, so 1.8 and 4.2 are 4 pixels outside its left and right edges.
    ExpectColor(At({1.8f, 1}), kBlack);
    ExpectColor(At({4.2f, 1}), kBlack);
}

TEST_F(SpriteRendererTest, MirrorsByFlipNegativeScaleAndRotation) {
    struct Case {
        bool flipX, flipY;
        Vector3 scale;
        float rotation;
        Color topLeft;
    };
    // The colour is the quadrant that ends up at the top left. A turn of 90 degrees is
    // anticlockwise and brings the top-right blue there, 180 brings the bottom-right yellow, and
    // flipX with a negative x scale cancel out to red.
    const Case cases[] = {
        {false, false, {1, 1, 1}, 0, kRed},   {true, false, {1, 1, 1}, 0, kBlue},
        {false, true, {1, 1, 1}, 0, kGreen},  {true, true, {1, 1, 1}, 0, kYellow},
        {false, false, {-1, 1, 1}, 0, kBlue}, {false, false, {1, -1, 1}, 0, kGreen},
        {true, false, {-1, 1, 1}, 0, kRed},   {false, false, {1, 1, 1}, 180, kYellow},
        {false, false, {1, 1, 1}, 90, kBlue}, {false, false, {2, 2, 1}, 0, kRed},
    };
    auto* r = Add(QuadrantSprite());
    for (auto& c : cases) {
        // One renderer serves all cases, so flips, scale and rotation are all set anew and nothing
        // carries over from the case before.
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        r->transform()->SetLocalScale(c.scale);
        r->transform()->SetLocalRotation(c.rotation);
        e.StepFrames(1);
        // This is the middle of the top-left quadrant at scale 1, and still inside that quadrant
        // at scale 2, well away from the seams where colours blend.
        ExpectColor(At({-0.5f, 0.5f}), c.topLeft, 0.05f,
                    "flip " + std::to_string(c.flipX) + std::to_string(c.flipY) + " scale " +
                        std::to_string(c.scale.x) + "," + std::to_string(c.scale.y) + " rot " +
                        std::to_string(c.rotation));
    }
}

TEST_F(SpriteRendererTest, SortsByLayerThenOrderThenDepthThenSceneOrder) {
    struct Case {
        const char* redLayer;
        int redOrder;
        float redZ;
        const char* blueLayer;
        int blueOrder;
        float blueZ;
        Color top;
    };
    // In the depth case with orders 2 and 1, red at z 5 is 15 units from the camera and blue at z
    // -5 only 5, yet red wins by its order. The Background case shows the layer outweighing an
    // order of 9.
    const Case cases[] = {
        {"Default", 0, 0, "Default", 0, 0, kBlue},   // later in the scene on top
        {"Default", 1, 0, "Default", 0, 0, kRed},    // higher order on top
        {"Foreground", 0, 0, "Default", 5, 0, kRed}, // layer before order
        {"Default", 0, 0, "Background", 9, 0, kRed},
        {"Default", 0, -1, "Default", 0, 0, kRed}, // nearer the camera on top
        {"Default", 2, 5, "Default", 1, -5, kRed}, // order before depth
        {"Unknown", 1, 0, "Default", 0, 0, kRed},  // unknown layer counts as Default
    };
    // Both squares cover the same spot, so the pixel at the origin tells which was drawn last. Red
    // is created first, hence blue wins a full tie.
    auto* red = Add(SolidSprite(kRed), {}, "Red");
    auto* blue = Add(SolidSprite(kBlue), {}, "Blue");
    for (auto& c : cases) {
        red->sortingLayerName = c.redLayer;
        red->sortingOrder = c.redOrder;
        red->transform()->SetPosition({0, 0, c.redZ});
        blue->sortingLayerName = c.blueLayer;
        blue->sortingOrder = c.blueOrder;
        blue->transform()->SetPosition({0, 0, c.blueZ});
        e.StepFrames(1);
        ExpectColor(At({0, 0}), c.top, 0.03f,
                    std::string(c.redLayer) + "/" + std::to_string(c.redOrder) + " vs " + c.blueLayer + "/" +
                        std::to_string(c.blueOrder));
    }
}

// Ties go by the place in the scene, not by when a renderer was last enabled: re-enabling,
// reactivating or moving an object among its siblings or under another parent keeps that rule.
TEST_F(SpriteRendererTest, TiesFollowTheSceneOrderWhateverWasEnabledLast) {
    auto* red = Add(SolidSprite(kRed), {}, "Red");
    auto* blue = Add(SolidSprite(kBlue), {}, "Blue");
    // Created last, so it follows red and blue among the scene's top-level objects until a case
    // moves one of them.
    auto* holder = engine::GameObject::Create("Holder");
    struct Case {
        const char* change;
        std::function<void()> apply;
        Color top;
    };
    // The cases build on each other and must keep their order: each starts from the scene the
    // previous one left. Once blue and then red are under the holder, its children are blue, red,
    // which puts red on top.
    const Case cases[] = {
        {"nothing", [] {}, kBlue},
        {"blue disabled and enabled again",
         [&] {
             blue->SetEnabled(false);
             blue->SetEnabled(true);
         },
         kBlue},
        {"red disabled and enabled again",
         [&] {
             // The telling case for enabling: red is now the renderer enabled last, and would
             // cover blue if drawing followed that order.
             red->SetEnabled(false);
             red->SetEnabled(true);
         },
         kBlue},
        {"red deactivated and activated again",
         [&] {
             red->gameObject()->SetActive(false);
             red->gameObject()->SetActive(true);
         },
         kBlue},
        {"red moved after blue", [&] { red->transform()->SetAsLastSibling(); }, kRed},
        {"red moved first again", [&] { red->transform()->SetAsFirstSibling(); }, kBlue},
        {"blue under a later object", [&] { blue->transform()->SetParent(holder->transform()); }, kBlue},
        {"red under that object's child list after blue",
         [&] { red->transform()->SetParent(holder->transform()); }, kRed},
        {"the holder's own renderer drawn below its children",
         [&] {
             // The newest renderer of the three, yet drawn first, because a parent comes before
             // its children in scene order.
             auto* own = holder->AddComponent<engine::SpriteRenderer>();
             own->sprite = SolidSprite(kGreen);
         },
         kRed},
    };
    for (const Case& c : cases) {
        c.apply();
        e.StepFrames(1);
        ExpectColor(At({0, 0}), c.top, 0.03f, std::string("after ") + c.change);
    }
}

// Renderers of another engine (its scenes are not loaded here) are not drawn by this one.
TEST_F(SpriteRendererTest, DrawsOnlyTheRenderersOfItsOwnScenes) {
    // Placed 3 units up so that it leaves the origin free, where the other engine's red square
    // would appear if it were drawn here.
    Add(SolidSprite(kBlue), {0, 3, 0}, "Here");
    engine::Engine other{{.screenWidth = 400, .screenHeight = 200}};
    other.scenes().CreateScene("other");
    auto* go = engine::GameObject::Create("Elsewhere"); // in the engine made last: `other`
    go->AddComponent<engine::SpriteRenderer>()->sprite = SolidSprite(kRed);
    e.StepFrames(1);
    ExpectColor(At({0, 3}), kBlue);
    ExpectColor(At({0, 0}), kBlack);
}

TEST_F(SpriteRendererTest, TintsWithColourAndAlpha) {
    // A blue background tells blending from darkening: white at half alpha gives 0.5 × 1 + 0.5 × 0
    // = 0.5 in red and green but stays 1 in blue. Over black it would look the same as a grey
    // tint.
    camera->backgroundColor = {0, 0, 1, 1};
    auto* r = Add(SolidSprite({1, 1, 1}));
    struct Case {
        Color tint, expected;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, {1, 1, 1}},
        {{0.5f, 1, 0.25f, 1}, {0.5f, 1, 0.25f}},
        {{1, 1, 1, 0.5f}, {0.5f, 0.5f, 1}},
        {{1, 0, 0, 0}, {0, 0, 1}},
    };
    for (auto& c : cases) {
        r->color = c.tint;
        e.StepFrames(1);
        ExpectColor(At({0, 0}), c.expected, 0.03f);
    }
}

TEST_F(SpriteRendererTest, SkipsDisabledCulledAndInactiveRenderers) {
    auto* r = Add(SolidSprite(kRed));
    r->gameObject()->SetLayer(3);
    // Red is confirmed first, so the black pixels below can only come from the switch each step
    // changes. The mask and the enabled state are put back before the next switch is tried.
    e.StepFrames(1);
    ExpectColor(At({0, 0}), kRed);
    // Clears bit 3, the object's layer, and leaves the other layers visible; -1 below sets all
    // bits again.
    camera->cullingMask = ~(1 << 3);
    e.StepFrames(1);
    ExpectColor(At({0, 0}), kBlack);
    camera->cullingMask = -1;
    r->SetEnabled(false);
    e.StepFrames(1);
    ExpectColor(At({0, 0}), kBlack);
    r->SetEnabled(true);
    r->gameObject()->SetActive(false);
    e.StepFrames(1);
    ExpectColor(At({0, 0}), kBlack);
}

TEST_F(SpriteRendererTest, CamerasDrawInDepthOrderAndClearTheirViewport) {
    Add(SolidSprite(kRed));
    auto* second = engine::GameObject::Create("Second")->AddComponent<engine::Camera>();
    second->transform()->SetPosition({100, 0, -10}); // sees nothing
    second->backgroundColor = kGreen;
    // The rectangle is in fractions of the screen: the right half, pixels 200 to 399. The probe at
    // x 150 is therefore outside it, and the one at 300 inside.
    second->rect = {0.5f, 0, 0.5f, 1};
    second->depth = 1;
    e.StepFrames(1);
    auto frame = render->CaptureFrame();
    // The red square covers x 180 to 220 only, so this is the first camera's own background.
    ExpectColor(frame->GetPixel(150, 100), kBlack);
    ExpectColor(frame->GetPixel(300, 100), kGreen);
    second->depth = -1; // now drawn first, then covered by the full-screen camera
    e.StepFrames(1);
    frame = render->CaptureFrame();
    ExpectColor(frame->GetPixel(300, 100), kBlack);
}

TEST_F(SpriteRendererTest, AMissingSpriteIsLoggedOnceAndDrawsNothing) {
    engine::LogCapture log;
    auto* r = Add(nullptr);
    // Loading repeatedly mimics a script that asks for its picture again and again; neither that
    // nor the three frames after it may repeat the message.
    for (int i = 0; i < 3; ++i)
        r->sprite = e.resources().Load<engine::Sprite>("Nowhere/ghost");
    EXPECT_EQ(r->sprite, nullptr);
    e.StepFrames(3);
    EXPECT_EQ(log.Count("Nowhere/ghost"), 1u);
    ExpectColor(At({0, 0}), kBlack);
    // A sprite without pixels is drawn as nothing too.
    r->sprite = std::make_shared<engine::Sprite>();
    e.StepFrames(1);
    ExpectColor(At({0, 0}), kBlack);
}

TEST_F(SpriteRendererTest, APictureLargerThanTheScreenShowsWhatALargerScreenShowsOfIt) {
    // 60 × 40 pixels of changing colour and cover, at 4 per unit: 300 × 200 on screen, more
    // than the 320 × 180 screen holds, and all of it on a 640 × 360 screen at the same scale.
    // Also a gradient whose rows are each one colour (as the sky), which is kept as a column.
    auto busy = std::make_shared<engine::Texture2D>(60, 40),
         rows = std::make_shared<engine::Texture2D>(60, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            // Cover cycles through 0.4, 0.7 and 1 from column to column, so both the blending and
            // the choice of source pixel affect the result.
            busy->SetPixel(
                x, y, {x / 59.f, y / 39.f, float((x * 7 + y * 3) % 11) / 10.f, 0.4f + float(x % 3) * 0.3f});
            // Colour and cover depend on y alone, which makes each row uniform.
            rows->SetPixel(x, y, {y / 39.f, 1 - y / 50.f, float(y % 5) / 4.f, 0.5f + float(y % 2) * 0.5f});
        }
    busy->Apply();
    rows->Apply();
    auto* r = Add(engine::Sprite::Create(busy, {0.5f, 0.5f}, 4));
    struct Case {
        bool flipX, flipY;
        Vector3 pos;
    };
    // The offsets push different edges off the small screen. At (-3, -1) the picture spans x -50
    // to 250 and y -30 to 170 there, but x 110 to 410 and y 60 to 260 on the large one, where it
    // fits whole.
    const Case cases[] = {
        {false, false, {0, 0, 0}},      {true, false, {0.25f, -0.5f, 0}}, {false, true, {-1.5f, 0.75f, 0}},
        {true, true, {2.5f, 1.25f, 0}}, {false, false, {-3, -1, 0}},
    };
    for (const auto& t : {busy, rows})
        for (const Case& c : cases) {
            r->sprite = engine::Sprite::Create(t, {0.5f, 0.5f}, 4);
            r->flipX = c.flipX;
            r->flipY = c.flipY;
            r->transform()->SetPosition(c.pos);
            // Holds copies of the pixels, so the small frame is still there to compare after the
            // large one is drawn.
            std::vector<uint32_t> shown[2];
            for (int big = 0; big < 2; ++big) {
                // Screen size and orthographicSize have to change together: 9 units of height on
                // 180 pixels and 18 on 360 both give 20 pixels per unit. Otherwise the frames
                // would differ in scale and could not be compared.
                e.screen().width = big ? 640 : 320;
                e.screen().height = big ? 360 : 180;
                camera->orthographicSize = big ? 9.f : 4.5f; // 20 pixels per unit on both
                e.StepFrames(1);
                shown[big] = render->CaptureFrame()->pixels();
            }
            int differing = 0;
            // Both views share their centre, (160, 90) on the small screen and (320, 180) on the
            // large, so a small-screen pixel matches the one 160 to the right and 90 up. The
            // comparison is exact, with no tolerance: clipping must not change even the rounding.
            for (int y = 0; y < 180; ++y)
                for (int x = 0; x < 320; ++x)
                    differing += shown[0][size_t(y) * 320 + size_t(x)] !=
                                 shown[1][size_t(y + 90) * 640 + size_t(x + 160)];
            EXPECT_EQ(differing, 0) << "flip " << c.flipX << c.flipY << " at " << c.pos.x << ", " << c.pos.y
                                    << (t == rows ? " (uniform rows)" : "");
        }
}

} // namespace
