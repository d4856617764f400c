// The anti-addiction bridge over the stand-in SDK: set-up parameters in order, verdicts
// delivered on the SDK's own thread (toasts, the user read, unknown codes only logged), the
// failed check's message box and exit, the release, and the plugin's toast helper.
#include <algorithm>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/ResourceCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/PavoContext.h"
#include "services/PavoFcm.h"
#include "services/ToastUtils.h"
#include "services/UnionFcmUser.h"
#include "tests/services/PlatformServicesFixture.h"
#include "ui/MessageBoxUI.h"

namespace {

using engine::AndroidSim;
using engine::FcmSdkSim;
using servicestest::LineThreads;

// Drives PavoFcm through settings that queue verdict codes in the simulated SDK, then checks the
// log, the toasts, the message box and the quit state. Verdicts runs the whole path: it stores the
// codes, calls InitSDK, moves the SDK's time forward and lets Settle run the effects. Tests about
// timing or set-up call InitSDK themselves and move the time in small steps. Records and log lines
// pile up within a test, so those that look at a second phase clear them first.
class PavoFcmTest : public servicestest::PlatformServicesTest {
protected:
    PavoFcmTest() {
        // With these two values the first verdict is due at 400 ms and the following ones 100 ms
        // apart, so three codes arrive at 400, 500 and 600 ms. The ordering test steps through
        // exactly these times.
        Set("fcm.delayMs", "400");
        Set("fcm.intervalMs", "100");
        fcm = engine::GameObject::Create("PavoFcm")->AddComponent<PavoFcm>();
        Frame();
    }

    /// Sets the SDK up, lets it send `verdicts`, and lets their effects run: the main thread's
    /// share, then the interface thread's toasts.
    void Verdicts(const std::string& verdicts) {
        Set("fcm.verdict", verdicts);
        fcm->InitSDK("game-7", "pw", "help@example.com", 1);
        // Must come before Settle, which has nothing to run until the SDK has delivered. Ten
        // seconds leaves ample room for the delay and a list of codes.
        AdvanceFcm(10'000);
        Settle();
    }
    void Settle() {
        // The frame goes first so that whatever it posts to the interface thread is covered by the
        // flush after it.
        Frame();
        AndroidSim::FlushUiThread();
    }
    // Null means that no box was found; the quiet verdicts expect exactly that.
    MessageBoxUI* Box() {
        auto boxes = e.FindObjectsOfType<MessageBoxUI>();
        return boxes.empty() ? nullptr : boxes.front();
    }

    // Lives as long as its game object; a test that destroys the object must not use the pointer
    // afterwards.
    PavoFcm* fcm = nullptr;
};

TEST_F(PavoFcmTest, InitSdkHandsTheParametersAndAListenerToTheSdk) {
    Set("fcm.verdict", "");
    fcm->InitSDK("game-7", "secret-pw", "help@example.com", 2);
    EXPECT_TRUE(log.Contains("初始化 青鸾游盒防沉迷 : game-7"));
    const FcmSdkSim::State s = FcmSdkSim::state();
    EXPECT_TRUE(s.initialized);
    EXPECT_TRUE(s.hadActivity);
    EXPECT_FALSE(s.debug); // setDebug(false) after initSDK
    EXPECT_EQ(s.gameId, "game-7");
    EXPECT_EQ(s.defaultPassword, "secret-pw");
    EXPECT_EQ(s.contact, "help@example.com");
    EXPECT_EQ(s.orientation, 2);
    EXPECT_TRUE(fcm->isSdkInit());
}

struct VerdictCase {
    int code;
    std::string toast; // empty: none
};

// One component serves all cases, and InitSDK runs again for each of them. Without the two clears,
// the toast of 1001 would still be in the list compared for 1002, and the header search would stop
// at the first case's line.
TEST_F(PavoFcmTest, EachVerdictIsLoggedAndTheYouthModeOnesToast) {
    const VerdictCase cases[] = {
        {100, ""},
        {1001, "青少年模式已关闭"},
        {1002, "青少年模式已开启"},
        {1003, "游戏未设置找回密码联系方式"},
        {9999, ""},
        {-1, ""},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.code);
        AndroidSim::ClearRecords();
        log.Clear();
        // The text after the colon becomes the message: "1001:note 1001" is logged as "code =
        // 1001,msg = note 1001".
        Verdicts(std::to_string(c.code) + ":note " + std::to_string(c.code));
        auto lines = Lines();
        auto header = std::find(lines.begin(), lines.end(), "防沉迷回调-------");
        ASSERT_NE(header, lines.end());
        ASSERT_NE(header + 1, lines.end());
        EXPECT_EQ(*(header + 1),
                  "code = " + std::to_string(c.code) + ",msg = note " + std::to_string(c.code));
        // Compares the whole list, so a toast shown twice fails too.
        EXPECT_EQ(AndroidSim::toasts(),
                  c.toast.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.toast});
        EXPECT_EQ(Box(), nullptr);
        EXPECT_FALSE(engine::Application::isQuitting());
    }
}

