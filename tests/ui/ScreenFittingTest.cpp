// Screen fitting: background pictures covering the canvas, the canvas scaler's match by
// aspect ratio, image shadows following their image, and screenshot files and numbers.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "gameplay/GameplayTypes.h"
#include "tests/support/TempDataDir.h"
#include "ui/BackgroundFitter.h"
#include "ui/ScreenShot.h"
#include "ui/UGuiImageShadow.h"
#include "ui/UICanvasScaler.h"
#include "ui/UIManager.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Only the rect is filled in, because the tests built on it need nothing but a width and a height.
// Each call makes a new sprite, so comparing the pointers tells one picture from another.
std::shared_ptr<engine::Sprite> Picture(float w, float h) {
    auto s = std::make_shared<engine::Sprite>();
    s->rect = {0, 0, w, h};
    return s;
}

// Gives null for an object whose transform is a plain one. The callers dereference the result
// unchecked, so pass only objects made with CreateUI.
engine::RectTransform* Rect(engine::GameObject* go) {
    return dynamic_cast<engine::RectTransform*>(go->transform());
}

/// Width and height stored in a PNG file's header; nullopt when it is no PNG.
std::optional<std::array<uint32_t, 2>> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    // 24 bytes reach just past the two numbers wanted: 8 of signature, 4 of chunk length, 4 of
    // chunk type, then the width at 16 and the height at 20. A shorter file fails the read and
    // gives nullopt.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    if (h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return std::nullopt;
    // PNG stores its numbers with the highest byte first. For 1080 the bytes are 0, 0, 4, 56,
    // which gives 4 * 256 + 56. The casts come before the shifts because a byte of 128 or more,
    // promoted to a signed int, would not fit after a shift by 24.
    auto be = [&](int at) {
        return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 | h[at + 3];
    };
    return std::array<uint32_t, 2>{be(16), be(20)};
}

/// Moves and scales its object in Update, as an animation would before the late updates.
class Mover : public engine::Behaviour {
public:
    // Large against the tolerance of 1e-3 in the follow test, so a shadow that lags one frame
    // behind is off by 10 and 4 and cannot pass.
    Vector3 step{10, -4, 0};
    void Update() override {
        transform()->SetPosition(transform()->position() + step);
        transform()->SetLocalScale(transform()->localScale() * 1.1f);
        transform()->SetLocalRotation(transform()->localRotation() + 5);
    }
    static void Reflect(engine::TypeBuilder<Mover>& t) { Behaviour::Reflect(t); }
};

// The engine does not exist until Start is called, so each test calls it before it creates objects
// or uses the other builders. Tests that need several screen sizes call it again for each of them.
class ScreenFittingTest : public ::testing::Test {
protected:
    ScreenFittingTest() { engine::Log::SetConsole(false); }
    ~ScreenFittingTest() override {
        // The engine goes first, by hand, so that whatever its teardown logs still falls in the
        // time when the console is off. The static instance is cleared next, since it would
        // otherwise point at a manager of the engine just destroyed.
        eng.reset();
        UIManager::SetInstance(nullptr);
        engine::Log::SetConsole(true);
    }

    /// A fresh engine with a screen of `w` × `h` pixels.
    engine::Engine& Start(int w, int h) {
        // Assigning the new engine alone would build it while the old one still lives, as the old
        // one is freed only after make_unique returns. The reset keeps it to one engine at a time.
        eng.reset();
        eng = std::make_unique<engine::Engine>(
            engine::EngineConfig{.dataDir = dir.path, .seed = 1, .screenWidth = w, .screenHeight = h});
        RegisterGameTypes();
        eng->scenes().CreateScene("t");
        return *eng;
    }

