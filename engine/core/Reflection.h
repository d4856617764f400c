#pragma once
// One reflection mechanism for scene files, templates, cloning, delayed calls by name,
// scene bindings and the automation driver. Each class lists its fields and operations
// once, in a static `Reflect(TypeBuilder<Self>&)`:
//
//     void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& t) {
//         Behaviour::Reflect(t);                  // base fields first
//         t.Field("moveSpeed", &PlayerController::moveSpeed);
//         t.State("m_isAttacking", &PlayerController::m_isAttacking);  // working field
//         t.Op("DoAttack", &PlayerController::DoAttack);
//     }
//
// `Field`s are read from data files and copied when an object is cloned; `State`s are
// working fields that only the driver reads and writes. Values cross the boundary as
// `Value`s; this header has no JSON in it.
//
// This is the machinery: the .cpp files that register types or read fields include it.
// Class headers include ReflectionFwd.h, which declares the builder and holds the
// enumerations by name, and write a `Reflect` in a header as a template over the builder.
#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ReflectionFwd.h"
#include "engine/core/TypeName.h"
#include "engine/core/Value.h"

namespace engine {

class Asset;
class Component;
class GameObject;

/// Resource path an asset was loaded from (defined with the assets).
std::string AssetPathOf(const Asset& a);

// ---------------------------------------------------------------------------------------
// Contexts

/// Reading a value into a field: resolves references and assets, collects errors
/// prefixed with the place ("itemDataList[2].price").
class ReadContext {
public:
    virtual ~ReadContext() = default;

    /// Resolves a reference value (text from a file, or an in-memory handle) to an object
    /// that is a `want`. Returns nullptr and reports when it names nothing or the wrong type.
    virtual Object* ResolveRef(const Value& v, const TypeInfo& want);
    /// Loads an asset of the given C++ type by resource path; nullptr and a report when absent.
    virtual std::shared_ptr<Asset> LoadAsset(const std::string& path, std::type_index want);

    void Error(std::string message);
    bool HasErrors() const { return !errors.empty(); }
    std::string Where() const;

    struct Scope {
        ReadContext& c;
        Scope(ReadContext& ctx, std::string segment)
            : c(ctx) {
            c.m_path.push_back(std::move(segment));
        }
        ~Scope() { c.m_path.pop_back(); }
    };

    std::vector<std::string> errors;

private:
    std::vector<std::string> m_path;
};

/// Writing a field to a value: decides how references look (a path in a saved file,
/// a handle in memory).
class WriteContext {
public:
    virtual ~WriteContext() = default;
    /// Default: an in-memory handle (Value::Kind::Ref), null when unset.
    virtual Value RefToValue(ObjectId id);
};

/// Maps handles of an original subtree to those of its copy.
class Remapper {
public:
    std::unordered_map<uint32_t, ObjectId> map; // original serial -> copy
    ObjectId Map(ObjectId id) const {
        auto it = map.find(id.serial);
        return it == map.end() ? id : it->second;
    }
};

// ---------------------------------------------------------------------------------------
// Descriptors

/// Describes one C++ value type: how to read, write, remap and walk into it.
struct TypeDesc {
    enum class Kind {
        Bool,
        Int,
        Float,
        String,
        Enum,
        Vector,
        Color,
        Record,
        List,
        Map,
        Ref,
        Asset,
        Event,
        Custom
    };
    Kind kind;
    const char* name;
    Value (*write)(const void* p, WriteContext& c);
    bool (*read)(void* p, const Value& v, ReadContext& c);
    void (*remap)(void* p, const Remapper& r) = nullptr; // nullptr: holds no references
    void (*copy)(void* dst, const void* src) = nullptr;  // plain assignment, set for every type
    // Lists and maps
    const TypeDesc* (*element)() = nullptr;
    size_t (*size)(const void* p) = nullptr;
    void* (*at)(void* p, size_t i) = nullptr;                // nullptr when out of range
    void* (*atKey)(void* p, std::string_view key) = nullptr; // maps only
    // Records and references
    const TypeInfo& (*record)() = nullptr;
};

/// A call into the code generated for one field or operation: a plain function and the member
/// pointer it applies, kept in place. A std::function here would cost each field of each
/// registered type its own manager and invoker in every file that registers the type.
template <class Sig> class Thunk;
template <class R, class... A> class Thunk<R(A...)> {
public:
    using Fn = R (*)(const void* data, A... args);

    Thunk() = default;
    template <class D>
    Thunk(Fn fn, const D& data)
        : m_fn(fn) {
        static_assert(sizeof(D) <= sizeof(m_data) && std::is_trivially_copyable_v<D>);
        std::memcpy(m_data, &data, sizeof(D));
    }
    explicit operator bool() const { return m_fn != nullptr; }
    R operator()(A... args) const { return m_fn(m_data, static_cast<A>(args)...); }

    /// The data the thunk was made with, inside its function.
    template <class D> static D Data(const void* data) {
        D d;
        std::memcpy(&d, data, sizeof(D));
        return d;
    }

private:
    Fn m_fn = nullptr;
    alignas(void*) unsigned char m_data[2 * sizeof(void*)] = {}; // a member function pointer
};

struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    uint32_t flags = kSerialized;
    Thunk<void*(void*)> address; // plain fields
    // Properties (no address): a getter and a setter that may run side effects.
    Thunk<Value(const void*, WriteContext&)> getter;
    Thunk<bool(void*, const Value&, ReadContext&)> setter;