TEST_F(PavoFcmTest, AnUnknownCodeIsLoggedAndThePlayerStaysIn) {
    // A bare code without a colon: the SDK supplies the message itself, here "unknown code".
    Verdicts("4242");
    EXPECT_TRUE(log.Contains("code = 4242,msg = unknown code"));
    EXPECT_TRUE(log.Contains("4242 未处理"));
    // Extra frames, so that a box or an exit that came late would still be caught.
    Frame(5);
    EXPECT_TRUE(AndroidSim::toasts().empty());
    EXPECT_EQ(Box(), nullptr);
    EXPECT_FALSE(engine::Application::isQuitting());
    EXPECT_EQ(FcmSdkSim::state().exitCount, 0);
}

TEST_F(PavoFcmTest, VerdictsArriveOnTheSdkThreadAfterItsDelayInTheOrderOfTheSetting) {
    // Made before InitSDK so that it sees the first header line; it keeps one thread id per
    // matching line.
    LineThreads header("防沉迷回调-------");
    // Blanks around a code are accepted. The skipped entry takes no time slot: 1001 arrives at 600
    // ms, not 700, which the count of three after 399 + 1 + 200 ms shows.
    Set("fcm.verdict", "100, 1002 ,oops,1001");
    fcm->InitSDK("game-7", "pw", "mail", 1);
    EXPECT_TRUE(log.Contains("setting fcm.verdict: \"oops\" is not a code, skipped"));
    AdvanceFcm(399);
    EXPECT_TRUE(header.threads().empty());
    AdvanceFcm(1);
    EXPECT_EQ(header.threads().size(), 1u);
    AdvanceFcm(200);
    Settle();
    ASSERT_EQ(header.threads().size(), 3u);
    for (std::thread::id t : header.threads())
        EXPECT_NE(t, std::this_thread::get_id());
    EXPECT_EQ(AndroidSim::toasts(), (std::vector<std::string>{"青少年模式已开启", "青少年模式已关闭"}));
}

TEST_F(PavoFcmTest, ToastsFollowTheLanguageInForce) {
    auto file = [](const std::string& name, const std::string& text) {
        auto f = std::make_shared<engine::TextAsset>();
        f->SetPath("Language/" + name);
        f->text = text;
        return f;
    };
    testsupport::MakeLocalization({file("English", "fcm_youthModeOn=Youth mode is on\n")});
    Verdicts("1002");
    EXPECT_EQ(AndroidSim::toasts(), (std::vector<std::string>{"Youth mode is on"}));
}

