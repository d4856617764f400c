#pragma once
// The stand-in classes of the simulated Android side. Each stand-in (the app's own class,
// android.os.Environment, the toast, the anti-addiction SDK, the ad-network plugin) registers
// its class here by its Java name; JavaObject and JavaClass look them up.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/JavaObject.h"
#include "engine/platform/JavaValue.h"

namespace engine {

struct JavaClassDef {
    /// Fills a new instance's fields; absent: the class has no public constructor (a
    /// construction gives a null reference, logged).
    std::function<void(const JavaObject& self, const JavaArgs& args)> constructor;
    /// Instance methods by name: self is the called instance.
    std::map<std::string, std::function<JavaValue(const JavaObject& self, const JavaArgs& args)>> methods;
    std::map<std::string, std::function<JavaValue(const JavaArgs& args)>> staticMethods;
    /// Static fields, read when asked (a value that changes, such as the current activity).
    std::map<std::string, std::function<JavaValue()>> staticFields;
};

class JavaRegistry {
public:
    /// Registers or replaces a class. Any thread; usually at start-up.
    static void RegisterClass(const std::string& name, JavaClassDef def);
    static void UnregisterClass(const std::string& name);
    /// The class by name: exact names first; a name ending in ".App" that nobody registered
    /// is the app's own class. nullptr when unknown (nothing logged).
    static std::shared_ptr<const JavaClassDef> Find(const std::string& name);
    /// Drops every registration but the built-in stand-ins, and forgets what was logged once.
    static void Reset();
};

} // namespace engine
