// Toasts: recorded when asked for from any thread, shown one after another for 2 s or 3.5 s
// as a dark pill with white text near the bottom of the screen, over the scene.
#include <algorithm>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/platform/AndroidSimulator.h"
#include "engine/platform/Java.h"
#include "engine/platform/ToastBoard.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/platform/PlatformFixture.h"

namespace {

using engine::AndroidSim;
using engine::JavaClass;
using engine::JavaObject;

// Follows toasts from the request to the pixels. ShowToast records the text at once on the calling
// thread, while the simulator takes it up and shows it as frames are stepped on the test thread.
// The fixture makes a camera that clears to green, installs the render system and the simulated
// Android, then looks up the simulator; time is counted in frames of 1/30 s. A green pixel
// therefore means that the toast does not cover that place.
constexpr engine::Color kGreen{0, 1, 0, 1};

class ToastTest : public platformtest::PlatformTest {
protected:
    ToastTest() {
        auto* go = engine::GameObject::Create("Camera");
        go->transform()->SetPosition({0, 0, -10});
        go->AddComponent<engine::Camera>()->backgroundColor = kGreen;
        // With drawEveryFrame off, the one test that looks at pixels asks for them through
        // CaptureFrame.
        render = &engine::RenderSystem::Install(e, {.drawEveryFrame = false});
        AndroidSim::Install(e);
        // Needs the Install above: at(0) expects the simulator to be in the scene already.
        sim = e.FindObjectsOfType<engine::AndroidSimulator>().at(0);
    }
    void Frames(int n) { e.StepFrames(n, 1.f / 30); }

    engine::RenderSystem* render = nullptr;
    engine::AndroidSimulator* sim = nullptr;
};

// kGreen passes neither this test nor IsWhite, as its green is 1 and its red 0, so scene pixels
// are not counted as toast.
bool IsDark(engine::Color c) {
    return c.r < 0.3f && c.g < 0.35f && c.b < 0.3f;
}
bool IsWhite(engine::Color c) {
    return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
}

TEST_F(ToastTest, AToastIsRecordedAndDrawnAsAPillNearTheBottom) {
    AndroidSim::ShowToast("青少年模式已开启");
    EXPECT_EQ(AndroidSim::toasts(), std::vector<std::string>{"青少年模式已开启"});
    EXPECT_TRUE(log.Contains("android: toast 青少年模式已开启"));
    Frames(10); // past the fade-in
    ASSERT_EQ(sim->currentToast(), "青少年模式已开启");

    auto frame = render->CaptureFrame();
    ASSERT_NE(frame, nullptr);
    const int w = frame->width(), h = frame->height();
    // For a height of 270 this is int(32.4) = 32. Rows count upwards from the bottom of the
    // screen, so the scan below covers rows 34 to 61.
    const int pillBottom = int(h * 0.12f);
    // Scan the row through the pill's middle: dark pill, white strokes of the text inside it.
    int dark = 0, white = 0, darkFrom = w, darkTo = -1;
    for (int y = pillBottom + 2; y < pillBottom + 30; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color c = frame->GetPixel(x, y);
            if (IsDark(c)) {
                ++dark;
                darkFrom = std::min(darkFrom, x);
                darkTo = std::max(darkTo, x);
            }
            if (IsWhite(c)) ++white;
        }
    EXPECT_GT(dark, 500);
    EXPECT_GT(white, 40) << "the text is drawn";
    EXPECT_NEAR((darkFrom + darkTo) / 2.0, w / 2.0, 3) << "centred";
    EXPECT_EQ(frame->GetPixel(w / 2, h / 2), kGreen) << "the rest of the screen is the scene";
    EXPECT_EQ(frame->GetPixel(w / 2, pillBottom - 3), kGreen) << "the pill stays above the bottom margin";
    // Rounded: the pill's corner pixel shows the scene.
    EXPECT_EQ(frame->GetPixel(darkFrom, pillBottom), kGreen);
}

TEST_F(ToastTest, ShortAndLongToastsShowOneAfterAnother) {
    AndroidSim::ShowToast("short", false);
    AndroidSim::ShowToast("long", true);
    struct Step {
        int frames;
        const char* showing;
    };
    // 2 s = 60 frames, then 3.5 s = 105 frames.
    const Step steps[] = {{1, "short"}, {57, "short"}, {4, "long"}, {100, "long"}, {6, ""}};
    // The totals checked are 1, 58, 62, 162 and 168: a few frames either side of the changes at 60
    // and 60 + 105 = 165, so the test does not hang on the exact frame of a change.
    int total = 0;
    for (const Step& s : steps) {
        Frames(s.frames);
        total += s.frames;
        EXPECT_EQ(sim->currentToast(), s.showing) << "after " << total << " frames";
    }
}

TEST_F(ToastTest, TheToastClassShowsFromTheInterfaceThread) {
    JavaObject activity = AndroidSim::CurrentActivity();
    activity.Call(
        "runOnUiThread", {std::shared_ptr<engine::JavaProxy>(engine::JavaRunnable::Make([activity] {
            JavaClass toast(AndroidSim::kToastClass);
            JavaObject::From(
                toast.CallStatic("makeText", {activity.Share(), std::string("游戏未设置找回密码联系方式"),
                                              toast.GetStatic("LENGTH_SHORT")}))
                .Call("show");
        }))});
    // Waits until the runnable has asked for its toast. No frame has been stepped by then, so the
    // text is recorded but not yet showing.
    AndroidSim::FlushUiThread();
    EXPECT_EQ(AndroidSim::toasts(), std::vector<std::string>{"游戏未设置找回密码联系方式"});
    EXPECT_EQ(sim->currentToast(), "") << "drawn only once the main thread takes it";
    Frames(1);
    EXPECT_EQ(sim->currentToast(), "游戏未设置找回密码联系方式");
}

TEST_F(ToastTest, ToastsFromManyThreadsAreAllRecorded) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([i] {
            for (int k = 0; k < 25; ++k)
                AndroidSim::ShowToast("t" + std::to_string(i));
        });
    // The count is read after the joins, when all 4 × 25 = 100 calls are over.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(AndroidSim::toasts().size(), 100u);
    // One frame takes up the requests: one toast shows, kMaxWaiting wait, and each of the others
    // leaves one line in the log.
    Frames(1);
    // Like Android, a flood is cut: one on screen, the rest of the queue bounded.
    EXPECT_EQ(log.Count("too many toasts waiting"), 100u - 1 - engine::ToastBoard::kMaxWaiting);
}

} // namespace
