// The update check and the gift-code redemption against the local game-box server, over real
// HTTP on 127.0.0.1: the forms as the server sees them, its answers, and a server that is
// slow, refuses, answers garbage or is not there at all.
#include <gtest/gtest.h>

#include "tests/services/PavoFixture.h"

namespace {

using pavotest::PavoTest;

// Keeps the form's own order and any repeats, so comparing the result with a literal list fails on
// a field that is absent, extra or out of place.
std::vector<std::string> Names(const pavo::ReceivedRequest& r) {
    std::vector<std::string> out;
    for (const auto& [name, value] : r.form)
        out.push_back(name);
    return out;
}

// Returns the first match. The "<missing>" marker keeps an absent field apart from one sent with
// an empty value, which the checks on "gameid", "gid" and "secure" rely on.
std::string Field(const pavo::ReceivedRequest& r, const std::string& name) {
    for (const auto& [n, v] : r.form)
        if (n == name) return v;
    return "<missing>";
}

class PavoRequestTest : public PavoTest {
protected:
    // The finish counter is set up before Init, so no finish can slip by uncounted. The request is
    // still out on return; RunRequests brings in the answer.
    void StartCheck() {
        MakeMain(3);
        MakeManager();
        CountLogicFinish();
        manager->Init();
    }
    pavo::VersionReply Version(const std::string& force, const std::string& version) {
        pavo::VersionReply v;
        v.force_update = force;
        v.last_client_version = version;
        return v;
    }
    /// Redeems `code` and waits for the verdict; how many times the success callback ran.
    int Redeem(const std::string& code, bool permission = true) {
        // The callback holds a reference to this local, so RunRequests has to see the request
        // through before the method returns.
        int successes = 0;
        manager->UseActivityKey(code, permission, [&successes] { ++successes; });
        RunRequests();
        return successes;
    }
};

TEST_F(PavoRequestTest, TheUpdateCheckSendsTheSignedFormInOrderAndPromptsForANewerVersion) {
    server.SetVersionReply(Version("1", "1.0.12"));
    StartCheck();
    EXPECT_TRUE(OverlayShown()); // the overlay waits for the answer
    RunRequests();

    // ASSERT rather than EXPECT: with no request recorded, taking element 0 below would be out of
    // range.
    ASSERT_EQ(server.RequestCount(), 1u);
    const pavo::ReceivedRequest r = server.Requests()[0];
    EXPECT_EQ(r.path, pavo::PavoTestServer::kCheckUpdatePath);
    EXPECT_EQ(Names(r), (std::vector<std::string>{"gameid", "ac", "ts", "token"}));
    EXPECT_EQ(Field(r, "gameid"), ""); // this title has no game-box id
    EXPECT_EQ(Field(r, "ac"), "readgameversion");
    // The clock counts milliseconds and the form carries whole seconds: 12345 ms is sent as "12".
    EXPECT_EQ(Field(r, "ts"), std::to_string(*clock.ms / 1000));
    EXPECT_EQ(r.code, "100"); // the server accepted the timestamp and the token

    EXPECT_TRUE(PromptShown());
    // A forced update offers no way past the prompt: no cancel button, the overlay stays up and
    // the finish callback has not run.
    EXPECT_FALSE(CancelShown());
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(log.Contains("解析成功 : 100"));
    EXPECT_TRUE(log.Contains("\"last_client_version\":\"1.0.12\"")); // the body is logged
}

TEST_F(PavoRequestTest, ACurrentBuildIsLetInWithoutAPrompt) {
    // The update is forced here too, so only the version keeps the prompt away. Together with
    // 1.0.12, which does prompt, this rules out comparing versions as text, where "1.0.12" sorts
    // before "1.0.3".
    server.SetVersionReply(Version("1", "1.0.3"));
    StartCheck();
    RunRequests();
    EXPECT_FALSE(PromptShown());
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.Contains("当前版本比较高,不需要弹窗"));
}

