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
#include <array>
#include <functional>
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

#include "engine/core/ForEachMacro.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace engine {

class TypeInfo;
class Asset;
class Component;
class GameObject;
struct TypeDesc;
template <class T> class TypeBuilder;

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

enum FieldFlags : uint32_t {
    kSerialized = 1, // read from data files, copied by clones
    kState = 2,      // working field: driver only
};

struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    uint32_t flags = kSerialized;
    std::function<void*(void*)> address; // plain fields
    // Properties (no address): a getter and a setter that may run side effects.
    std::function<Value(const void*, WriteContext&)> getter;
    std::function<bool(void*, const Value&, ReadContext&)> setter;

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
    std::function<std::optional<Value>(void* self, std::span<const Value> args, ReadContext& c)> call;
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

/// Full name of a C++ type with namespaces joined by '.', from the compiler's type name.
std::string DemangledTypeName(const std::type_info& t);

template <class T> const TypeInfo& TypeOf();

// ---------------------------------------------------------------------------------------
// Enumerations by name

template <class E> struct EnumEntry {
    E value;
    std::string_view name;
};

/// Specialise with `SD_REFLECT_ENUM(Type, A, B, C)` at global scope.
template <class E> struct EnumTraits;

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires {
    EnumTraits<E>::entries;
};

template <ReflectedEnum E> std::string_view EnumName(E v) {
    for (auto& e : EnumTraits<E>::entries)
        if (e.value == v) return e.name;
    return {};
}

template <ReflectedEnum E> std::optional<E> EnumFromName(std::string_view n) {
    for (auto& e : EnumTraits<E>::entries)
        if (e.name == n) return e.value;
    return std::nullopt;
}

#define SD_REFLECT_ENUM_ENTRY(E, x) ::engine::EnumEntry<E>{E::x, #x},
#define SD_REFLECT_ENUM(E, ...)                                                                              \
    template <> struct engine::EnumTraits<E> {                                                               \
        static constexpr ::engine::EnumEntry<E> entries[] = {                                                \
            SD_PP_FOR_EACH(SD_REFLECT_ENUM_ENTRY, E, __VA_ARGS__)};                                          \
    };

// ---------------------------------------------------------------------------------------
// Codecs: how each C++ type maps to a TypeDesc

template <class T>
concept HasReflect = requires(TypeBuilder<T>& b) {
    T::Reflect(b);
};

template <class T>
concept HasCustomDesc = requires {
    { T::Desc() } -> std::same_as<const TypeDesc&>;
};

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T> const TypeDesc& DescOf();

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

template <class T> const char* NameOf() {
    static const std::string n = DemangledTypeName(typeid(T));
    return n.c_str();
}

