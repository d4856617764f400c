// The end of the run (OnApplicationQuit), opening addresses and reachability.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace {

// One list for the whole process, so it outlives each engine and can be read after the engine is
// gone; the fixture empties it before each test.
std::vector<std::string>& Quits() {
    static std::vector<std::string> q;
    return q;
}

// Notes each quit call with how many scene objects still stood at that moment.
class QuitListener : public engine::Behaviour {
public:
    // An entry reads "name:count", such as "A:3". A count taken after teardown had begun would
    // come out lower, which is how the tests see the order.
    void OnApplicationQuit() override {
        Quits().push_back(std::string(name()) + ":" +
                          std::to_string(engine::Engine::Current().SceneObjects().size()));
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() {
        engine::TypeOf<QuitListener>();
        engine::Log::SetConsole(false);
        Quits().clear();
    }
};

TEST_F(ApplicationTest, OnApplicationQuitRunsOnceOnEveryCreatedComponentBeforeTeardown) {
    // Held by pointer so that the test can end the engine's life itself, after Shutdown, and then
    // look at the list.
    auto e = std::make_unique<engine::Engine>();
    e->scenes().CreateScene("main");
    engine::GameObject::Create("A")->AddComponent<QuitListener>();
    auto* kept = engine::GameObject::Create("Kept");
    kept->AddComponent<QuitListener>();
    e->DontDestroyOnLoad(kept);
    auto* never = engine::GameObject::Create("Never");
    never->SetActive(false);
    never->AddComponent<QuitListener>(); // never created, so it hears nothing
    e->Step(1.f / 30);

    e->Shutdown();
    std::vector<std::string> q = Quits();
    // Sorted because the order in which components hear of the quit is not part of the check.
    std::sort(q.begin(), q.end());
    // The count of 3 covers A, Kept and Never: an inactive object still stands in the scene
    // although its listener is not called.
    EXPECT_EQ(q, (std::vector<std::string>{"A:3", "Kept:3"}));
    e->Shutdown();
    e.reset();
    EXPECT_EQ(Quits().size(), 2u) << "once only, also when the engine then goes";
}

TEST_F(ApplicationTest, AnEngineThatGoesWithoutShutdownStillTellsItsComponents) {
    {
        // The inner block destroys the engine before the list is checked, so a call made from its
        // destructor is seen too.
        engine::Engine e;
        e.scenes().CreateScene("main");
        engine::GameObject::Create("A")->AddComponent<QuitListener>();
        engine::Application::Quit();
        // Stepping on after Quit and then destroying the engine must still give one entry, not one
        // for each.
        e.StepFrames(5);
    }
    EXPECT_EQ(Quits(), (std::vector<std::string>{"A:1"}));
}

TEST_F(ApplicationTest, OpenUrlRecordsLogsAndHandsOnlyRealAddressesToTheOpener) {
    engine::Engine e;
    engine::LogCapture log;
    std::vector<std::string> opened;
    e.application().urlOpener = [&](const std::string& url) { opened.push_back(url); };
    engine::Application::OpenURL("https://example.test/a");
    engine::Application::OpenURL("");
    // The empty address is recorded like any other; it is only kept from the opener.
    EXPECT_EQ(engine::Application::openedUrls(), (std::vector<std::string>{"https://example.test/a", ""}));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.test/a"}));
    EXPECT_TRUE(log.Contains("open url: https://example.test/a"));
    EXPECT_TRUE(log.Contains("an empty address is not opened"));
}

TEST_F(ApplicationTest, OfflineMeansNotReachable) {
    // Both settings are tried, so a constant answer cannot pass. Each pass builds a new engine
    // because the setting goes in through its constructor.
    for (bool offline : {false, true}) {
        engine::EngineConfig c;
        c.offline = offline;
        engine::Engine e(c);
        EXPECT_EQ(engine::Application::internetReachability() == engine::NetworkReachability::NotReachable,
                  offline);
    }
}

} // namespace