TEST_F(PavoRequestTest, EveryBadServerLetsThePlayerInWithoutStallingAFrame) {
    // The last text contains the one the other rows look for, so only that row pins the failure to
    // the result field of a reply sent without a fault.
    const struct {
        const char* name;
        pavo::Fault fault;
        bool omitResult;
        const char* logged;
    } cases[] = {
        {"slow", pavo::Fault::Slow, false, "解析失败"},
        {"refusing", pavo::Fault::Refuse, false, "解析失败"},
        {"garbage", pavo::Fault::Garbage, false, "解析失败"},
        {"empty", pavo::Fault::Empty, false, "解析失败"},
        {"huge", pavo::Fault::Huge, false, "解析失败"},
        {"dropping", pavo::Fault::Drop, false, "解析失败"},
        {"redirecting", pavo::Fault::Redirect, false, "解析失败"},
        {"no result", pavo::Fault::None, true, "result 解析失败"},
    };
    // The overlay waits no longer than this for the slow one.
    PavoSettings::SetOverride("checkUpdateTimeoutMs", "400");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pavo::VersionReply v = Version("1", "1.0.12");
        v.omitResult = c.omitResult;
        server.SetVersionReply(v);
        // The slow fault gets 3000 against a timeout of 400, so the client gives up before the
        // answer comes.
        server.SetFault(c.fault, 3000);
        // All rows share one fixture. Without these resets the log line and the finish of an
        // earlier row would count for this one.
        log.Clear();
        finished = 0;
        StartCheck();
        if (c.fault == pavo::Fault::Slow) {
            // The frame does not wait for the server: it ends with the request still out.
            Frame();
            EXPECT_EQ(e.scheduler().RunningCount(), 1u);
            EXPECT_TRUE(OverlayShown());
        }
        RunRequests();
        EXPECT_FALSE(OverlayShown());
        EXPECT_FALSE(PromptShown());
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(log.Contains(c.logged));
        // The next round makes a manager of its own, so this one is switched off first.
        manager->gameObject()->SetActive(false);
    }
}

TEST_F(PavoRequestTest, AnUnreachableServerLetsThePlayerIn) {
    server.Stop();
    StartCheck();
    RunRequests();
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.Contains("解析失败"));
}

TEST_F(PavoRequestTest, AGiftCodeIsTrimmedSignedAndRedeemedOnce) {
    MakeMain(3);
    MakeManager();
    EXPECT_EQ(Redeem("  VOMO2024GIFT \t"), 1);
    ASSERT_EQ(server.RequestCount(), 1u);
    const pavo::ReceivedRequest r = server.Requests()[0];
    EXPECT_EQ(r.path, pavo::PavoTestServer::kActivityKeyPath);
    EXPECT_EQ(Names(r), (std::vector<std::string>{"ac", "ts", "key", "gid", "secure", "device", "token"}));
    EXPECT_EQ(Field(r, "ac"), "checkkey");
    EXPECT_EQ(Field(r, "key"), "VOMO2024GIFT");
    EXPECT_EQ(Field(r, "gid"), "");
    EXPECT_EQ(Field(r, "secure"), "");
    EXPECT_EQ(Field(r, "device"), manager->UniqueId());
    // Without this the device check above would also hold for two empty strings.
    EXPECT_FALSE(manager->UniqueId().empty());
    EXPECT_EQ(r.code, "100"); // the signature of the trimmed key held
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"兑换成功"}));

    // The server remembers that the first call spent the code, so the same key now fails and the
    // callback stays silent.
    EXPECT_EQ(Redeem("VOMO2024GIFT"), 0);
    EXPECT_EQ(Toasts().back(), "礼包码已被使用");
    EXPECT_EQ(Redeem("NOSUCHCODE", false), 0);
    EXPECT_EQ(Toasts().back(), "礼包码不存在");
}

TEST_F(PavoRequestTest, TwoRedemptionsAtOnceEachKeepTheirOwnCallback) {
    MakeMain(3);
    MakeManager();
    server.SetGiftCodes({{"GOOD", "100"}, {"BAD", "108"}});
    int good = 0, bad = 0;
    // Both requests are out before either answer is handled. With one shared callback slot the
    // second call would replace the first, and the success of GOOD would raise `bad`.
    manager->UseActivityKey("GOOD", true, [&good] { ++good; });
    manager->UseActivityKey("BAD", true, [&bad] { ++bad; });
    RunRequests();
    EXPECT_EQ(good, 1);
    EXPECT_EQ(bad, 0);
}

TEST_F(PavoRequestTest, AnUnreadableGiftCodeReplyShowsTheServerTroubleToast) {
    MakeMain(3);
    MakeManager();
    PavoSettings::SetOverride("activityKeyTimeoutMs", "400");
    for (pavo::Fault f : {pavo::Fault::Garbage, pavo::Fault::Empty, pavo::Fault::Slow, pavo::Fault::Refuse}) {
        SCOPED_TRACE(pavo::FaultName(f));
        server.SetFault(f, 3000);
        EXPECT_EQ(Redeem("VOMO2024GIFT"), 0);
        EXPECT_EQ(Toasts().back(), "服务器开小差了，请重试！");
    }
    // With nobody listening the player sees the same toast as for an unreadable answer.
    server.Stop();
    EXPECT_EQ(Redeem("VOMO2024GIFT"), 0);
    EXPECT_EQ(Toasts().back(), "服务器开小差了，请重试！");
}

TEST_F(PavoRequestTest, ACodeWithoutAMessageShowsNoToast) {
    MakeMain(3);
    MakeManager();
    // The server knows this code but answers with a number that has no text for the player, so the
    // log is the only trace of it.
    server.SetGiftCodes({{"ODD", "113"}});
    EXPECT_EQ(Redeem("ODD"), 0);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_TRUE(log.Contains("------code:113 message"));
}

} // namespace