    bool serialized() const { return flags & kSerialized; }
    Value Get(const void* self, WriteContext& c) const {
        return address ? type->write(address(const_cast<void*>(self)), c) : getter(self, c);
    }
    bool Set(void* self, const Value& v, ReadContext& c) const {
        return address ? type->read(address(self), v, c) : (setter ? setter(self, v, c) : false);
    }
};

struct OpInfo {
    std::string name;
    std::vector<const TypeDesc*> params;
    const TypeDesc* result = nullptr; // nullptr: returns nothing
    /// Converts `args` (errors go to `c`) and calls; nullopt when the arguments do not fit.
    Thunk<std::optional<Value>(void* self, std::span<const Value> args, ReadContext& c)> call;
};

/// A registered class: a record, a component, an asset or one of the engine's object kinds.
class TypeInfo {
public:
    enum class Kind { Record, Component, Asset, Object };

    Kind kind = Kind::Record;
    std::string fullName;  // namespaces joined with '.', e.g. "VomoEvent.EventManager"
    std::string shortName; // last part, e.g. "EventManager"
    std::type_index cppType = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    bool (*isInstance)(const Object*) = nullptr; // Object kinds: dynamic type test
    void* (*fromObject)(Object*) = nullptr;      // Object* -> T* as void*
    Component* (*createComponent)() = nullptr;
    std::shared_ptr<Asset> (*createAsset)() = nullptr;
    void* (*fromAsset)(Asset*) = nullptr; // Asset* -> T* as void*
    /// Its fields and operations are listed (its Reflect ran). A type met before it is
    /// registered (a component added in code) is known by name and instance test only.
    bool reflected = false;

    const FieldInfo* FindField(std::string_view name) const;
    const OpInfo* FindOp(std::string_view name) const;
    /// The operation of that name taking `argCount` arguments (overloads share a name), else
    /// the first of that name.
    const OpInfo* FindOp(std::string_view name, size_t argCount) const;
    bool IsInstance(const Object* o) const { return o && isInstance && isInstance(o); }

    /// Stamps the object with this type (used by the factories).
    void Adopt(Object* o) const { o->m_type = this; }
};

/// All registered classes, by C++ type and by name (full or short).
class TypeRegistry {
public:
    static TypeInfo* Find(std::type_index t);
    /// Full name first, then short name when it is unique.
    static const TypeInfo* FindByName(std::string_view name);
    static TypeInfo& Insert(std::type_index t, std::string fullName);
    static std::vector<const TypeInfo*> All();
};

template <class T> const TypeInfo& TypeOf();

// ---------------------------------------------------------------------------------------
// Enumerations by name (EnumName and SD_REFLECT_ENUM are in ReflectionFwd.h)

