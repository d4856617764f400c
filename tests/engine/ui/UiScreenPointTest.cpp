// Where the automation driver taps: element centres, or world objects through the camera.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UiScreenPoint.h"

namespace {

class UiScreenPointTest : public UiFixture {};

TEST_F(UiScreenPointTest, CentreOfAnElement) {
    // Anchors and pivot at the lower left put the element at x 100..140 and y 50..70, so its
    // centre is (120, 60).
    auto* go = Element("E", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {40, 20});
    auto p = engine::UiScreenPoint(*go);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, (engine::Vector2{120, 60}));
}

TEST_F(UiScreenPointTest, GridCellsAreLaidOutFirst) {
    auto* grid = Element("Grid", nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 300});
    grid->AddComponent<engine::GridLayoutGroup>()->cellSize = {50, 50};
    // A takes the first cell, which pushes B to the second: x 50..100 and y 550..600, below the
    // top edge at 600. No frame is stepped, so UiScreenPoint itself has to bring the layout up to
    // date.
    Element("A", grid->transform(), {}, {}, {0.5f, 0.5f}, {}, {});
    auto* b = Element("B", grid->transform(), {}, {}, {0.5f, 0.5f}, {}, {});
    auto p = engine::UiScreenPoint(*b);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, (engine::Vector2{75, 575}));
}

TEST_F(UiScreenPointTest, WorldObjectsGoThroughTheMainCamera) {
    auto* go = engine::GameObject::Create("Thing");
    // Without a main camera there is no point to return.
    EXPECT_FALSE(engine::UiScreenPoint(*go));
    auto* cam = engine::GameObject::Create("Cam");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 3; // 100 px per unit
    // One unit right and one down from the screen centre (400, 300) gives (500, 200).
    go->transform()->SetPosition({1, -1, 0});
    auto p = engine::UiScreenPoint(*go);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 500, 1e-3);
    EXPECT_NEAR(p->y, 200, 1e-3);
}

} // namespace