    /// The root canvas with the panel manager; the reference resolution follows the
    /// orientation as the manager sets it, so the canvas is the screen at scale 1.
    engine::GameObject* MakeRootCanvas(bool withManager = true) {
        engine::GameObject* root = engine::GameObject::CreateUI("UIRootCanvas");
        // The object stays inactive until the scaler has its reference resolution and the manager
        // its scaler, so both are complete when activation brings them to life.
        root->SetActive(false);
        root->AddComponent<engine::Canvas>();
        auto* scaler = root->AddComponent<engine::CanvasScaler>();
        const auto& screen = eng->screen();
        scaler->referenceResolution = {float(screen.width), float(screen.height)};
        // Without the manager the static instance is left as it is, which is null at the start of
        // a test, and only the object's name marks it as the root canvas.
        if (withManager) {
            auto* ui = root->AddComponent<UIManager>();
            ui->canvasScaler = scaler;
            UIManager::SetInstance(ui);
        }
        root->SetActive(true);
        return root;
    }

    /// A full-screen picture with the fitter, created and started like the scene's.
    BackgroundFitter* MakeBackground(engine::Transform* parent, std::shared_ptr<engine::Sprite> sprite) {
        // A null parent is allowed and leaves the picture with no canvas above it. The sprite is
        // set while the object is inactive, so the fitter finds it when it starts.
        engine::GameObject* go = engine::GameObject::CreateUI("Background", parent);
        go->SetActive(false);
        go->AddComponent<engine::Image>()->sprite = std::move(sprite);
        auto* fitter = go->AddComponent<BackgroundFitter>();
        go->SetActive(true);
        eng->StepFrames(1);
        return fitter;
    }

    // Declared before the engine and so destroyed after it: the engine has its data directory in
    // here.
    testsupport::TempDataDir dir{"fit"};
    std::unique_ptr<engine::Engine> eng;
};

} // namespace

// The expected sizes follow from the two aspect ratios. A 1334x750 canvas has 1.779. A 1000x500
// picture has 2, so the height becomes 750 and the width 750 * 2 = 1500. A square picture has 1,
// so the width becomes 1334 and the height the same. On a 750x1334 canvas the width is 750
// whatever the picture, so 1000x500 gives 750 / 2 = 375.
TEST_F(ScreenFittingTest, TheBackgroundCoversTheCanvasWithoutDistortion) {
    struct Case {
        int screenW, screenH;
        float a, b;
        Vector2 anchor, size, anchoredPosition;
    };
    // The odd position 7, 9 stands for "left alone": it differs from zero, so a fitter that resets
    // the position can be told from one that does not touch it.
    const Vector2 centre{0.5f, 0.5f}, top{0.5f, 1.f}, untouched{7, 9}, zero{0, 0};
    const Case cases[] = {
        {1334, 750, 1000, 500, centre, {1500, 750}, untouched}, // wider than the canvas: fills the height
        {1334, 750, 1000, 1000, top, {1334, 1334}, zero},       // narrower: fills the width from the top
        {1334, 750, 1334, 750, top, {1334, 750}, zero},         // the same aspect counts as narrower
        {750, 1334, 1000, 500, centre, {750, 375}, untouched},  // portrait: always the width, centred
        {750, 1334, 500, 1000, centre, {750, 1500}, untouched},
        {1000, 1000, 400, 100, centre, {1000, 250}, untouched}, // a square canvas counts as portrait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH << " picture " << c.a << "x" << c.b);
        Start(c.screenW, c.screenH);
        engine::GameObject* root = MakeRootCanvas();
        // The sizes in the table are in canvas units and hold only while the canvas is as large as
        // the screen, so the case stops here if it is not.
        ASSERT_FLOAT_EQ(Rect(root)->rect().width, float(c.screenW));
        ASSERT_FLOAT_EQ(Rect(root)->rect().height, float(c.screenH));

        engine::GameObject* go = engine::GameObject::CreateUI("Background", root->transform());
        go->SetActive(false);
        go->AddComponent<engine::Image>()->sprite = Picture(c.a, c.b);
        // Set before activation, so that the fitter's first run already meets a position it could
        // overwrite.
        Rect(go)->anchoredPosition = untouched;
        go->AddComponent<BackgroundFitter>();
        go->SetActive(true);
        eng->StepFrames(1);

        engine::RectTransform* rt = Rect(go);
        EXPECT_EQ(rt->anchorMin, c.anchor);
        EXPECT_EQ(rt->anchorMax, c.anchor);
        EXPECT_EQ(rt->pivot, c.anchor);
        EXPECT_NEAR(rt->sizeDelta.x, c.size.x, 1e-3);
        EXPECT_NEAR(rt->sizeDelta.y, c.size.y, 1e-3);
        EXPECT_EQ(rt->anchoredPosition, c.anchoredPosition);
    }
}

