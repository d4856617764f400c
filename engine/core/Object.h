#pragma once
// Base of everything that lives in the engine's object table: scene objects, components,
// assets. Objects are reached through generation-checked handles (`Ref<T>`): a handle
// keeps answering "is it set" after its target is gone, and "does it exist" turns false
// once the target has really been destroyed (at the end of the frame of the Destroy call).
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/Handle.h"

namespace engine {

class Object;
class TypeInfo;

/// Serials are never reused within a process, so `serial` doubles as the instance id.
using ObjectId = Handle<Object>;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return m_id; }
    /// A number unique to this object for the whole run.
    uint32_t GetInstanceID() const { return m_id.serial; }
    /// The registered type of this object (nullptr for types never registered).
    const TypeInfo* type() const { return m_type; }
    /// True between a Destroy() request and the end of the frame that carries it out.
    bool IsDestroying() const { return m_destroying; }

protected:
    Object();

private:
    friend class Engine;
    friend class GameObject;
    friend class TypeInfo;
    ObjectId m_id;
    const TypeInfo* m_type = nullptr;
    bool m_destroying = false;
};

/// Process-wide table from handle to live object (a SlotPool, kept out of this header so
/// that every object header stays free of containers). Main thread only.
class ObjectTable {
public:
    /// The live object the handle names; nullptr when unset or destroyed.
    static Object* Find(ObjectId id);
    static size_t LiveCount();
};

/// A handle to an object of type T (T derives from Object). Copyable, cheap, never dangles.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p)
        : m_id(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {} // NOLINT: implicit on purpose
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& o)
        : m_id(o.id()) {} // NOLINT

    /// The reference was given an object (it may since have been destroyed).
    bool IsSet() const { return m_id.IsSet(); }
    /// The referenced object still exists.
    bool Exists() const { return ObjectTable::Find(m_id) != nullptr; }
    explicit operator bool() const { return Exists(); }

    /// The object, or nullptr when unset or destroyed.
    T* Get() const { return static_cast<T*>(ObjectTable::Find(m_id)); }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing a handle whose object is gone");
        return p;
    }
    T& operator*() const { return *operator->(); }

    void Reset() { m_id = {}; }
    /// A handle from a raw id; the caller vouches that the id names a T (or nothing).
    static Ref FromId(ObjectId id) {
        Ref r;
        r.m_id = id;
        return r;
    }
    ObjectId id() const { return m_id; }
    bool operator==(const Ref& o) const { return m_id == o.m_id; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    ObjectId m_id;
};

} // namespace engine