template <ReflectedEnum E> std::optional<E> EnumFromName(std::string_view n) {
    for (auto& e : EnumTraits<E>::entries)
        if (e.name == n) return e.value;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------
// Codecs: one FieldCodec specialisation per kind of field, each giving the TypeDesc of its
// types through `static TypeDesc Make()`.

template <class T>
concept HasReflect = requires(TypeBuilder<T>& b) {
    T::Reflect(b);
};

/// Types that are read and written as another type (`using ReflectedAs = float;`) and
/// assigned from it, such as a bounded float.
template <class T>
concept ReflectedAsOther = requires {
    typename T::ReflectedAs;
};

namespace detail {

bool ReadBool(bool& out, const Value& v, ReadContext& c);
bool ReadInt64(int64_t& out, const Value& v, ReadContext& c, int64_t lo, int64_t hi);
bool ReadDouble(double& out, const Value& v, ReadContext& c);
bool ReadString(std::string& out, const Value& v, ReadContext& c);
bool ReadFloats(float* out, size_t minN, size_t maxN, const Value& v, ReadContext& c, const char* what);
bool ReadColor(Color& out, const Value& v, ReadContext& c);
bool ReadEnumName(int64_t& out, const Value& v, ReadContext& c, const char* typeName,
                  bool (*fromName)(std::string_view, int64_t&), bool (*isValid)(int64_t));
Value WriteFloats(const float* p, size_t n);
bool ReadRecord(void* p, const TypeInfo& t, const Value& v, ReadContext& c);
Value WriteRecord(const void* p, const TypeInfo& t, WriteContext& c);
void RemapRecord(void* p, const TypeInfo& t, const Remapper& r);
ObjectId ReadRefId(const Value& v, ReadContext& c, const TypeInfo& want, bool& ok);
bool CheckArray(const Value& v, ReadContext& c);
bool CheckObject(const Value& v, ReadContext& c);
/// A dictionary key as a whole number; false when the text is not one.
bool ParseKey(std::string_view text, int64_t& out);

template <class T> const char* NameOf() {
    static const std::string n = DemangledTypeName(typeid(T));
    return n.c_str();
}

template <class E> bool IsEnumValue(int64_t i) {
    for (auto& e : EnumTraits<E>::entries)
        if (int64_t(e.value) == i) return true;
    return false;
}

template <class... A> std::true_type IsEventProbe(const SerializableEvent<A...>*);

/// T's entry by identity only (kind, instance test, factories), added unreflected when T was
/// never registered. References need no more of their target, so a field of type Ref<T>
/// does not compile T's Reflect into every file that reflects the field.
template <class T> const TypeInfo& EntryOf();

} // namespace detail

/// An event type: one of the SerializableEvent classes or derived from one.
template <class T>
concept SerializableEventType = requires(const T* p) {
    detail::IsEventProbe(p);
};

/// The primary template: a type no specialisation below takes.
template <class T> struct FieldCodec {
    static_assert(sizeof(T) == 0, "this type cannot be reflected: give it a Reflect() or a FieldCodec");
};

template <> struct FieldCodec<bool> {
    static TypeDesc Make() {
        return {TypeDesc::Kind::Bool, "bool",
                [](const void* p, WriteContext&) { return Value(*static_cast<const bool*>(p)); },
                [](void* p, const Value& v, ReadContext& c) {
                    return detail::ReadBool(*static_cast<bool*>(p), v, c);
                }};
    }
};

template <std::integral T> struct FieldCodec<T> {
    static TypeDesc Make() {
        return {TypeDesc::Kind::Int, "int",
                [](const void* p, WriteContext&) { return Value(int64_t(*static_cast<const T*>(p))); },
                [](void* p, const Value& v, ReadContext& c) {
                    int64_t x;
                    if (!detail::ReadInt64(
                            x, v, c, int64_t(std::numeric_limits<T>::min()),
                            std::is_same_v<T, uint64_t> ? INT64_MAX : int64_t(std::numeric_limits<T>::max())))
                        return false;
                    *static_cast<T*>(p) = T(x);
                    return true;
                }};
    }
};

template <std::floating_point T> struct FieldCodec<T> {
    static TypeDesc Make() {
        return {TypeDesc::Kind::Float, "float",
                [](const void* p, WriteContext&) { return Value(double(*static_cast<const T*>(p))); },
                [](void* p, const Value& v, ReadContext& c) {
                    double x;
                    if (!detail::ReadDouble(x, v, c)) return false;
                    *static_cast<T*>(p) = T(x);
                    return true;
                }};
    }
};

template <> struct FieldCodec<std::string> {
    static TypeDesc Make() {
        return {TypeDesc::Kind::String, "string",
                [](const void* p, WriteContext&) { return Value(*static_cast<const std::string*>(p)); },
                [](void* p, const Value& v, ReadContext& c) {
                    return detail::ReadString(*static_cast<std::string*>(p), v, c);
                }};
    }
};

/// Written by name; read from a name or from the number of a named value.
template <ReflectedEnum T> struct FieldCodec<T> {
    static TypeDesc Make() {
        return {
            TypeDesc::Kind::Enum, detail::NameOf<T>(),
            [](const void* p, WriteContext&) {
                T e = *static_cast<const T*>(p);
                auto n = EnumName(e);
                return n.empty() ? Value(int64_t(e)) : Value(std::string(n));
            },
            [](void* p, const Value& v, ReadContext& c) {
                int64_t x;
                auto fromName = [](std::string_view n, int64_t& out) {
                    auto e = EnumFromName<T>(n);
                    if (e) out = int64_t(*e);
                    return e.has_value();
                };
                if (!detail::ReadEnumName(x, v, c, detail::NameOf<T>(), fromName, &detail::IsEnumValue<T>))
                    return false;
                *static_cast<T*>(p) = T(x);
                return true;
            }};
    }
};

/// Vectors and rectangles: an array of their floats.
template <class T, size_t MinN> struct FloatsCodec {
    static constexpr size_t n = sizeof(T) / sizeof(float);
    static TypeDesc Make() {
        return {
            TypeDesc::Kind::Vector, detail::NameOf<T>(),
            [](const void* p, WriteContext&) {
                return detail::WriteFloats(reinterpret_cast<const float*>(p), n);
            },
            [](void* p, const Value& v, ReadContext& c) {
                T tmp{};
                if (!detail::ReadFloats(reinterpret_cast<float*>(&tmp), MinN, n, v, c, detail::NameOf<T>()))
                    return false;
                *static_cast<T*>(p) = tmp;
                return true;
            }};
    }
};
template <> struct FieldCodec<Vector2> : FloatsCodec<Vector2, 2> {};
// A Vector3 may be written with two numbers: z stays 0.
template <> struct FieldCodec<Vector3> : FloatsCodec<Vector3, 2> {};
template <> struct FieldCodec<Rect> : FloatsCodec<Rect, 4> {};

template <> struct FieldCodec<Color> {
    static TypeDesc Make() {
        return {TypeDesc::Kind::Color, "Color",
                [](const void* p, WriteContext&) {
                    return detail::WriteFloats(reinterpret_cast<const float*>(p), 4);
                },
                [](void* p, const Value& v, ReadContext& c) {
                    return detail::ReadColor(*static_cast<Color*>(p), v, c);
                }};
    }
};

template <class E, class A> struct FieldCodec<std::vector<E, A>> {
    using T = std::vector<E, A>;
    static TypeDesc Make() {
        TypeDesc d{TypeDesc::Kind::List, detail::NameOf<T>(),
                   [](const void* p, WriteContext& c) {
                       Value::Array a;
                       auto& vec = *static_cast<const T*>(p);
                       a.reserve(vec.size());
                       for (auto& e : vec)
                           a.push_back(DescOf<E>().write(&e, c));
                       return Value(std::move(a));
                   },
                   [](void* p, const Value& v, ReadContext& c) {
                       if (!detail::CheckArray(v, c)) return false;
                       T tmp;
                       tmp.resize(v.AsArray().size());
                       bool ok = true;
                       for (size_t i = 0; i < tmp.size(); ++i) {
                           ReadContext::Scope s(c, "[" + std::to_string(i) + "]");
                           ok &= DescOf<E>().read(&tmp[i], v.AsArray()[i], c);
                       }
                       if (ok) *static_cast<T*>(p) = std::move(tmp);
                       return ok;
                   }};
        d.element = [] { return &DescOf<E>(); };
        d.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
        d.at = [](void* p, size_t i) -> void* {
            auto& vec = *static_cast<T*>(p);
            return i < vec.size() ? static_cast<void*>(&vec[i]) : nullptr;
        };
        if (DescOf<E>().remap)
            d.remap = [](void* p, const Remapper& r) {
                for (auto& e : *static_cast<T*>(p))
                    DescOf<E>().remap(&e, r);
            };
        return d;
    }
};

/// Dictionaries: an object whose keys are texts, whole numbers or enumeration names
/// (enumeration keys are written by name; numbers are accepted when read).
template <class Key, class E, class C, class A> struct FieldCodec<std::map<Key, E, C, A>> {
    using T = std::map<Key, E, C, A>;
    static_assert(std::is_same_v<Key, std::string> || std::is_integral_v<Key> || ReflectedEnum<Key>,
                  "map keys are text, integers or reflected enumerations");

    static std::string KeyText(const Key& k) {
        if constexpr (std::is_same_v<Key, std::string>) {
            return k;
        } else if constexpr (ReflectedEnum<Key>) {
            auto n = EnumName(k);
            return n.empty() ? std::to_string(int64_t(k)) : std::string(n);
        } else {
            return std::to_string(k);
        }
    }
    static bool KeyFromText(std::string_view k, Key& out) {
        if constexpr (std::is_same_v<Key, std::string>) {
            out = std::string(k);
            return true;
        } else {
            if constexpr (ReflectedEnum<Key>)
                if (auto e = EnumFromName<Key>(k)) {
                    out = *e;
                    return true;
                }
            int64_t i = 0;
            if (!detail::ParseKey(k, i)) return false;
            if constexpr (ReflectedEnum<Key>) {
                if (!detail::IsEnumValue<Key>(i)) return false;
            } else {
                if (i < int64_t(std::numeric_limits<Key>::min()) ||
                    i > int64_t(std::numeric_limits<Key>::max()))
                    return false;
            }
            out = Key(i);
            return true;
        }
    }

    static TypeDesc Make() {
        TypeDesc d{TypeDesc::Kind::Map, detail::NameOf<T>(),
                   [](const void* p, WriteContext& c) {
                       Value::Object o;
                       for (auto& [k, e] : *static_cast<const T*>(p))
                           o.emplace_back(KeyText(k), DescOf<E>().write(&e, c));
                       return Value(std::move(o));
                   },
                   [](void* p, const Value& v, ReadContext& c) {
                       if (!detail::CheckObject(v, c)) return false;
                       T tmp;
                       bool ok = true;
                       for (auto& [k, e] : v.AsObject()) {
                           ReadContext::Scope s(c, "[" + k + "]");
                           Key key{};
                           if (!KeyFromText(k, key)) {
                               c.Error("\"" + k + "\" is not a key of " + detail::NameOf<T>());
                               ok = false;
                               continue;
                           }
                           ok &= DescOf<E>().read(&tmp[key], e, c);
                       }
                       if (ok) *static_cast<T*>(p) = std::move(tmp);
                       return ok;
                   }};
        d.element = [] { return &DescOf<E>(); };
        d.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
        d.atKey = [](void* p, std::string_view k) -> void* {
            auto& m = *static_cast<T*>(p);
            Key key{};
            if (!KeyFromText(k, key)) return nullptr;
            auto it = m.find(key);
            return it == m.end() ? nullptr : &it->second;
        };
        if (DescOf<E>().remap)
            d.remap = [](void* p, const Remapper& r) {
                for (auto& [k, e] : *static_cast<T*>(p))
                    DescOf<E>().remap(&e, r);
            };
        return d;
    }
};

/// References to objects: a path in files, a handle in memory; remapped into a clone.
template <class Target> struct FieldCodec<Ref<Target>> {
    using T = Ref<Target>;
    static TypeDesc Make() {
        TypeDesc d{
            TypeDesc::Kind::Ref, detail::NameOf<T>(),
            [](const void* p, WriteContext& c) { return c.RefToValue(static_cast<const T*>(p)->id()); },
            [](void* p, const Value& v, ReadContext& c) {
                bool ok = true;
                ObjectId id = detail::ReadRefId(v, c, detail::EntryOf<Target>(), ok);
                if (!ok) return false;
                *static_cast<T*>(p) = T::FromId(id);
                return true;
            },
            [](void* p, const Remapper& r) {
                auto& ref = *static_cast<T*>(p);
                ref = T::FromId(r.Map(ref.id()));
            }};
        d.record = &detail::EntryOf<Target>;
        return d;
    }
};

/// Assets: their resource path.
template <class A> struct FieldCodec<std::shared_ptr<A>> {
    using T = std::shared_ptr<A>;
    static_assert(std::is_base_of_v<Asset, A>, "shared_ptr fields hold assets");
    static TypeDesc Make() {
        return {TypeDesc::Kind::Asset, detail::NameOf<T>(),
                [](const void* p, WriteContext&) {
                    auto& a = *static_cast<const T*>(p);
                    return a ? Value(AssetPathOf(*a)) : Value();
                },
                [](void* p, const Value& v, ReadContext& c) {
                    auto& out = *static_cast<T*>(p);
                    if (v.IsNull()) {
                        out.reset();
                        return true;
                    }
                    std::string path;
                    if (!detail::ReadString(path, v, c)) return false;
                    auto a = std::dynamic_pointer_cast<A>(c.LoadAsset(path, typeid(A)));
                    if (!a) return false;
                    out = std::move(a);
                    return true;
                }};
    }
};

/// Records: plain classes with a Reflect, read and written field by field.
template <class T>
requires(HasReflect<T> && !std::is_base_of_v<Object, T>) struct FieldCodec<T> {
    static TypeDesc Make() {
        TypeDesc d{
            TypeDesc::Kind::Record, detail::NameOf<T>(),
            [](const void* p, WriteContext& c) { return detail::WriteRecord(p, TypeOf<T>(), c); },
            [](void* p, const Value& v, ReadContext& c) { return detail::ReadRecord(p, TypeOf<T>(), v, c); },
            [](void* p, const Remapper& r) { detail::RemapRecord(p, TypeOf<T>(), r); }};
        d.record = []() -> const TypeInfo& { return TypeOf<T>(); };
        return d;
    }
};

/// Events: their bound listeners, remapped into a clone.
template <SerializableEventType T> struct FieldCodec<T> {
    static TypeDesc Make() {
        return {TypeDesc::Kind::Event, "Event",
                [](const void* p, WriteContext& c) {
                    return detail::EventWrite(static_cast<const T*>(p)->m_calls, c);
                },
                [](void* p, const Value& v, ReadContext& c) {
                    return detail::EventRead(static_cast<T*>(p)->m_calls, v, c);
                },
                [](void* p, const Remapper& r) { detail::EventRemap(static_cast<T*>(p)->m_calls, r); }};
    }
};

template <ReflectedAsOther T> struct FieldCodec<T> {
    using As = typename T::ReflectedAs;
    static TypeDesc Make() {
        TypeDesc d = FieldCodec<As>::Make();
        d.write = [](const void* p, WriteContext& c) {
            const As v = *static_cast<const T*>(p);
            return DescOf<As>().write(&v, c);
        };
        d.read = [](void* p, const Value& v, ReadContext& c) {
            As x{};
            if (!DescOf<As>().read(&x, v, c)) return false;
            *static_cast<T*>(p) = x;
            return true;
        };
        return d;
    }
};

template <class T> const TypeDesc& DescOf() {
    using U = std::remove_cvref_t<T>;
    static const TypeDesc d = [] {
        TypeDesc x = FieldCodec<U>::Make();
        if constexpr (std::is_copy_assignable_v<U>)
            x.copy = [](void* dst, const void* src) { *static_cast<U*>(dst) = *static_cast<const U*>(src); };
        return x;
    }();
    return d;
}

// ---------------------------------------------------------------------------------------
// Building a TypeInfo

namespace detail {
/// The type-independent half of registering a field or an operation, compiled once: a
/// derived class re-registering a field's name replaces the base's entry; an operation's
/// name with the same arity replaces it too, another arity is an overload beside it.
void PutField(TypeInfo& info, std::string_view name, const TypeDesc* type, uint32_t flags,
              decltype(FieldInfo::address) address, decltype(FieldInfo::getter) getter = {},
              decltype(FieldInfo::setter) setter = {});
void PutOp(TypeInfo& info, std::string_view name, std::span<const TypeDesc* const> params,
           const TypeDesc* result, decltype(OpInfo::call) call);
/// False, with the message in `c`, when `given` arguments came for `expected` parameters.
bool CheckArgCount(size_t given, size_t expected, ReadContext& c);

template <class T, class M> void* MemberAddress(const void* data, void* self) {
    return &(static_cast<T*>(self)->*Thunk<void*(void*)>::Data<M>(data));
}
template <class T, class F, class G> Value GetVia(const void* data, const void* self, WriteContext& c) {
    auto getter = Thunk<Value(const void*, WriteContext&)>::Data<G>(data);
    auto v = (static_cast<const T*>(self)->*getter)();
    return DescOf<decltype(v)>().write(&v, c);
}
template <class T, class F, class S>
bool SetVia(const void* data, void* self, const Value& v, ReadContext& c) {
    auto setter = Thunk<bool(void*, const Value&, ReadContext&)>::Data<S>(data);
    std::remove_cvref_t<F> tmp{};
    if (!DescOf<F>().read(&tmp, v, c)) return false;
    (static_cast<T*>(self)->*setter)(tmp);
    return true;
}

template <size_t I, class V> bool ReadArg(V& out, const Value& v, ReadContext& c) {
    ReadContext::Scope s(c, "argument " + std::to_string(I + 1));
    return DescOf<V>().read(&out, v, c);
}

template <class T, class M, class R, class... A, size_t... I>
std::optional<Value> CallWith(M fn, void* self, std::span<const Value> args, ReadContext& c,
                              std::index_sequence<I...>) {
    (void)args;
    std::tuple<std::remove_cvref_t<A>...> converted{};
    bool ok = true;
    ((ok = ok && ReadArg<I>(std::get<I>(converted), args[I], c)), ...);
    if (!ok) return std::nullopt;
    if constexpr (std::is_void_v<R>) {
        (static_cast<T*>(self)->*fn)(std::get<I>(converted)...);
        return Value();
    } else {
        auto r = (static_cast<T*>(self)->*fn)(std::get<I>(converted)...);
        WriteContext w;
        return DescOf<std::remove_cvref_t<R>>().write(&r, w);
    }
}
template <class T, class M, class R, class... A>
std::optional<Value> CallOp(const void* data, void* self, std::span<const Value> args, ReadContext& c) {
    if (!CheckArgCount(args.size(), sizeof...(A), c)) return std::nullopt;
    auto fn = decltype(OpInfo::call)::Data<M>(data);
    return CallWith<T, M, R, A...>(fn, self, args, c, std::index_sequence_for<A...>{});
}
} // namespace detail

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info)
        : m_info(info) {}
    TypeInfo& info() { return m_info; }

    /// A field read from data files and copied by clones.
    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string_view name, F C::*member) {
        return Add(name, member, kSerialized);
    }
    /// A working field: the automation driver can read and write it; files and clones cannot.
    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& State(std::string_view name, F C::*member) {
        return Add(name, member, kState);
    }
    /// A field behind a getter and a setter (e.g. `enabled`, which runs OnEnable/OnDisable).
    template <class F, class C, class D>
    requires std::is_base_of_v<C, T> && std::is_base_of_v<D, T> TypeBuilder&
    Property(std::string_view name, F (C::*getter)() const, void (D::*setter)(F),
             uint32_t flags = kSerialized) {
        using G = decltype(getter);
        using S = decltype(setter);
        detail::PutField(m_info, name, &DescOf<F>(), flags, {}, {&detail::GetVia<T, F, G>, getter},
                         {&detail::SetVia<T, F, S>, setter});
        return *this;
    }
    /// A read-only property, visible to the driver.
    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Getter(std::string_view name, F (C::*getter)() const) {
        using G = decltype(getter);
        detail::PutField(m_info, name, &DescOf<F>(), kState, {}, {&detail::GetVia<T, F, G>, getter});
        return *this;
    }

    /// An operation callable by name (delayed calls, scene bindings, the driver).
    template <class R, class C, class... A>
    requires std::is_base_of_v<C, T> TypeBuilder& Op(std::string_view name, R (C::*fn)(A...)) {
        return AddOp<R, A...>(name, fn);
    }
    template <class R, class C, class... A>
    requires std::is_base_of_v<C, T> TypeBuilder& Op(std::string_view name, R (C::*fn)(A...) const) {
        return AddOp<R, A...>(name, fn);
    }

