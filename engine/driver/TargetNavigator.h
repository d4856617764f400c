#pragma once
// Resolves driver targets against the live engine through reflection and reads, writes
// and calls what they name. A target that names nothing (no live component of the type,
// no object at the path, a reference whose object is gone, an index past the end) is
// absent: it reads as null, and writing or calling it is an error.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"
#include "engine/core/Value.h"
#include "engine/driver/TargetExpression.h"

namespace engine {

class Engine;
class GameObject;

class TargetNavigator {
public:
    struct Node {
        enum class Kind { Absent, Object, Address, Property, Computed };
        Kind kind = Kind::Absent;
        Object* object = nullptr;         // Object
        void* address = nullptr;          // Address: the value itself; Property: its owner
        const TypeDesc* desc = nullptr;   // Address, Computed
        const FieldInfo* field = nullptr; // Property
        Value value;                      // Computed: a part of a property's value
    };

    explicit TargetNavigator(Engine& engine)
        : m_engine(engine) {}

    /// nullopt with `error` set for unknown types or fields and steps that do not apply.
    std::optional<Node> Resolve(const TargetExpression& target, std::string& error) const;
    /// The value as the driver prints it (see Printable).
    Value Read(const Node& node) const;
    /// Assigns a reflected field or property; false with `error` set when refused.
    bool Write(const Node& node, const Value& value, std::string& error) const;
    /// Runs a reflected operation of the object `node` names. nullopt with `error` on failure;
    /// otherwise the result, null for operations that return nothing.
    std::optional<Value> Call(const Node& node, std::string_view op, std::span<const Value> args,
                              bool& returnsValue, std::string& error) const;

    /// The object a node leads to (a reference is followed); nullptr when absent or not an object.
    static Object* ObjectOf(const Node& node);

    /// The first live component of `type` in the loaded scenes, active objects first.
    Component* FirstLive(const TypeInfo& type) const;
    /// An object of the loaded scenes by path "/Root/Child" (active or not); nullptr when none.
    GameObject* FindPath(std::string_view path) const;

    /// "/Root/Child" for objects, "/Root/Child:Type" for components.
    static std::string PathOf(const Object& o);
    /// A reflected value turned into plain JSON: references as paths (null when gone),
    /// assets by name, floats with the digits a float holds.
    static Value Printable(const Value& v, const TypeDesc* desc);

    Engine& engine() const { return m_engine; }

private:
    bool Step(Node& node, const TargetStep& step, std::string& error) const;
    bool Head(const TargetExpression& target, Node& node, size_t& consumed, std::string& error) const;

    Engine& m_engine;
};

} // namespace engine