// The second picture changes the rule as well as the size. 1000x500 is wider than the canvas,
// while 500x1000 has the aspect 0.5 and is narrower, so it gets the full width of 1334, the height
// 1334 / 0.5 = 2668 and the pivot at the top.
TEST_F(ScreenFittingTest, ANewPictureIsFittedAgainThroughSetImageSize) {
    Start(1334, 750);
    engine::GameObject* root = MakeRootCanvas();
    BackgroundFitter* fitter = MakeBackground(root->transform(), Picture(1000, 500));
    auto next = Picture(500, 1000);
    fitter->SetImageSize(next);
    auto* image = fitter->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite, next);
    EXPECT_EQ(Rect(fitter->gameObject())->sizeDelta, Vector2(1334, 2668));
    EXPECT_EQ(Rect(fitter->gameObject())->pivot, Vector2(0.5f, 1.f));

    // Without a sprite the picture keeps its size and is fitted by it; an empty one has no
    // aspect to keep: logged, nothing changes.
    image->sprite = nullptr;
    // With no sprite the aspect comes from this size: 200 / 100 = 2 is wider than the canvas, so
    // the result is 750 high and 1500 wide.
    Rect(fitter->gameObject())->sizeDelta = {200, 100};
    fitter->SetImageSize(nullptr);
    EXPECT_EQ(Rect(fitter->gameObject())->sizeDelta, Vector2(1500, 750));
    // One side of zero is enough to leave no usable aspect. The other side is 300 so that the
    // check below can see that neither number was changed.
    Rect(fitter->gameObject())->sizeDelta = {0, 300};
    // Opened only now, so the message has to come from the call with the empty picture and not
    // from the two calls before it.
    engine::LogCapture log;
    fitter->SetImageSize(nullptr);
    EXPECT_TRUE(log.Contains("no size to fit"));
    EXPECT_EQ(Rect(fitter->gameObject())->sizeDelta, Vector2(0, 300));
}

TEST_F(ScreenFittingTest, WithoutAPanelManagerTheObjectNamedUIRootCanvasIsTheCanvas) {
    Start(750, 1334);
    engine::GameObject* root = MakeRootCanvas(false);
    engine::LogCapture log;
    BackgroundFitter* fitter = MakeBackground(root->transform(), Picture(1000, 500));
    // The message is logged even though the fitter goes on to find the canvas by its name, as the
    // fitted size in the next check shows.
    EXPECT_TRUE(log.Contains("GetManagerRecttransform is null"));
    EXPECT_EQ(Rect(fitter->gameObject())->sizeDelta, Vector2(750, 375));

    // And with no canvas at all the picture keeps its native size.
    Start(750, 1334);
    // The new engine has no object called UIRootCanvas and the picture gets no parent, so neither
    // way of finding a canvas works.
    fitter = MakeBackground(nullptr, Picture(1000, 500));
    // 100x100 is the size the object has when nobody sets one. Neither the sprite's 1000x500 nor,
    // after the second call, its 10x10 replaces it.
    EXPECT_EQ(Rect(fitter->gameObject())->sizeDelta, Vector2(100, 100))
        << "not even the native size is taken";
    fitter->SetImageSize(Picture(10, 10));
    EXPECT_EQ(Rect(fitter->gameObject())->sizeDelta, Vector2(100, 100));
}

