#pragma once
// A dynamic value: what scene files, the automation driver and reflection exchange.
// JSON maps onto it one to one (see Json.h); the heavy JSON library stays out of headers.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Value {
public:
    using Array = std::vector<Value>;
    // Objects keep their keys in file order so that messages and saved files read naturally.
    using Object = std::vector<std::pair<std::string, Value>>;

    // Ref carries an object handle in memory (event arguments, clones); it has no JSON form
    // of its own: whoever prints one turns it into a path first.
    enum class Kind { Null, Bool, Int, Float, String, Array, Object, Ref };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b)
        : m_v(b) {}
    Value(int i)
        : m_v(int64_t(i)) {}
    Value(unsigned i)
        : m_v(int64_t(i)) {}
    Value(int64_t i)
        : m_v(i) {}
    Value(uint64_t i)
        : m_v(int64_t(i)) {}
    Value(long long i)
        : m_v(int64_t(i)) {}
    Value(float f)
        : m_v(double(f)) {}
    Value(double f)
        : m_v(f) {}
    Value(const char* s)
        : m_v(std::string(s)) {}
    Value(std::string s)
        : m_v(std::move(s)) {}
    Value(std::string_view s)
        : m_v(std::string(s)) {}
    Value(Array a)
        : m_v(std::move(a)) {}
    Value(Object o)
        : m_v(std::move(o)) {}
    Value(ObjectId id)
        : m_v(id) {}

    static Value MakeArray() { return Value(Array{}); }
    static Value MakeObject() { return Value(Object{}); }

    Kind kind() const { return Kind(m_v.index()); }
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBool() const { return kind() == Kind::Bool; }
    bool IsInt() const { return kind() == Kind::Int; }
    bool IsFloat() const { return kind() == Kind::Float; }
    bool IsNumber() const { return IsInt() || IsFloat(); }
    bool IsString() const { return kind() == Kind::String; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsObject() const { return kind() == Kind::Object; }
    bool IsRef() const { return kind() == Kind::Ref; }

    bool AsBool() const { return std::get<bool>(m_v); }
    int64_t AsInt() const { return IsInt() ? std::get<int64_t>(m_v) : int64_t(std::get<double>(m_v)); }
    double AsDouble() const { return IsFloat() ? std::get<double>(m_v) : double(std::get<int64_t>(m_v)); }
    const std::string& AsString() const { return std::get<std::string>(m_v); }
    const Array& AsArray() const { return std::get<Array>(m_v); }
    Array& AsArray() { return std::get<Array>(m_v); }
    const Object& AsObject() const { return std::get<Object>(m_v); }
    Object& AsObject() { return std::get<Object>(m_v); }
    ObjectId AsRef() const { return std::get<ObjectId>(m_v); }

    /// Member of an object value, or nullptr when absent or not an object.
    const Value* Find(std::string_view key) const;
    /// Adds or replaces a member (turns a null into an object).
    Value& Set(std::string_view key, Value v);
    void Push(Value v);

    /// Compact JSON text; also used in messages.
    std::string Dump() const;
    static const char* KindName(Kind k);

    bool operator==(const Value& o) const;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Object, ObjectId> m_v;
};

} // namespace engine
