/*
 * Resolves static Java calls and field reads by name: each one looks the class up afresh in the
 * JavaRegistry, finds the member in its definition and runs the stored function. A lookup that
 * fails ends in a null JavaValue.
 */
#include "engine/platform/JavaClass.h"

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidSim.h"
#include "engine/platform/JavaRegistry.h"

namespace engine {
namespace {
std::shared_ptr<const JavaClassDef> Lookup(const std::string& name) {
    // Tested first, so that off Android the registry is not searched and no "no class" line is
    // added.
    if (!AndroidBridge::Available()) return nullptr;
    auto def = JavaRegistry::Find(name);
    if (!def) AndroidBridge::LogOnce("no class " + name);
    return def;
}
} // namespace

JavaClass::JavaClass(std::string className)
    : m_className(std::move(className)) {}

JavaValue JavaClass::CallStatic(const std::string& method, std::vector<JavaValue> args) const {
    // The shared pointer keeps the definition, and the function found in it, alive through the
    // call even if the class is replaced meanwhile.
    auto def = Lookup(m_className);
    if (!def) return {};
    auto it = def->staticMethods.find(method);
    if (it == def->staticMethods.end()) {
        AndroidBridge::LogOnce("no method " + m_className + "." + method);
        return {};
    }
    return it->second(args);
}

JavaValue JavaClass::GetStatic(const std::string& field) const {
    auto def = Lookup(m_className);
    if (!def) return {};
    auto it = def->staticFields.find(field);
    if (it == def->staticFields.end()) {
        AndroidBridge::LogOnce("no field " + m_className + "." + field);
        return {};
    }
    return it->second();
}

bool JavaClass::Exists() const {
    // Bypasses Lookup, so probing for a missing class does not log it.
    return AndroidSim::IsActive() && JavaRegistry::Find(m_className) != nullptr;
}

} // namespace engine
