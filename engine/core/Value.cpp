/*
 * Searches, builds, prints and compares dynamic values; object members sit in a vector in
 * insertion order, and lookups scan it from the front.
 */
#include "engine/core/Value.h"

#include "engine/core/Json.h"

namespace engine {

const Value* Value::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    for (auto& [k, v] : AsObject())
        if (k == key) return &v;
    return nullptr;
}

// A replaced member keeps its place. The returned reference lasts until another member is added,
// which may move the vector's storage.
Value& Value::Set(std::string_view key, Value v) {
    if (IsNull()) m_v = Object{};
    auto& obj = AsObject();
    for (auto& [k, existing] : obj)
        if (k == key) return existing = std::move(v);
    obj.emplace_back(std::string(key), std::move(v));
    return obj.back().second;
}

void Value::Push(Value v) {
    if (IsNull()) m_v = Array{};
    AsArray().push_back(std::move(v));
}

std::string Value::Dump() const {
    return ToJson(*this, -1);
}

const char* Value::KindName(Kind k) {
    switch (k) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "bool";
    case Kind::Int:
        return "integer";
    case Kind::Float:
        return "number";
    case Kind::String:
        return "text";
    case Kind::Array:
        return "array";
    case Kind::Object:
        return "object";
    case Kind::Ref:
        return "reference";
    }
    return "?";
}

// Integer 1 equals float 1.0; two integers skip the conversion to double, which is inexact above
// 2^53. Objects are equal only with members in the same order.
bool Value::operator==(const Value& o) const {
    if (IsNumber() && o.IsNumber()) {
        if (IsInt() && o.IsInt()) return AsInt() == o.AsInt();
        return AsDouble() == o.AsDouble();
    }
    return m_v == o.m_v;
}

} // namespace engine
