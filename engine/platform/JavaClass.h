#pragma once
// The static side of a (simulated) Java class, by name: static methods and fields.
#include <string>
#include <vector>

#include "engine/platform/JavaValue.h"

namespace engine {

class JavaClass {
public:
    explicit JavaClass(std::string className);

    /// Unknown class or method: logged once ("android: no class X", "android: no method
    /// X.m"), null back. Not running as Android: "android: not on Android" once, null.
    JavaValue CallStatic(const std::string& method, std::vector<JavaValue> args = {}) const;
    template <class R> R CallStaticAs(const std::string& method, std::vector<JavaValue> args = {}) const {
        return JavaValueAs<R>(CallStatic(method, std::move(args)), m_className + "." + method);
    }
    /// A static field; unknown: "android: no field X.f" once, null.
    JavaValue GetStatic(const std::string& field) const;
    template <class R> R GetStaticAs(const std::string& field) const {
        return JavaValueAs<R>(GetStatic(field), m_className + "." + field);
    }
    /// The class is registered (and the program runs as Android).
    bool Exists() const;

    const std::string& className() const { return m_className; }

private:
    std::string m_className;
};

} // namespace engine