TEST_F(PavoFcmTest, AFailedCheckAsksThroughAMessageBoxAndQuitsOnlyOnItsButton) {
    // The box needs this interface; the next test leaves it out and the same code quits at once.
    MakeUIManager();
    Verdicts("2005");
    MessageBoxUI* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->contentText->text, "\n\n防沉迷认证失败\n无法进入游戏\n\n");
    EXPECT_EQ(box->okText->text, "确定");
    EXPECT_FALSE(box->cancelButton->gameObject()->activeSelf());
    Frame(30); // the box waits
    EXPECT_FALSE(engine::Application::isQuitting());
    EXPECT_EQ(FcmSdkSim::state().exitCount, 0);

    // Cleared so that the exit lines found below can only come from the button.
    log.Clear();
    box->okButton->onClick.Invoke();
    EXPECT_TRUE(log.Contains("activity finish"));
    EXPECT_TRUE(log.Contains("LaunchActivity exit"));
    EXPECT_EQ(FcmSdkSim::state().exitCount, 1);
    EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(PavoFcmTest, WithoutAnInterfaceAFailedCheckLeavesAtOnce) {
    Verdicts("2005");
    EXPECT_TRUE(log.Contains("no message box to show"));
    EXPECT_EQ(FcmSdkSim::state().exitCount, 1);
    EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(PavoFcmTest, TheVerifiedVerdictReadsTheUserAndChangesNothingVisible) {
    Set("fcm.userId", "u-42");
    Verdicts("100");
    // Proves that the verdict really went out; the checks after it would also pass if nothing had
    // been sent.
    EXPECT_EQ(FcmSdkSim::state().verdictsSent, 1);
    EXPECT_TRUE(AndroidSim::toasts().empty());
    EXPECT_EQ(Box(), nullptr);

    UnionFcmUser user(engine::JavaObject::From(engine::JavaClass(PavoFcm::kSdkClass).CallStatic("getUser")));
    EXPECT_EQ(user.getUserId(), "u-42");
    EXPECT_FALSE(user.getNick().empty());
    EXPECT_FALSE(user.getType().empty());
    EXPECT_EQ(user.getAccessToken().size(), 32u);
    // The token must stay out of everything the test has logged so far.
    EXPECT_FALSE(log.Contains(user.getAccessToken()));
}

TEST_F(PavoFcmTest, DestroyingTheObjectReleasesTheSdkOnlyWhenItWasSetUp) {
    // InitSDK was not called on this component, so its end must leave the release count at 0; the
    // second one below is set up first and raises it to 1.
    engine::Destroy(fcm->gameObject());
    Frame();
    EXPECT_TRUE(log.Contains("destroy : 游戏对象被销毁了"));
    EXPECT_EQ(FcmSdkSim::state().releaseCount, 0);

    PavoFcm* second = engine::GameObject::Create("PavoFcm")->AddComponent<PavoFcm>();
    Set("fcm.verdict", "1002");
    second->InitSDK("game-7", "pw", "mail", 1);
    engine::Destroy(second->gameObject());
    Frame();
    EXPECT_EQ(FcmSdkSim::state().releaseCount, 1);
    EXPECT_FALSE(FcmSdkSim::state().initialized);
    // A verdict still waiting in the SDK is not delivered after the release.
    AdvanceFcm(10'000);
    Settle();
    EXPECT_TRUE(AndroidSim::toasts().empty());
    // Once released, the SDK also refuses a verdict sent directly.
    EXPECT_FALSE(FcmSdkSim::SendVerdict(1002));
}

TEST_F(PavoFcmTest, ShowToastRunsOnTheInterfaceThreadAndIsRecorded) {
    LineThreads toastLine("toast 兑换成功");
    ToastUtils::showToast("兑换成功");
    // The toast is made on another thread, so the records are read only after this flush.
    AndroidSim::FlushUiThread();
    EXPECT_EQ(AndroidSim::toasts(), (std::vector<std::string>{"兑换成功"}));
    ASSERT_EQ(toastLine.threads().size(), 1u);
    EXPECT_NE(toastLine.threads()[0], std::this_thread::get_id());
    EXPECT_FALSE(PavoContext::GetInstance().GetActivity().IsNull());
}

} // namespace