// The longer side divided by the shorter is held against 1.778, and the outcome is mirrored
// between the orientations. In portrait a ratio below it gives 1 and one above it gives 0; in
// landscape it is the other way round. That is why 1080x1920 gives 1 and 1920x1080 gives 0, both
// at 1.7778, while 1334x750 at 1.7787 falls on the other side.
TEST_F(ScreenFittingTest, TheCanvasMatchesHeightOrWidthByTheScreensAspect) {
    struct Case {
        int w, h;
        float match;
    };
    // Neither 0 nor 1, so a scaler that was left alone cannot be mistaken for one that was set.
    const float unchanged = 0.37f;
    const Case cases[] = {
        {1080, 1920, 1},                  // 1.7778 is below 1.778
        {1080, 2340, 0},                  // a long portrait screen keeps the full width
        {750, 1334, 0},                   // 1.7787
        {768, 1024, 1},  {2340, 1080, 1}, // a long landscape screen keeps the full height
        {1920, 1080, 0},                  // exactly 16:9 counts as squarer
        {1334, 750, 1},  {1024, 768, 0},  {1000, 1000, unchanged}, // square
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Start(c.w, c.h);
        engine::GameObject* root = engine::GameObject::CreateUI("UIRootCanvas");
        root->SetActive(false);
        root->AddComponent<engine::Canvas>();
        auto* scaler = root->AddComponent<engine::CanvasScaler>();
        // A square screen is not narrower than high and so takes the landscape reference.
        scaler->referenceResolution = c.w < c.h ? Vector2(750, 1334) : Vector2(1334, 750);
        scaler->matchWidthOrHeight = unchanged;
        // The component is given no reference to the scaler and has to find the one on its own
        // object.
        auto* fit = root->AddComponent<UICanvasScaler>();
        root->SetActive(true);
        eng->StepFrames(1);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match);

        // The canvas rectangle now keeps the chosen side of the layout.
        engine::Canvas::ForceUpdateCanvases();
        EXPECT_FLOAT_EQ(fit->CanvasWidth(), Rect(root)->sizeDelta.x);
        EXPECT_FLOAT_EQ(fit->CanvasHeight(), Rect(root)->sizeDelta.y);
        // A match of 1 ties the scale to the height. On 2340x1080 it is 1080 / 750 = 1.44, which
        // makes the canvas 1625 wide and exactly 750 high. With 0 the width is the fixed side:
        // 1080x2340 gives 750 by 1625. A square screen keeps the blend of 0.37, which fixes
        // neither side, so nothing is checked for it.
        if (c.match == 1) {
            EXPECT_NEAR(fit->CanvasHeight(), scaler->referenceResolution.y, 0.01);
        } else if (c.match == 0) {
            EXPECT_NEAR(fit->CanvasWidth(), scaler->referenceResolution.x, 0.01);
        }
    }
}

TEST_F(ScreenFittingTest, TheCanvasScalerWithoutAScalerLogsAndReadsZero) {
    Start(1334, 750);
    engine::GameObject* go = engine::GameObject::CreateUI("NoScaler");
    auto* fit = go->AddComponent<UICanvasScaler>();
    // Opened after the component was added, so the message has to come from the first frame.
    engine::LogCapture log;
    eng->StepFrames(1);
    EXPECT_TRUE(log.Contains("no CanvasScaler"));
    EXPECT_FLOAT_EQ(fit->CanvasWidth(), 0.f);
}

