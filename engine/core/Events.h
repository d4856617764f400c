#pragma once
// Serialisable events: listeners bound in scene data (a target object or component and an
// operation name, with optional fixed arguments) and listeners added in code. Invoking
// calls the bound listeners in order, then the code ones.
//
// In data:  "onClick": [{"target": "/Canvas/Play:PlayPanel", "op": "OnPlayClick"},
//                       {"target": "/Sound:SoundManager", "op": "Play", "args": ["BtnClick1"]}]
//
// A copy (cloning an object) carries the bound listeners, remapped into the copy; code
// listeners belong to whoever added them and are not copied.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ReflectionFwd.h"
#include "engine/core/Value.h"

namespace engine {

class Transform;

struct PersistentCall {
    Ref<Object> target;
    std::string op;
    std::vector<Value> args; // fixed arguments; empty: the event's own arguments are passed
};

namespace detail {
/// Calls one bound listener; a destroyed target is skipped, a failing call is logged.
void CallPersistent(const PersistentCall& call, std::span<const Value> eventArgs);
Value EventWrite(const std::vector<PersistentCall>& calls, WriteContext& c);
bool EventRead(std::vector<PersistentCall>& calls, const Value& v, ReadContext& c);
void EventRemap(std::vector<PersistentCall>& calls, const Remapper& r);

inline Value EventArg(bool v) {
    return Value(v);
}
inline Value EventArg(int v) {
    return Value(v);
}
inline Value EventArg(float v) {
    return Value(v);
}
Value EventArg(Transform* t);
} // namespace detail

template <class... A> class SerializableEvent {
public:
    using ListenerId = uint64_t;

    SerializableEvent() = default;
    SerializableEvent(const SerializableEvent& o)
        : m_calls(o.m_calls) {}
    SerializableEvent& operator=(const SerializableEvent& o) {
        m_calls = o.m_calls;
        return *this;
    }

    /// Adds a code listener; keep the id to remove it again.
    ListenerId AddListener(std::function<void(A...)> f) {
        m_listeners.push_back({m_nextId, std::move(f)});
        return m_nextId++;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(m_listeners, [id](auto& l) { return l.id == id; });
    }
    /// Removes the code listeners (the bound ones stay, as they belong to the data).
    void RemoveAllListeners() { m_listeners.clear(); }

    void AddPersistentListener(Object* target, std::string op, std::vector<Value> args = {}) {
        m_calls.push_back({Ref<Object>(target), std::move(op), std::move(args)});
    }
    const std::vector<PersistentCall>& persistentCalls() const { return m_calls; }
    int GetPersistentEventCount() const { return int(m_calls.size()); }
    size_t listenerCount() const { return m_listeners.size(); }

    void Invoke(A... args) {
        if (!m_calls.empty()) {
            const Value values[sizeof...(A) + 1] = {detail::EventArg(args)..., Value()};
            auto calls = m_calls;
            for (auto& c : calls)
                detail::CallPersistent(c, std::span<const Value>(values, sizeof...(A)));
        }
        auto listeners = m_listeners;
        for (auto& l : listeners)
            l.fn(args...);
    }

private:
    // Reads, writes and remaps the bound listeners.
    template <class T> friend struct FieldCodec;
    struct Listener {
        ListenerId id;
        std::function<void(A...)> fn;
    };
    std::vector<PersistentCall> m_calls;
    std::vector<Listener> m_listeners;
    ListenerId m_nextId = 1;
};

class VoidEvent : public SerializableEvent<> {};
class BoolEvent : public SerializableEvent<bool> {};
class FloatEvent : public SerializableEvent<float> {};
class IntEvent : public SerializableEvent<int> {};
class TransformEvent : public SerializableEvent<Transform*> {};
class TransformTransformEvent : public SerializableEvent<Transform*, Transform*> {};

} // namespace engine
