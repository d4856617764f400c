/*
 * Drives WebRequest against the local server: form encoding, delivery on the main thread, waiting
 * in a routine, timeouts, server faults, refused protocols, TLS, logging, shutdown and offline
 * mode. Post returns at once, and a request becomes done while the engine steps frames, so the
 * tests call StepUntilDone before they read the error, status or text. The server's fault setting
 * shapes the replies, and its request record shows what really arrived. The offline tests use the
 * same fixture with another engine configuration.
 */
#include "engine/net/WebRequest.h"

#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "tests/engine/net/NetFixture.h"

using engine::WebRequest;
using engine::WebRequestOptions;
using nettest::NetTest;
using pavo::Fault;

namespace {

// Gives a plain marker for a body without a text code, so a comparison fails with a readable
// value.
std::string CodeOf(const std::string& body) {
    auto doc = engine::ParseJson(body);
    if (!doc || !doc->Find("code") || !doc->Find("code")->IsString()) return "(no code)";
    return doc->Find("code")->AsString();
}

class WebRequestTest : public NetTest {};

TEST_F(WebRequestTest, EncodesTheFormInTheGivenOrder) {
    // Names and values are both escaped. A space becomes %20 rather than +, a real + becomes %2B,
    // and an empty value keeps its = sign. The order must stay as given because the server checks
    // it.
    const WebRequest::Form form = {
        {"z", "a b"}, {"plus", "1+1"}, {"a&b", "x=y"}, {"key", "礼包 码"}, {"empty", ""}};
    EXPECT_EQ(WebRequest::EncodeForm(form),
              "z=a%20b&plus=1%2B1&a%26b=x%3Dy&key=%E7%A4%BC%E5%8C%85%20%E7%A0%81&empty=");
    EXPECT_EQ(WebRequest::EncodeForm({}), "");
}

TEST_F(WebRequestTest, PostsTheFormAndHandsTheReplyToTheMainThread) {
    // Spaces at both ends, &, +, = and Chinese characters would each be damaged by a missing
    // escape or a trim.
    const std::string key = " 礼包&code+1 = 中 ";
    const auto form = GiftForm(key);
    auto request = WebRequest::Post(server.ActivityKeyUrl(), form);
    int completions = 0;
    std::thread::id completedOn;
    request->completed = [&] {
        ++completions;
        completedOn = std::this_thread::get_id();
    };
    // Must hold however fast the server answers: completion waits for a frame instead of arriving
    // in the middle of the caller's code.
    EXPECT_FALSE(request->isDone());
    StepUntilDone(*request);

    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(CodeOf(request->text()), "115"); // signed correctly, but no such code
    EXPECT_EQ(completions, 1);
    // The callback ran on the thread that steps the engine, so game code in it can touch scene
    // objects without locks.
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, pavo::PavoTestServer::kActivityKeyPath);
    // The decoded form equals the one posted, pair by pair and in order.
    EXPECT_EQ(seen[0].form, form);
}

TEST_F(WebRequestTest, ARoutineWaitsForTheRequestWhileFramesGoOn) {
    struct Caller : engine::Behaviour {
        std::shared_ptr<WebRequest> request;
        std::string body;
        int framesWaited = 0;
        bool resumed = false;
        void Update() override {
            if (request && !resumed) ++framesWaited;
        }
        // The parameters are taken by value so that they live in the coroutine's frame. References
        // to the temporaries passed in would dangle once the routine is suspended.
        engine::Routine Ask(std::string url, WebRequest::Form form) {
            request = WebRequest::Post(url, form);
            co_await *request;
            resumed = true;
            body = request->text();
        }
    };
    // A delay of 200 ms spans many frames, so the wait can be counted.
    server.SetFault(Fault::Slow, 200);
    auto* caller = engine::GameObject::Create("Caller")->AddComponent<Caller>();
    caller->StartCoroutine(caller->Ask(server.CheckUpdateUrl(), UpdateForm()));
    // The routine has already run up to its co_await by the time StartCoroutine returns, so the
    // request exists before the first step.
    ASSERT_TRUE(caller->request);
    StepUntilDone(*caller->request);
    engine.Step(1.f / 30); // the routine resumes in the frame after completion at the latest

    EXPECT_TRUE(caller->resumed);
    // Update kept running while the routine was suspended; a blocking wait would leave the count
    // at 0 or 1.
    EXPECT_GT(caller->framesWaited, 1);
    EXPECT_EQ(CodeOf(caller->body), "100");
}

