// Rotated and mirrored sprites land where the transform puts each of their pixels, at
// quarter turns and at other angles alike (cached turned copies, rounded to a step of a
// couple of degrees, or mapped back per pixel when far larger than the screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::Color;
using engine::Vector2;

constexpr Color kRed{1, 0, 0}, kBlue{0, 0, 1}, kBlack{0, 0, 0};
constexpr int kW = 40, kH = 20, kCorner = 10; // sprite pixels; 20 per unit, as on screen

/// Red, with a blue square in its top-right corner: no turn or mirror maps it onto itself.
std::shared_ptr<engine::Sprite> CornerSprite() {
    auto t = std::make_shared<engine::Texture2D>(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            t->SetPixel(x, y, x >= kW - kCorner && y >= kH - kCorner ? kBlue : kRed);
    t->Apply();
    return engine::Sprite::Create(t, {0.5f, 0.5f}, 20);
}

/// Two triangles sharing an edge that cover the screen rectangle x 100..120, y 50..90 with
/// `texture` a quarter turn anticlockwise (its top to the left).
class TurnedTriangles : public engine::OverlayRenderer {
public:
    std::shared_ptr<engine::Texture2D> texture;
    int overlayOrder() const override { return 0; }
    void DrawOverlay(engine::Painter& p) override {
        const Color w{1, 1, 1, 1};
        const engine::PaintVertex v[4] = {
            {{120, 50}, w, {0, 0}}, {{120, 90}, w, {1, 0}}, {{100, 90}, w, {1, 1}}, {{100, 50}, w, {0, 1}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        p.DrawTriangles(texture.get(), v, idx, false);
    }
};

class SpriteRotationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        e.scenes().CreateScene("t");
        render = &engine::RenderSystem::Install(e, {.drawEveryFrame = false});
        auto* camGo = engine::GameObject::Create("Camera");
        camGo->transform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<engine::Camera>();
        camera->backgroundColor = kBlack;
        camera->orthographicSize = 5; // 20 screen pixels per unit on 400 × 200
        auto* go = engine::GameObject::Create("S");
        go->transform()->SetPosition({1, 0.5f, 0});
        sprite = go->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = CornerSprite();
    }
    engine::Engine e{{.screenWidth = 400, .screenHeight = 200}};
    engine::RenderSystem* render = nullptr;
    engine::Camera* camera = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
};

TEST_F(SpriteRotationTest, EveryPixelFollowsTurnMirrorAndScale) {
    struct Case {
        float degrees;
        bool flipX, flipY;
        float scale;
    };
    const Case cases[] = {
        {0, false, false, 1},     {90, false, false, 1},     {180, false, false, 1}, {270, false, false, 1},
        {-90, false, false, 1},   {30, false, false, 1},     {90, true, false, 1},   {90, false, true, 1},
        {270, true, false, 1},    {180, true, true, 1},      {30, true, false, 1},   {90, false, false, 1.5f},
        {270, false, true, 2.5f}, {450, false, false, 1},    {90, true, false, 30},  {30, false, false, 30},
        {47, false, true, 1},     {-133, true, false, 1.5f}, {211, true, true, 2},   {-17, false, false, 30},
    };
    for (const Case& c : cases) {
        sprite->flipX = c.flipX;
        sprite->flipY = c.flipY;
        sprite->transform()->SetLocalRotation(c.degrees);
        sprite->transform()->SetLocalScale({c.scale, c.scale, 1});
        auto frame = render->CaptureFrame();
        const std::string what = std::to_string(c.degrees) + "° flip " + std::to_string(c.flipX) +
                                 std::to_string(c.flipY) + " scale " + std::to_string(c.scale);
        const float rad = c.degrees * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
        // Every third screen pixel, taken back through position, turn, scale and mirror to
        // the sprite pixel it must show; those within a blend's reach of an edge are skipped.
        const float margin = std::max(2 / c.scale, 1.f);
        int wrong = 0, checked = 0;
        for (int y = 1; y < 200 && wrong < 5; y += 3) {
            for (int x = 1; x < 400 && wrong < 5; x += 3) {
                float dx = (float(x) + 0.5f - 220) / c.scale, dy = (float(y) + 0.5f - 110) / c.scale;
                float lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;
                if (c.flipX) lx = -lx;
                if (c.flipY) ly = -ly;
                float ex = std::fabs(lx) - kW / 2.f, ey = std::fabs(ly) - kH / 2.f;
                float cx = lx - (kW / 2.f - kCorner), cy = ly - (kH / 2.f - kCorner);
                bool inside = ex < -margin && ey<-margin, outside = ex> margin || ey > margin;
                bool nearCornerEdge =
                    (std::fabs(cx) < margin && cy > -margin) || (std::fabs(cy) < margin && cx > -margin);
                if ((!inside && !outside) || (inside && nearCornerEdge)) continue;
                Color want = outside ? kBlack : cx > 0 && cy > 0 ? kBlue : kRed;
                Color got = frame->GetPixel(x, y);
                ++checked;
                if (std::fabs(got.r - want.r) > 0.1f || std::fabs(got.b - want.b) > 0.1f) {
                    ++wrong;
                    ADD_FAILURE() << what << ": screen (" << x << ", " << y << ") shows sprite pixel (" << lx
                                  << ", " << ly << ") as " << got.r << "," << got.g << "," << got.b;
                }
            }
        }
        EXPECT_GT(checked, 2000) << what;
    }
}

TEST_F(SpriteRotationTest, TrianglesFormingARectangleKeepTheirMapping) {
    sprite->gameObject()->SetActive(false);
    auto* tri = engine::GameObject::Create("T")->AddComponent<TurnedTriangles>();
    tri->texture = CornerSprite()->texture();
    auto frame = render->CaptureFrame();
    struct Case {
        int x, y; // screen pixel, showing sprite pixel (y - 50, 119 - x)
        Color want;
    };
    const Case cases[] = {{102, 87, kBlue}, {112, 87, kRed},  {102, 70, kRed},  {118, 52, kRed},
                          {105, 83, kBlue}, {98, 70, kBlack}, {110, 92, kBlack}};
    for (const Case& c : cases) {
        Color got = frame->GetPixel(c.x, c.y);
        EXPECT_NEAR(got.r, c.want.r, 0.1f) << c.x << "," << c.y;
        EXPECT_NEAR(got.b, c.want.b, 0.1f) << c.x << "," << c.y;
    }
}

} // namespace
