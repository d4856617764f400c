#pragma once
// What a class's header needs to take part in reflection: the builder its `Reflect` is given
// (declared only) and enumerations by name. The machinery that runs `Reflect` is
// engine/core/Reflection.h, included by the .cpp files that register types or read fields.
//
// A `Reflect` written in a header is a template over the builder's class, so that it compiles
// against this declaration and is instantiated only where the type is registered:
//
//     template <class Self> static void Reflect(engine::TypeBuilder<Self>& t) {
//         Behaviour::Reflect(t);
//         t.Field("speed", &Mover::speed);
//     }
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/ForEachMacro.h"

namespace engine {

class TypeInfo;
struct TypeDesc;
class ReadContext;
class WriteContext;
class Remapper;
template <class T> class TypeBuilder;
/// How values of type T are read and written: one specialisation per kind of field (Reflection.h).
template <class T> struct FieldCodec;
/// The descriptor of T's values, built once from its FieldCodec (Reflection.h).
template <class T> const TypeDesc& DescOf();

enum FieldFlags : uint32_t {
    kSerialized = 1, // read from data files, copied by clones
    kState = 2,      // working field: driver only
};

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

/// The enumerator's name; empty for a value that has none.
template <ReflectedEnum E> std::string_view EnumName(E v) {
    for (auto& e : EnumTraits<E>::entries)
        if (e.value == v) return e.name;
    return {};
}

#define SD_REFLECT_ENUM_ENTRY(E, x) ::engine::EnumEntry<E>{E::x, #x},
#define SD_REFLECT_ENUM(E, ...)                                                                              \
    template <> struct engine::EnumTraits<E> {                                                               \
        static constexpr ::engine::EnumEntry<E> entries[] = {                                                \
            SD_PP_FOR_EACH(SD_REFLECT_ENUM_ENTRY, E, __VA_ARGS__)};                                          \
    };

} // namespace engine