TEST_F(ScreenFittingTest, TheShadowIsAFirstSiblingCopyInTranslucentBlack) {
    Start(1334, 750);
    engine::GameObject* root = MakeRootCanvas();
    engine::GameObject* panel = engine::GameObject::CreateUI("Panel", root->transform());
    // This sibling already holds index 0, so the shadow passes only if it is moved to the very
    // front and not just placed ahead of its own image.
    engine::GameObject::CreateUI("Before", panel->transform());
    engine::GameObject* go = engine::GameObject::CreateUI("Logo", panel->transform());
    go->SetActive(false);
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = Picture(64, 32);
    image->type = engine::ImageType::Sliced;
    // Opaque red, so that a shadow that copied or tinted the image's colour would show up against
    // the expected black at 0.3.
    image->color = engine::Color(1, 0, 0, 1);
    Rect(go)->sizeDelta = {120, 40};
    go->transform()->SetLocalScale({2, 2, 1});
    go->transform()->SetLocalRotation(30);
    go->transform()->SetPosition({400, 300, 0});
    go->AddComponent<UGuiImageShadow>();
    go->SetActive(true);
    eng->StepFrames(1);

    engine::Transform* first = panel->transform()->GetChild(0);
    ASSERT_EQ(first->gameObject()->name(), "Logo_shadow");
    auto* shadow = first->gameObject()->GetComponent<engine::Image>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->sprite, image->sprite);
    EXPECT_EQ(shadow->type, engine::ImageType::Sliced);
    EXPECT_EQ(shadow->color, engine::Color(0, 0, 0, 0.3f));
    EXPECT_EQ(Rect(first->gameObject())->sizeDelta, Vector2(120, 40));
    EXPECT_EQ(first->localScale(), Vector3(2, 2, 1));
    EXPECT_NEAR(first->rotation(), 30, 1e-3);
    // No offset is set in this test, so 3, 3 is the component's default. It is added to the
    // position as it stands: the scale of 2 does not turn it into 6, 6.
    Vector3 expected = go->transform()->position() + Vector3(3, 3, 0);
    EXPECT_NEAR(first->position().x, expected.x, 1e-3);
    EXPECT_NEAR(first->position().y, expected.y, 1e-3);
}

TEST_F(ScreenFittingTest, TheShadowFollowsItsImageInTheSameFrameButNotItsSprite) {
    Start(1334, 750);
    engine::GameObject* root = MakeRootCanvas();
    engine::GameObject* go = engine::GameObject::CreateUI("Icon", root->transform());
    go->SetActive(false);
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = Picture(10, 10);
    auto* cast = go->AddComponent<UGuiImageShadow>();
    // Set before activation, and with mixed signs, so that a swapped axis or a lost sign cannot
    // pass.
    cast->offset = {-5, 8, 0};
    go->SetActive(true);
    eng->StepFrames(1);
    // Searched for under the root, because the shadow is a sibling of its image and not a child.
    // It therefore inherits no movement from the image and has to be updated each frame.
    engine::Transform* shadow = root->transform()->Find("Icon_shadow");
    ASSERT_NE(shadow, nullptr);

    go->AddComponent<Mover>();
    for (int frame = 0; frame < 3; ++frame) {
        eng->StepFrames(1);
        SCOPED_TRACE(frame);
        // Read after the frame, when Mover has already moved the image, so it matches only a
        // shadow updated later in the same frame.
        Vector3 expected = go->transform()->position() + Vector3(-5, 8, 0);
        EXPECT_NEAR(shadow->position().x, expected.x, 1e-3);
        EXPECT_NEAR(shadow->position().y, expected.y, 1e-3);
        EXPECT_EQ(shadow->localScale(), go->transform()->localScale());
        EXPECT_NEAR(shadow->rotation(), go->transform()->rotation(), 1e-3);
    }
    // Holding the first sprite keeps it alive, so the comparison below is with the real object and
    // not with an address that may have been reused.
    auto old = image->sprite;
    image->sprite = Picture(20, 20);
    eng->StepFrames(1);
    EXPECT_EQ(shadow->gameObject()->GetComponent<engine::Image>()->sprite, old);
}

TEST_F(ScreenFittingTest, DestroyingTheCasterTakesTheShadowAlong) {
    Start(1334, 750);
    engine::GameObject* root = MakeRootCanvas();
    engine::GameObject* go = engine::GameObject::CreateUI("Icon", root->transform());
    go->AddComponent<engine::Image>();
    auto* cast = go->AddComponent<UGuiImageShadow>();
    eng->StepFrames(1);
    // A Ref can still be asked whether its object exists after the object is gone, where a plain
    // pointer would dangle.
    engine::Ref<engine::GameObject> shadow(root->transform()->Find("Icon_shadow")->gameObject());
    ASSERT_TRUE(shadow.Exists());
    engine::LogCapture log;
    // Only the component is destroyed, not its object, so the shadow has to be removed by the
    // component's own clean-up.
    engine::Destroy(cast);
    eng->StepFrames(2);
    EXPECT_TRUE(log.Contains("Script was destroyed"));
    EXPECT_FALSE(shadow.Exists());
    EXPECT_NE(go->GetComponent<engine::Image>(), nullptr) << "the image itself stays";
}

