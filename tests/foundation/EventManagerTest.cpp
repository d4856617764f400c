/*
 * Registers handlers under event names and pushes events to them. A push calls the handlers
 * registered for that name before it returns, so the tests check results right after it without
 * stepping the engine. The name table is read directly to tell a name without handlers from a name
 * that was never registered.
 */
#include "foundation/EventManager.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"

using VomoEvent::Event;
using VomoEvent::EventHandler;
using VomoEvent::EventManager;

namespace {

class EventManagerTest : public ::testing::Test {
protected:
    // The instance is static, so it is reset here; otherwise a test could get the manager that
    // belonged to an earlier test's engine.
    EventManagerTest() {
        engine.scenes().CreateScene("t");
        EventManager::SetInstance(nullptr);
    }
    engine::Engine engine{engine::EngineConfig{}};
};

struct Listener {
    std::vector<std::string> seen;
    // Writes type, sender and argument count, as in "Go:me:2", or "Go:none:0" for an empty sender.
    // A sender of a type other than std::string would make any_cast throw.
    void OnEvent(const std::any& sender, const Event& e) {
        seen.push_back(e.type + ":" + (sender.has_value() ? std::any_cast<std::string>(sender) : "none") +
                       ":" + std::to_string(e.eventArgs.args.size()));
    }
};

TEST_F(EventManagerTest, PushCallsRegisteredHandlersSynchronously) {
    EventManager* m = EventManager::Instance();
    EXPECT_EQ(m->gameObject()->name(), "Singleton of VomoEvent.EventManager");
    EXPECT_TRUE(m->Init());
    EXPECT_TRUE(m->m_dicHandlerDic.empty());

    Listener a, b;
    EventHandler ha(&a, &Listener::OnEvent), hb(&b, &Listener::OnEvent);
    m->Register("Go", ha);
    m->Register("Go", hb);
    m->PushEvent("Go", std::string("me"), {1, 2});
    EXPECT_EQ(a.seen, (std::vector<std::string>{"Go:me:2"}));
    EXPECT_EQ(b.seen.size(), 1u);

    m->UnRegister("Go", EventHandler(&a, &Listener::OnEvent)); // equal by object and method
    m->PushEvent("Go", {}, {});
    EXPECT_EQ(a.seen.size(), 1u);
    EXPECT_EQ(b.seen.back(), "Go:none:0");
    EXPECT_EQ(m->m_dicHandlerDic.count("Go"), 1u);
}

TEST_F(EventManagerTest, UnknownNamesAreDroppedAndReleaseEmpties) {
    EventManager* m = EventManager::Instance();
    m->PushEvent("PAVO_LogicFinish", {}, {}); // nobody registered: nothing happens
    m->UnRegister("Never", EventHandler([](const std::any&, const Event&) {}));
    EXPECT_TRUE(m->m_dicHandlerDic.empty()) << "unregistering an unknown name adds nothing";

    int calls = 0;
    EventHandler h([&](const std::any&, const Event&) { ++calls; });
    m->Register("X", h);
    m->UnRegister("X", h);
    m->PushEvent("X", {}, {});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(m->m_dicHandlerDic.count("X"), 1u) << "the name stays";
    // Registered again so that Release has a live handler to drop; the count staying at 0 then
    // says something.
    m->Register("X", h);
    m->Release();
    m->PushEvent("X", {}, {});
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(m->m_dicHandlerDic.empty());
}

} // namespace