private:
    template <class F, class C> TypeBuilder& Add(std::string_view name, F C::*member, uint32_t flags) {
        detail::PutField(m_info, name, &DescOf<F>(), flags, {&detail::MemberAddress<T, F C::*>, member});
        return *this;
    }

    template <class R, class... A, class M> TypeBuilder& AddOp(std::string_view name, M fn) {
        const TypeDesc* const params[] = {&DescOf<std::remove_cvref_t<A>>()..., nullptr};
        const TypeDesc* result = nullptr;
        if constexpr (!std::is_void_v<R>) result = &DescOf<std::remove_cvref_t<R>>();
        detail::PutOp(m_info, name, std::span(params, sizeof...(A)), result,
                      {&detail::CallOp<T, M, R, A...>, fn});
        return *this;
    }

    TypeInfo& m_info;
};

namespace detail {
/// What the registry knows of T without its Reflect: kind, instance test, factories.
template <class T> void FillIdentity(TypeInfo& info) {
    info.cppType = typeid(T);
    if constexpr (std::is_base_of_v<Object, T>) {
        info.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
        info.fromObject = [](Object* o) -> void* { return static_cast<T*>(o); };
        if constexpr (std::is_base_of_v<Component, T>) {
            info.kind = TypeInfo::Kind::Component;
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                info.createComponent = []() -> Component* { return new T(); };
        } else {
            info.kind = TypeInfo::Kind::Object;
        }
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        info.kind = TypeInfo::Kind::Asset;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.createAsset = []() -> std::shared_ptr<Asset> { return std::make_shared<T>(); };
        info.fromAsset = [](Asset* a) -> void* { return static_cast<T*>(a); };
    } else {
        info.kind = TypeInfo::Kind::Record;
    }
}

template <class T> void FillTypeInfo(TypeInfo& info) {
    FillIdentity<T>(info);
    if constexpr (HasReflect<T>) {
        TypeBuilder<T> b(info);
        T::Reflect(b);
    }
}

template <class T> const TypeInfo& EntryOf() {
    static TypeInfo* cached = nullptr;
    if (!cached) {
        cached = TypeRegistry::Find(typeid(T));
        if (!cached) {
            cached = &TypeRegistry::Insert(typeid(T), DemangledTypeName(typeid(T)));
            FillIdentity<T>(*cached);
        }
    }
    return *cached;
}
} // namespace detail

/// The TypeInfo of T, registering it (and running T::Reflect) on first use.
template <class T> const TypeInfo& TypeOf() {
    static TypeInfo* cached = nullptr;
    if (!cached) {
        TypeInfo* info = TypeRegistry::Find(typeid(T));
        if (!info) info = &TypeRegistry::Insert(typeid(T), DemangledTypeName(typeid(T)));
        if (!info->reflected) {
            // Marked before Reflect runs, so that a type may refer to itself.
            info->reflected = true;
            detail::FillTypeInfo<T>(*info);
        }
        cached = info;
    }
    return *cached;
}

} // namespace engine
