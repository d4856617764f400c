#pragma once
// A reference to an instance of a (simulated) Java class. Copies refer to the same instance,
// as Java references do; a default-made or failed one is null and answers every call with
// null. Thread-safe: the Android side may use the same instance from its own threads.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/JavaValue.h"

namespace engine {

struct JavaClassDef;

class JavaObject {
public:
    /// A null reference.
    JavaObject() = default;
    /// Constructs through the class registry. Unknown class (logged once: "android: no class
    /// X") or not running as Android ("android: not on Android", once): a null reference.
    explicit JavaObject(std::string className, std::vector<JavaValue> ctorArgs = {});

    /// Calls an instance method. Unknown method ("android: no method X.m", once) or a null
    /// reference: null.
    JavaValue Call(const std::string& method, std::vector<JavaValue> args = {}) const;
    /// Call with the result as R (R{} on a mismatch, logged).
    template <class R> R CallAs(const std::string& method, std::vector<JavaValue> args = {}) const {
        return JavaValueAs<R>(Call(method, std::move(args)), className() + "." + method);
    }
    /// Call whose result is an object: the referenced object, or a null reference.
    JavaObject CallObject(const std::string& method, std::vector<JavaValue> args = {}) const;

    bool IsNull() const { return !m_instance; }
    /// Empty for a null reference.
    const std::string& className() const;
    /// Both refer to the same instance (two nulls are the same).
    bool SameAs(const JavaObject& other) const { return m_instance == other.m_instance; }

    /// A new reference to this instance as a JavaValue, e.g. a builder returning itself.
    std::shared_ptr<JavaObject> Share() const { return std::make_shared<JavaObject>(*this); }
    /// The referenced object of a value (null reference when it holds none).
    static JavaObject From(const JavaValue& v);

    /// Instance fields, for the stand-ins' own state (a builder's settings, a file's path).
    JavaValue GetField(const std::string& name) const;
    void SetField(const std::string& name, JavaValue value) const;

private:
    struct Instance;
    std::shared_ptr<Instance> m_instance;
};

} // namespace engine
