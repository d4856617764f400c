// The toolbox operations that use the renderer and the interface toolkit.
#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Util.h"
#include "tests/foundation/FoundationFixture.h"
#include "tests/support/TempDataDir.h"

using namespace engine;

namespace {

class UtilGreyTest : public foundationtest::FoundationTest {};

TEST_F(UtilGreyTest, SetGreyChangesTheObjectsOwnImageAndText) {
    GameObject* go = GameObject::CreateUI("Button");
    auto* image = go->AddComponent<Image>();
    auto* text = go->AddComponent<Text>();
    GameObject* child = GameObject::CreateUI("Label", go->transform());
    auto* childText = child->AddComponent<Text>();
    // The label's text is checked to stay ungreyed, because SetGrey works on the components of the
    // object it is given and does not walk down to children.
    Util::SetGrey(go, true);
    EXPECT_TRUE(image->isGrey());
    EXPECT_TRUE(text->isGrey());
    EXPECT_FALSE(childText->isGrey());
    Util::SetGrey(go, false);
    EXPECT_EQ(image->material, nullptr); // back to the default material
    EXPECT_EQ(text->material, nullptr);
    Util::SetGrey(nullptr, true);
    GameObject* bare = GameObject::CreateUI("Bare");
    Util::SetGrey(bare, true); // neither component: nothing to do
}

TEST_F(UtilGreyTest, SetGreyWithChildrenReachesInactiveDescendants) {
    GameObject* root = GameObject::CreateUI("Panel");
    auto* rootImage = root->AddComponent<Image>();
    GameObject* hidden = GameObject::CreateUI("Hidden", root->transform());
    // This makes Deep inactive in the hierarchy too, so a walk that visited active objects alone
    // would miss both of its components.
    hidden->SetActive(false);
    GameObject* deep = GameObject::CreateUI("Deep", hidden->transform());
    auto* deepText = deep->AddComponent<Text>();
    auto* deepImage = deep->AddComponent<Image>();
    Util::SetGreyWithChildren(root, true);
    EXPECT_TRUE(rootImage->isGrey());
    EXPECT_TRUE(deepText->isGrey());
    EXPECT_TRUE(deepImage->isGrey());
    Util::SetGreyWithChildren(root, false);
    EXPECT_FALSE(rootImage->isGrey());
    EXPECT_FALSE(deepText->isGrey());
    Util::SetGreyWithChildren(nullptr, true);
}

class UtilCameraTest : public ::testing::TestWithParam<std::tuple<int, int, int, int>> {};

// The test builds its own engine instead of using a fixture, because the screen size is a
// parameter and has to be in the configuration before the engine exists.
TEST_P(UtilCameraTest, GetCamViewTexIsHalfTheCamerasPixelSizeAndOpaque) {
    auto [w, h, wantW, wantH] = GetParam();
    Log::SetConsole(false);
    EngineConfig config = foundationtest::TestConfig();
    config.screenWidth = w;
    config.screenHeight = h;
    Engine e(config);
    e.scenes().CreateScene("t");
    // No frame is stepped in this test, so the picture checked below comes from the drawing that
    // GetCamViewTex does itself.
    RenderSystem::Install(e, RenderTargetOptions{.drawEveryFrame = false});
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    // The alpha of 0.25 is there to be overruled: a result of 1 shows that the picture is made
    // opaque, while the full blue shows that the background was really drawn.
    cam->backgroundColor = Color(0, 0, 1, 0.25f);
    auto tex = Util::GetCamViewTex(cam);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), wantW);
    EXPECT_EQ(tex->height(), wantH);
    EXPECT_FLOAT_EQ(tex->GetPixel(wantW / 2, wantH / 2).a, 1.f);
    EXPECT_NEAR(tex->GetPixel(wantW / 2, wantH / 2).b, 1.f, 0.01f);
    EXPECT_EQ(Util::GetCamViewTex(nullptr), nullptr);

    testsupport::TempDataDir dir{"camview"};
    const auto png = dir.path / "camview.png";
    Util::SaveTexToPng(tex, png.string());
    ASSERT_TRUE(std::filesystem::exists(png));
    std::string error;
    auto back = Texture2D::LoadFile(png, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), wantW);
    EXPECT_EQ(back->pixels(), tex->pixels());
    // The file has to go before the last two calls, or the final check could not show that saving
    // a null texture writes nothing.
    std::filesystem::remove(png);
    Util::SaveTexToPng(tex, "");
    Util::SaveTexToPng(nullptr, png.string());
    EXPECT_FALSE(std::filesystem::exists(png));
    Log::SetConsole(true);
}

// Halving is integer division, so odd sizes round down: 1081 x 1921 gives 540 x 960, the same as
// 1080 x 1920.
INSTANTIATE_TEST_SUITE_P(Sizes, UtilCameraTest,
                         ::testing::Values(std::tuple{1080, 1920, 540, 960}, std::tuple{1081, 1921, 540, 960},
                                           std::tuple{1334, 750, 667, 375}));

} // namespace