template <class T> TypeDesc MakeDesc() {
    using K = TypeDesc::Kind;
    if constexpr (HasCustomDesc<T>) {
        return T::Desc();
    } else if constexpr (std::is_same_v<T, bool>) {
        return {
            K::Bool, "bool", [](const void* p, WriteContext&) { return Value(*static_cast<const bool*>(p)); },
            [](void* p, const Value& v, ReadContext& c) { return ReadBool(*static_cast<bool*>(p), v, c); }};
    } else if constexpr (std::is_integral_v<T>) {
        return {K::Int, "int",
                [](const void* p, WriteContext&) { return Value(int64_t(*static_cast<const T*>(p))); },
                [](void* p, const Value& v, ReadContext& c) {
                    int64_t x;
                    if (!ReadInt64(x, v, c, int64_t(std::numeric_limits<T>::min()),
                                   std::is_same_v<T, uint64_t> ? INT64_MAX
                                                               : int64_t(std::numeric_limits<T>::max())))
                        return false;
                    *static_cast<T*>(p) = T(x);
                    return true;
                }};
    } else if constexpr (std::is_floating_point_v<T>) {
        return {K::Float, "float",
                [](const void* p, WriteContext&) { return Value(double(*static_cast<const T*>(p))); },
                [](void* p, const Value& v, ReadContext& c) {
                    double x;
                    if (!ReadDouble(x, v, c)) return false;
                    *static_cast<T*>(p) = T(x);
                    return true;
                }};
    } else if constexpr (std::is_same_v<T, std::string>) {
        return {K::String, "string",
                [](const void* p, WriteContext&) { return Value(*static_cast<const std::string*>(p)); },
                [](void* p, const Value& v, ReadContext& c) {
                    return ReadString(*static_cast<std::string*>(p), v, c);
                }};
    } else if constexpr (ReflectedEnum<T>) {
        return {K::Enum, NameOf<T>(),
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
                    auto valid = [](int64_t i) {
                        for (auto& e : EnumTraits<T>::entries)
                            if (int64_t(e.value) == i) return true;
                        return false;
                    };
                    if (!ReadEnumName(x, v, c, NameOf<T>(), fromName, valid)) return false;
                    *static_cast<T*>(p) = T(x);
                    return true;
                }};
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                         std::is_same_v<T, Rect>) {
        constexpr size_t n = sizeof(T) / sizeof(float);
        return {
            K::Vector, NameOf<T>(),
            [](const void* p, WriteContext&) { return WriteFloats(reinterpret_cast<const float*>(p), n); },
            [](void* p, const Value& v, ReadContext& c) {
                T tmp{};
                // A Vector3 may be written with two numbers: z stays 0.
                size_t minN = std::is_same_v<T, Vector3> ? 2 : n;
                if (!ReadFloats(reinterpret_cast<float*>(&tmp), minN, n, v, c, NameOf<T>())) return false;
                *static_cast<T*>(p) = tmp;
                return true;
            }};
    } else if constexpr (std::is_same_v<T, Color>) {
        return {
            K::Color, "Color",
            [](const void* p, WriteContext&) { return WriteFloats(reinterpret_cast<const float*>(p), 4); },
            [](void* p, const Value& v, ReadContext& c) { return ReadColor(*static_cast<Color*>(p), v, c); }};
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        TypeDesc d{K::List, NameOf<T>(),
                   [](const void* p, WriteContext& c) {
                       Value::Array a;
                       auto& vec = *static_cast<const T*>(p);
                       a.reserve(vec.size());
                       for (auto& e : vec)
                           a.push_back(DescOf<E>().write(&e, c));
                       return Value(std::move(a));
                   },
                   [](void* p, const Value& v, ReadContext& c) {
                       if (!CheckArray(v, c)) return false;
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
    } else if constexpr (IsMap<T>::value) {
        using Key = typename T::key_type;
        using E = typename T::mapped_type;
        static_assert(std::is_same_v<Key, std::string> || std::is_integral_v<Key> || ReflectedEnum<Key>,
                      "map keys are text, integers or reflected enumerations");
        // Enumeration keys are written by name (numbers are accepted when read).
        static constexpr auto keyText = [](const Key& k) -> std::string {
            if constexpr (std::is_same_v<Key, std::string>)
                return k;
            else if constexpr (ReflectedEnum<Key>) {
                auto n = EnumName(k);
                return n.empty() ? std::to_string(int64_t(k)) : std::string(n);
            } else
                return std::to_string(k);
        };
        static constexpr auto keyFromText = [](std::string_view k, Key& out) -> bool {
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
                try {
                    size_t used = 0;
                    i = std::stoll(std::string(k), &used);
                    if (used != k.size()) return false;
                } catch (...) {
                    return false;
                }
                if constexpr (ReflectedEnum<Key>) {
                    for (auto& e : EnumTraits<Key>::entries)
                        if (int64_t(e.value) == i) {
                            out = e.value;
                            return true;
                        }
                    return false;
                } else {
                    if (i < int64_t(std::numeric_limits<Key>::min()) ||
                        i > int64_t(std::numeric_limits<Key>::max()))
                        return false;
                    out = Key(i);
                    return true;
                }
            }
        };
        TypeDesc d{K::Map, NameOf<T>(),
                   [](const void* p, WriteContext& c) {
                       Value::Object o;
                       for (auto& [k, e] : *static_cast<const T*>(p))
                           o.emplace_back(keyText(k), DescOf<E>().write(&e, c));
                       return Value(std::move(o));
                   },
                   [](void* p, const Value& v, ReadContext& c) {
                       if (!v.IsObject()) {
                           c.Error(std::string("expected an object, got ") + Value::KindName(v.kind()));
                           return false;
                       }
                       T tmp;
                       bool ok = true;
                       for (auto& [k, e] : v.AsObject()) {
                           ReadContext::Scope s(c, "[" + k + "]");
                           Key key{};
                           if (!keyFromText(k, key)) {
                               c.Error("\"" + k + "\" is not a key of " + NameOf<T>());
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
            if (!keyFromText(k, key)) return nullptr;
            auto it = m.find(key);
            return it == m.end() ? nullptr : &it->second;
        };
        if (DescOf<E>().remap)
            d.remap = [](void* p, const Remapper& r) {
                for (auto& [k, e] : *static_cast<T*>(p))
                    DescOf<E>().remap(&e, r);
            };
        return d;
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_cvref_t<decltype(*std::declval<T>().Get())>;
        TypeDesc d{
            K::Ref, NameOf<T>(),
            [](const void* p, WriteContext& c) { return c.RefToValue(static_cast<const T*>(p)->id()); },
            [](void* p, const Value& v, ReadContext& c) {
                bool ok = true;
                ObjectId id = ReadRefId(v, c, TypeOf<Target>(), ok);
                if (!ok) return false;
                *static_cast<T*>(p) = T::FromId(id);
                return true;
            },
            [](void* p, const Remapper& r) {
                auto& ref = *static_cast<T*>(p);
                ref = T::FromId(r.Map(ref.id()));
            }};
        d.record = []() -> const TypeInfo& { return TypeOf<Target>(); };
        return d;
    } else if constexpr (IsSharedPtr<T>::value) {
        using A = typename T::element_type;
        static_assert(std::is_base_of_v<Asset, A>, "shared_ptr fields hold assets");
        return {K::Asset, NameOf<T>(),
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
                    if (!ReadString(path, v, c)) return false;
                    auto a = std::dynamic_pointer_cast<A>(c.LoadAsset(path, typeid(A)));
                    if (!a) return false;
                    out = std::move(a);
                    return true;
                }};
    } else if constexpr (HasReflect<T> && !std::is_base_of_v<Object, T>) {
        TypeDesc d{K::Record, NameOf<T>(),
                   [](const void* p, WriteContext& c) { return WriteRecord(p, TypeOf<T>(), c); },
                   [](void* p, const Value& v, ReadContext& c) { return ReadRecord(p, TypeOf<T>(), v, c); },
                   [](void* p, const Remapper& r) { RemapRecord(p, TypeOf<T>(), r); }};
        d.record = []() -> const TypeInfo& { return TypeOf<T>(); };
        return d;
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be reflected: give it a Reflect() or a Desc()");
    }
}

} // namespace detail

template <class T> const TypeDesc& DescOf() {
    using U = std::remove_cvref_t<T>;
    static const TypeDesc d = [] {
        TypeDesc x = detail::MakeDesc<U>();
        if constexpr (std::is_copy_assignable_v<U>)
            x.copy = [](void* dst, const void* src) { *static_cast<U*>(dst) = *static_cast<const U*>(src); };
        return x;
    }();
    return d;
}

// ---------------------------------------------------------------------------------------
// Building a TypeInfo

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info)
        : m_info(info) {}
    TypeInfo& info() { return m_info; }

    /// A field read from data files and copied by clones.
    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, F C::*member) {
        return Add(std::move(name), member, kSerialized);
    }
    /// A working field: the automation driver can read and write it; files and clones cannot.
    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& State(std::string name, F C::*member) {
        return Add(std::move(name), member, kState);
    }
    /// A field behind a getter and a setter (e.g. `enabled`, which runs OnEnable/OnDisable).
    template <class F, class C, class D>
    requires std::is_base_of_v<C, T> && std::is_base_of_v<D, T> TypeBuilder&
    Property(std::string name, F (C::*getter)() const, void (D::*setter)(F), uint32_t flags = kSerialized) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &DescOf<F>();
        f.flags = flags;
        f.getter = [getter](const void* self, WriteContext& c) {
            F v = (static_cast<const T*>(self)->*getter)();
            return DescOf<F>().write(&v, c);
        };
        f.setter = [setter](void* self, const Value& v, ReadContext& c) {
            std::remove_cvref_t<F> tmp{};
            if (!DescOf<F>().read(&tmp, v, c)) return false;
            (static_cast<T*>(self)->*setter)(tmp);
            return true;
        };
        Replace(std::move(f));
        return *this;
    }
    /// A read-only property, visible to the driver.
    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Getter(std::string name, F (C::*getter)() const) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &DescOf<F>();
        f.flags = kState;
        f.getter = [getter](const void* self, WriteContext& c) {
            auto v = (static_cast<const T*>(self)->*getter)();
            return DescOf<decltype(v)>().write(&v, c);
        };
        Replace(std::move(f));
        return *this;
    }

    /// An operation callable by name (delayed calls, scene bindings, the driver).
    template <class R, class C, class... A>
    requires std::is_base_of_v<C, T> TypeBuilder& Op(std::string name, R (C::*fn)(A...)) {
        return AddOp<R, A...>(std::move(name), [fn](void* self, auto&&... a) -> R {
            return (static_cast<T*>(self)->*fn)(std::forward<decltype(a)>(a)...);
        });
    }
    template <class R, class C, class... A>
    requires std::is_base_of_v<C, T> TypeBuilder& Op(std::string name, R (C::*fn)(A...) const) {
        return AddOp<R, A...>(std::move(name), [fn](void* self, auto&&... a) -> R {
            return (static_cast<const T*>(self)->*fn)(std::forward<decltype(a)>(a)...);
        });
    }

