#pragma once
// Base of the game's managers: `T::Instance()` is the one component of type T.
//
// Reading the instance: the recorded handle when it is set and its object still exists;
// otherwise the first component of type T on an active object of the loaded scenes; otherwise
// a new object "Singleton of <full type name>" with a fresh T (whose Awake runs at once).
// The base detects no duplicates, records nothing by itself and does not keep its object
// across scene loads.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace engine {

template <class T> class Singleton : public Behaviour {
public:
    static T* Instance() {
        if (T* p = s_instance.Get()) return p;
        if (s_instance.IsSet())
            // A handle to a destroyed manager cannot be handed out; find or make a live one.
            Log::EngineF(LogLevel::Warning, "singleton",
                         "the recorded {} no longer exists; looking for another",
                         RegisteredTypeName(typeid(T)));
        Engine& e = Engine::Current();
        auto found = e.FindObjectsOfType<T>(false);
        if (!found.empty()) {
            s_instance = found.front();
            return found.front();
        }
        GameObject* go = GameObject::Create("Singleton of " + RegisteredTypeName(typeid(T)));
        T* t = go->AddComponent<T>();
        if (!s_instance.Exists()) s_instance = t;
        return s_instance.Get();
    }
    static void SetInstance(T* instance) { s_instance = instance; }
    /// The recorded handle as it stands (tests; "is it set" without resolving).
    static const Ref<T>& RecordedInstance() { return s_instance; }

    template <class Self> static void Reflect(TypeBuilder<Self>& t) { Behaviour::Reflect(t); }

private:
    static inline Ref<T> s_instance;
};

} // namespace engine