// The name is put together as prefix, channel, width, X, height, underscore, number. Each case has
// a new component, so its number starts at 0.
TEST_F(ScreenFittingTest, ScreenshotFilesAreNamedAfterChannelAndScreenSize) {
    struct Case {
        int w, h;
        std::string prefix;
        std::optional<EChannelType> channel;
        std::string file;
    };
    const Case cases[] = {
        {1080, 2340, "", EChannelType::GooglePlay, "GooglePlay1080X2340_0.png"},
        {1334, 750, "shot_", EChannelType::TapTap, "shot_TapTap1334X750_0.png"},
        {640, 360, "", std::nullopt, "None640X360_0.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Start(c.w, c.h);
        // No frame is stepped between this and the check, so the picture has to be rendered and
        // written before ScreenShotEvent returns.
        engine::RenderSystem::Install(*eng, {.drawEveryFrame = false});
        auto* shot = engine::GameObject::Create("ScreenShot")->AddComponent<ScreenShot>();
        shot->prefix = c.prefix;
        // With no channel given the component keeps its default, which appears in the file name as
        // None.
        if (c.channel) shot->channelType = *c.channel;
        shot->ScreenShotEvent();
        const auto file = dir.path / "screenshots" / c.file;
        ASSERT_TRUE(std::filesystem::exists(file));
        auto size = PngSize(file);
        ASSERT_TRUE(size);
        EXPECT_EQ((*size)[0], uint32_t(c.w));
        EXPECT_EQ((*size)[1], uint32_t(c.h));
    }
}

// One counter serves all three ways of taking a shot. The custom name uses up number 0 without
// showing it, the key press takes 1 and the call without a name takes 2, so no file ends in _0.
TEST_F(ScreenFittingTest, ScreenshotNumbersRunOnAcrossTheKeyAndBothOperations) {
    Start(320, 200);
    engine::RenderSystem::Install(*eng, {.drawEveryFrame = false});
    auto* shot = engine::GameObject::Create("ScreenShot")->AddComponent<ScreenShot>();
    shot->channelType = EChannelType::Pavo;
    eng->StepFrames(1);
    EXPECT_EQ(shot->gameObject()->scene(), eng->scenes().dontDestroyScene());

    shot->ScreenShotEvent("custom");
    // The key is down for a single frame and gives a single shot.
    eng->input().SetKey(engine::KeyCode::S, true);
    eng->StepFrames(1);
    eng->input().SetKey(engine::KeyCode::S, false);
    eng->StepFrames(3); // held or released, no further shot
    shot->ScreenShotEvent();
    const auto folder = dir.path / "screenshots";
    EXPECT_TRUE(std::filesystem::exists(folder / "custom.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Pavo320X200_1.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Pavo320X200_2.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Pavo320X200_3.png"));
    int files = 0;
    // Counting the whole folder also catches a surplus file under a name that the checks above do
    // not ask for.
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 3);

    // An absolute name is used as it stands.
    const auto elsewhere = dir.path / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    // The name is passed without an extension; .png is added to absolute names as well.
    shot->ScreenShotEvent((elsewhere / "abs").string());
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "abs.png"));
}

// The failed attempt takes number 0 but writes no file. Once rendering is installed, the next shot
// is therefore number 1.
TEST_F(ScreenFittingTest, AScreenshotWithoutRenderingIsLoggedAndStillCounted) {
    Start(320, 200);
    auto* shot = engine::GameObject::Create("ScreenShot")->AddComponent<ScreenShot>();
    engine::LogCapture log;
    shot->ScreenShotEvent();
    EXPECT_TRUE(log.Contains("nothing renders the screen"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "screenshots" / "None320X200_0.png"));
    engine::RenderSystem::Install(*eng, {.drawEveryFrame = false});
    shot->ScreenShotEvent();
    EXPECT_TRUE(std::filesystem::exists(dir.path / "screenshots" / "None320X200_1.png"));
}
