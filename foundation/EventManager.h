#pragma once
// Named-event dispatcher: handlers registered under an event name are called synchronously
// when that name is pushed. Names nobody registered are dropped silently.
#include <any>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "foundation/Singleton.h"

namespace VomoEvent {

struct MEventArgs {
    std::vector<std::any> args;
};

struct Event {
    std::string type; // the event name
    std::any obj;     // the sender
    MEventArgs eventArgs;
};

using EventHandler = engine::MulticastDelegate<void(const std::any& sender, const Event& e)>;

class EventManager : public engine::Singleton<EventManager> {
public:
    std::map<std::string, EventHandler> m_dicHandlerDic;

    /// Returns true and does nothing else.
    bool Init();
    /// Adds the handler to the name's callback, adding the name when new.
    void Register(const std::string& type, const EventHandler& handler);
    /// Removes the handler when the name is known; the name stays.
    void UnRegister(const std::string& type, const EventHandler& handler);
    /// Calls the name's callback synchronously when the name is known and has handlers.
    void PushEvent(const std::string& type, std::any obj, std::vector<std::any> args);
    void Release();

    static void Reflect(engine::TypeBuilder<EventManager>& t);
};

} // namespace VomoEvent
