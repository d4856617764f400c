#pragma once
// A process-wide pool of plain objects per type (reusable lists and the like): Take hands
// out the most recently returned idle object (last in, first out) or a new one; Return parks
// one. Taken objects are not reset (TakeListLong/TakeListInt empty their list). No size
// limit. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"

namespace Core {

class ObjectPool {
public:
    template <class T> static std::shared_ptr<T> Take();
    /// Parks `obj`; nothing for none. An object that is already idle is not parked twice
    /// (logged), so two Takes can never hand out the same object.
    template <class T> static void Return(std::shared_ptr<T> obj);
    /// Drops every idle object of type T (the type's entry stays).
    template <class T> static void ReleaseAll();
    /// A new object of a type the pool has seen, made with its parameterless constructor;
    /// nullptr (logged) for a type it cannot make.
    static std::shared_ptr<void> CreateInstance(std::type_index t);

    static std::shared_ptr<std::vector<int64_t>> TakeListLong();
    static std::shared_ptr<std::vector<int32_t>> TakeListInt();

    /// Idle objects of type T.
    template <class T> static size_t IdleCount();

private:
    using Idle = std::vector<std::shared_ptr<void>>;
    static inline std::map<std::type_index, Idle> m_poolDictionary;
    // How to make each type seen so far (CreateInstance by run-time type).
    static inline std::map<std::type_index, std::function<std::shared_ptr<void>()>> m_factories;
    template <class T> static void Learn();
};

template <class T> void ObjectPool::Learn() {
    static_assert(std::is_default_constructible_v<T>, "pooled types need a parameterless constructor");
    m_factories.try_emplace(typeid(T), [] { return std::static_pointer_cast<void>(std::make_shared<T>()); });
}

template <class T> std::shared_ptr<T> ObjectPool::Take() {
    Learn<T>();
    auto it = m_poolDictionary.find(typeid(T));
    if (it != m_poolDictionary.end() && !it->second.empty()) {
        auto obj = std::static_pointer_cast<T>(it->second.back());
        it->second.pop_back();
        return obj;
    }
    return std::static_pointer_cast<T>(CreateInstance(typeid(T)));
}

template <class T> void ObjectPool::Return(std::shared_ptr<T> obj) {
    if (!obj) return;
    Learn<T>();
    Idle& idle = m_poolDictionary[typeid(T)];
    for (const auto& o : idle)
        if (o.get() == obj.get()) {
            engine::Log::Warning("ObjectPool.Return: the object is already in the pool");
            return;
        }
    idle.push_back(std::static_pointer_cast<void>(std::move(obj)));
}

template <class T> void ObjectPool::ReleaseAll() {
    if (auto it = m_poolDictionary.find(typeid(T)); it != m_poolDictionary.end()) it->second.clear();
}

template <class T> size_t ObjectPool::IdleCount() {
    auto it = m_poolDictionary.find(typeid(T));
    return it == m_poolDictionary.end() ? 0 : it->second.size();
}

} // namespace Core
