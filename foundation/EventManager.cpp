/*
 * Keeps one multicast delegate per event name. Register and UnRegister edit the stored delegate
 * while PushEvent calls a copy of it, so a change made by a running handler counts from the next
 * push.
 */
#include "foundation/EventManager.h"

#include "engine/core/Reflection.h"

namespace VomoEvent {

void EventManager::Reflect(engine::TypeBuilder<EventManager>& t) {
    Behaviour::Reflect(t);
    t.Op("Init", &EventManager::Init);
    t.Op("Release", &EventManager::Release);
}

bool EventManager::Init() {
    return true;
}

void EventManager::Register(const std::string& type, const EventHandler& handler) {
    m_dicHandlerDic[type] += handler;
}

void EventManager::UnRegister(const std::string& type, const EventHandler& handler) {
    // Looks the name up with find because operator[] would add an entry for an unknown name.
    if (auto it = m_dicHandlerDic.find(type); it != m_dicHandlerDic.end()) it->second -= handler;
}

void EventManager::PushEvent(const std::string& type, std::any obj, std::vector<std::any> args) {
    auto it = m_dicHandlerDic.find(type);
    // A name keeps its entry after its last handler is removed, so an empty delegate is checked
    // for as well.
    if (it == m_dicHandlerDic.end() || it->second.empty()) return;
    Event e{type, obj, MEventArgs{std::move(args)}};
    // A copy, so that a handler may unregister itself while being called.
    EventHandler handlers = it->second;
    handlers(obj, e);
}

void EventManager::Release() {
    m_dicHandlerDic.clear();
}

} // namespace VomoEvent