private:
    template <class F, class C> TypeBuilder& Add(std::string name, F C::*member, uint32_t flags) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &DescOf<F>();
        f.flags = flags;
        f.address = [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); };
        Replace(std::move(f));
        return *this;
    }

    void Replace(FieldInfo f) {
        for (auto& existing : m_info.fields)
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        m_info.fields.push_back(std::move(f));
    }

    template <class R, class... A, class Fn> TypeBuilder& AddOp(std::string name, Fn invoke) {
        OpInfo op;
        op.name = std::move(name);
        op.params = {&DescOf<std::remove_cvref_t<A>>()...};
        if constexpr (!std::is_void_v<R>) op.result = &DescOf<std::remove_cvref_t<R>>();
        op.call = [invoke](void* self, std::span<const Value> args, ReadContext& c) -> std::optional<Value> {
            constexpr size_t n = sizeof...(A);
            if (args.size() != n) {
                c.Error("expects " + std::to_string(n) + " argument(s), got " + std::to_string(args.size()));
                return std::nullopt;
            }
            return CallWith<R, A...>(invoke, self, args, c, std::index_sequence_for<A...>{});
        };
        // A derived class re-registering a name with the same arity replaces the base's entry;
        // another arity is an overload beside it.
        for (auto& existing : m_info.ops)
            if (existing.name == op.name && existing.params.size() == op.params.size()) {
                existing = std::move(op);
                return *this;
            }
        m_info.ops.push_back(std::move(op));
        return *this;
    }

    template <class R, class... A, class Fn, size_t... I>
    static std::optional<Value> CallWith(Fn& invoke, void* self, std::span<const Value> args, ReadContext& c,
                                         std::index_sequence<I...>) {
        (void)args;
        std::tuple<std::remove_cvref_t<A>...> converted{};
        bool ok = true;
        ((ok = ok && ReadArg<I>(std::get<I>(converted), args[I], c)), ...);
        if (!ok) return std::nullopt;
        if constexpr (std::is_void_v<R>) {
            invoke(self, std::get<I>(converted)...);
            return Value();
        } else {
            auto r = invoke(self, std::get<I>(converted)...);
            WriteContext w;
            return DescOf<std::remove_cvref_t<R>>().write(&r, w);
        }
    }

    template <size_t I, class V> static bool ReadArg(V& out, const Value& v, ReadContext& c) {
        ReadContext::Scope s(c, "argument " + std::to_string(I + 1));
        return DescOf<V>().read(&out, v, c);
    }

    TypeInfo& m_info;
};

namespace detail {
template <class T> void FillTypeInfo(TypeInfo& info) {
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
    if constexpr (HasReflect<T>) {
        TypeBuilder<T> b(info);
        T::Reflect(b);
    }
}
} // namespace detail

/// The TypeInfo of T, registering it (and running T::Reflect) on first use.
template <class T> const TypeInfo& TypeOf() {
    static TypeInfo* cached = nullptr;
    if (!cached) {
        if (TypeInfo* found = TypeRegistry::Find(typeid(T))) {
            cached = found;
        } else {
            // Inserted before Reflect runs, so that a type may refer to itself.
            TypeInfo& info = TypeRegistry::Insert(typeid(T), DemangledTypeName(typeid(T)));
            detail::FillTypeInfo<T>(info);
            cached = &info;
        }
    }
    return *cached;
}

/// Registers T under the given full name (for types whose C++ name differs from the game's).
template <class T> const TypeInfo& RegisterType(std::string fullName) {
    if (TypeInfo* found = TypeRegistry::Find(typeid(T))) return *found;
    TypeInfo& info = TypeRegistry::Insert(typeid(T), std::move(fullName));
    detail::FillTypeInfo<T>(info);
    return info;
}

} // namespace engine
