#pragma once
// An engine stepped frame by frame and the local game-box server on 127.0.0.1, per test.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/WebRequest.h"
#include "tools/pavo-server/PavoTestServer.h"

namespace nettest {

inline std::string NowSeconds() {
    using namespace std::chrono;
    return std::to_string(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

inline pavo::PavoSigning LoadSigning() {
    std::string error;
    auto signing = pavo::PavoSigning::Load(pavo::DefaultSettingsFile(), error);
    EXPECT_TRUE(signing) << error;
    return signing.value_or(pavo::PavoSigning{});
}

class NetTest : public ::testing::Test {
protected:
    explicit NetTest(engine::EngineConfig config = {})
        : engine(std::move(config))
        , signing(LoadSigning())
        , server(signing) {
        engine.scenes().CreateScene("test");
        engine::Log::SetConsole(false);
    }
    ~NetTest() override {
        server.Stop();
        // Requests still running (a test that dropped one) finish before the next test.
        WaitForPending();
        engine::Log::SetConsole(true);
    }

    void SetUp() override { ASSERT_TRUE(server.Start()) << server.error(); }

    /// Steps frames until the request is done, as the game would; returns the frames run.
    /// The wall-clock bound only keeps a broken build from hanging the run.
    int StepUntilDone(const engine::WebRequest& request) {
        int frames = 0;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!request.isDone() && std::chrono::steady_clock::now() < giveUp) {
            engine.Step(1.f / 30);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(request.isDone()) << "the request never completed";
        return frames;
    }

    void WaitForPending() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (engine::WebRequest::pendingCount() > 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.Step(1.f / 30);
    }

    /// A gift-code form signed as the game signs it.
    engine::WebRequest::Form GiftForm(const std::string& key, const std::string& device = "device-1",
                                      std::string ts = NowSeconds()) const {
        return {{"ac", "checkkey"},
                {"ts", ts},
                {"key", key},
                {"gid", ""},
                {"secure", ""},
                {"device", device},
                {"token", signing.GiftToken(ts, key)}};
    }
    engine::WebRequest::Form UpdateForm(const std::string& gameid = "", std::string ts = NowSeconds()) const {
        return {{"gameid", gameid},
                {"ac", "readgameversion"},
                {"ts", ts},
                {"token", signing.UpdateToken(gameid, ts)}};
    }

    engine::Engine engine;
    pavo::PavoSigning signing;
    pavo::PavoTestServer server;
};

} // namespace nettest