TEST_F(WebRequestTest, ASlowReplyPastTheTotalTimeoutFailsWithoutHoldingFrames) {
    // The server would take 20 seconds and the limit is 300 ms, so the timeout is what ends the
    // request, well inside the 30-second bound of StepUntilDone.
    server.SetFault(Fault::Slow, 20000);
    WebRequestOptions options;
    options.totalTimeoutMs = 300;
    auto request = WebRequest::Post(server.CheckUpdateUrl(), UpdateForm(), options);
    const int frames = StepUntilDone(*request);

    EXPECT_GT(frames, 1);
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
    // No status arrived, so the code stays 0, as it does for a failed connection.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_EQ(request->text(), "");
}

TEST_F(WebRequestTest, AClosedPortGivesAnErrorText) {
    // Read before the server stops, so the address is one that was answering a moment ago.
    const std::string url = server.CheckUpdateUrl();
    server.Stop();
    auto request = WebRequest::Post(url, UpdateForm());
    StepUntilDone(*request);

    // The first letter is left out to match both "Connect" and "connect".
    EXPECT_NE(request->error().find("onnect"), std::string::npos) << request->error();
    EXPECT_EQ(request->responseCode(), 0);
}

TEST_F(WebRequestTest, ServerFaultsEndAsErrorsOrUnreadableBodies) {
    struct Case {
        Fault fault;
        long code;
        std::string error; // part of the error text; empty: no error
        std::string text;
    };
    // An HTTP error status sets an error but keeps the body. A garbage or empty body with status
    // 200 is no transport error, so judging the content is left to the caller. Huge and dropped
    // replies keep their 200 status but lose the text, so a partial body is never handed on.
    const Case cases[] = {
        {Fault::Refuse, 503, "HTTP status 503", "Service Unavailable"},
        {Fault::Garbage, 200, "", "<html><body>502 Bad Gateway</body></html>"},
        {Fault::Empty, 200, "", ""},
        {Fault::Huge, 200, "reply larger than 1048576 bytes", ""},
        {Fault::Drop, 200, "transfer closed", ""},
        {Fault::Redirect, 307, "HTTP status 307", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(pavo::FaultName(c.fault));
        server.SetFault(c.fault);
        auto request = WebRequest::Post(server.ActivityKeyUrl(), GiftForm("VOMO2024GIFT"));
        StepUntilDone(*request);
        EXPECT_EQ(request->responseCode(), c.code);
        if (c.error.empty())
            EXPECT_EQ(request->error(), "");
        else
            EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
        EXPECT_EQ(request->text(), c.text);
    }
    // Each answered once: the redirect was not followed.
    EXPECT_EQ(server.RequestCount(), std::size(cases));
}

TEST_F(WebRequestTest, AReplyWithALengthOverTheCapIsRefusedBeforeItIsRead) {
    WebRequestOptions options;
    // Even {"code":"100"} has 14 bytes, so any reply with a code passes this cap. The message must
    // name the cap set here, not the default one.
    options.maxReplyBytes = 10;
    auto request = WebRequest::Post(server.ActivityKeyUrl(), GiftForm("VOMO2024GIFT"), options);
    StepUntilDone(*request);

    EXPECT_EQ(request->error(), "reply larger than 10 bytes");
    EXPECT_EQ(request->text(), "");
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAreSpoken) {
    // Two of the addresses use the port of the running server, so the zero count below is not due
    // to a port where nothing listens. The file address would show up as text if it were read.
    for (std::string url :
         {"ftp://127.0.0.1:" + std::to_string(server.port()) + "/x", std::string("file:///etc/hostname"),
          "gopher://127.0.0.1:" + std::to_string(server.port()) + "/"}) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Post(url, UpdateForm());
        StepUntilDone(*request);
        EXPECT_FALSE(request->error().empty());
        EXPECT_EQ(request->text(), "");
    }
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(WebRequestTest, TlsIsVerified) {
    // A plain-HTTP port does not speak TLS at all.
    const std::string plain =
        "https://127.0.0.1:" + std::to_string(server.port()) + pavo::PavoTestServer::kCheckUpdatePath;
    auto request = WebRequest::Post(plain, UpdateForm());
    StepUntilDone(*request);
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(request->responseCode(), 0);

    // A real TLS server whose certificate nobody vouches for is refused before any request.
    pavo::PavoTestServer tls(signing);
    // A second server, because the fixture's own speaks plain HTTP. It uses the same signing, so
    // the form would be accepted if the request got through.
    ASSERT_TRUE(tls.Start("127.0.0.1", 0, true)) << tls.error();
    auto selfSigned = WebRequest::Post(tls.CheckUpdateUrl(), UpdateForm());
    StepUntilDone(*selfSigned);
    EXPECT_NE(selfSigned->error().find("certificate"), std::string::npos) << selfSigned->error();
    EXPECT_EQ(selfSigned->text(), "");
    // The handshake failed before the form was sent, so the token never left the client.
    EXPECT_EQ(tls.RequestCount(), 0u);
}

TEST_F(WebRequestTest, FailuresAreLoggedWithTheAddressButNeverTheForm) {
    // Capture must begin before the request is made, or the failure line could be missed.
    engine::LogCapture log;
    // The query is added to check that it is cut from the log, since it may carry values just as
    // the form does.
    const std::string url = server.ActivityKeyUrl() + "?q=1";
    server.Stop();
    auto request = WebRequest::Post(url, {{"token", "SECRET-TOKEN-42"}, {"key", "GIFT-VALUE-7"}});
    StepUntilDone(*request);

    bool logged = false;
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("SECRET-TOKEN-42"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("GIFT-VALUE-7"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("q=1"), std::string::npos) << line.text;
        // Without this check the test would also pass if nothing were logged at all.
        if (line.tag == "net" && line.text.find(pavo::PavoTestServer::kActivityKeyPath) != std::string::npos)
            logged = true;
    }
    EXPECT_TRUE(logged);
    EXPECT_EQ(request->LogTarget(),
              "http://127.0.0.1:" + std::to_string(server.port()) + pavo::PavoTestServer::kActivityKeyPath);
}

TEST_F(WebRequestTest, ARequestWhoseWaiterIsGoneFinishesHarmlessly) {
    struct Caller : engine::Behaviour {
        bool resumed = false;
        engine::Routine Ask(std::string url, WebRequest::Form form) {
            auto request = WebRequest::Post(url, form);
            co_await *request;
            resumed = true;
        }
    };
    server.SetFault(Fault::Slow, 300);
    auto* go = engine::GameObject::Create("Caller");
    auto* caller = go->AddComponent<Caller>();
    caller->StartCoroutine(caller->Ask(server.CheckUpdateUrl(), UpdateForm()));
    int completions = 0;
    {
        auto dropped = WebRequest::Post(server.CheckUpdateUrl(), UpdateForm());
        // The callback captures a local by reference, so completions must outlive the request; the
        // wait below makes sure the request ends first.
        dropped->completed = [&completions] { ++completions; };
    }
    // The second request still counts although its last handle here is gone: a running request is
    // kept alive until it finishes.
    EXPECT_EQ(engine::WebRequest::pendingCount(), 2u);
    // Destroying the object ends its routine while it is suspended. The reply then arrives with
    // nobody waiting and must not resume it. The caller pointer must not be used after this.
    engine::Destroy(go);
    engine.Step(1.f / 30);

    WaitForPending();
    // Extra frames give a late completion or a wrong resume the chance to show itself.
    engine.StepFrames(3);
    EXPECT_EQ(engine::WebRequest::pendingCount(), 0u);
    // Counts the dropped request alone; the routine's request has no callback. The server still
    // saw both.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(WebRequestTest, ShutdownEndsRunningRequestsWithAnError) {
    server.SetFault(Fault::Slow, 20000);
    auto request = WebRequest::Post(server.CheckUpdateUrl(), UpdateForm());
    // Ends the running request at once instead of waiting out the 20 seconds. The pending count is
    // 0 right away, but the handle still becomes done through a frame step.
    WebRequest::Shutdown();
    EXPECT_EQ(WebRequest::pendingCount(), 0u);
    StepUntilDone(*request);
    EXPECT_EQ(request->error(), "request aborted: shutting down");

    // The next request starts the worker again.
    server.SetFault(Fault::None);
    auto again = WebRequest::Post(server.CheckUpdateUrl(), UpdateForm());
    StepUntilDone(*again);
    EXPECT_EQ(again->error(), "");
    EXPECT_EQ(CodeOf(again->text()), "100");
}

class OfflineWebRequestTest : public NetTest {
protected:
    // Static, because it is called to build the argument for the base constructor, before the base
    // part of the object exists.
    static engine::EngineConfig Offline() {
        engine::EngineConfig c;
        c.offline = true;
        return c;
    }
    OfflineWebRequestTest()
        : NetTest(Offline()) {}
};

TEST_F(OfflineWebRequestTest, FailsAtTheNextFrameWithoutTraffic) {
    auto request = WebRequest::Post(server.CheckUpdateUrl(), UpdateForm());
    // The request is never counted as running, yet it still fails through a frame step, so callers
    // see the same order of events as with a real failure.
    EXPECT_EQ(WebRequest::pendingCount(), 0u);
    engine.Step(1.f / 30);
    // A single step must be enough, so the test does not use StepUntilDone, which would hide a
    // longer delay.
    ASSERT_TRUE(request->isDone());
    EXPECT_NE(request->error().find("offline"), std::string::npos) << request->error();
    EXPECT_EQ(request->responseCode(), 0);
    // The server is up and reachable, so a count of 0 shows that nothing was sent.
    EXPECT_EQ(server.RequestCount(), 0u);
}

} // namespace
