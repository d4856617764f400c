#include "engine/platform/JavaRegistry.h"

#include <mutex>

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/BuiltinClasses.h"

namespace engine {
namespace {

using ClassMap = std::map<std::string, std::shared_ptr<const JavaClassDef>>;

std::mutex g_mutex;

ClassMap Builtins() {
    ClassMap m;
    for (auto& [name, def] : BuiltinClasses::Make())
        m[name] = std::make_shared<const JavaClassDef>(std::move(def));
    return m;
}

// Call with g_mutex held.
ClassMap& Classes() {
    static ClassMap classes = Builtins();
    return classes;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    // The text must be longer than the tail: "x.App" ends with ".App", but ".App" alone does not
    // count.
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

void JavaRegistry::RegisterClass(const std::string& name, JavaClassDef def) {
    std::lock_guard lock(g_mutex);
    Classes()[name] = std::make_shared<const JavaClassDef>(std::move(def));
}

void JavaRegistry::UnregisterClass(const std::string& name) {
    std::lock_guard lock(g_mutex);
    Classes().erase(name);
}

std::shared_ptr<const JavaClassDef> JavaRegistry::Find(const std::string& name) {
    std::lock_guard lock(g_mutex);
    ClassMap& classes = Classes();
    if (auto it = classes.find(name); it != classes.end()) return it->second;
    // The app's class is an ordinary entry that UnregisterClass can remove, so it too is searched
    // for.
    if (EndsWith(name, ".App"))
        if (auto it = classes.find(BuiltinClasses::kAppClass); it != classes.end()) return it->second;
    return nullptr;
}

void JavaRegistry::Reset() {
    {
        std::lock_guard lock(g_mutex);
        Classes() = Builtins();
    }
    // Called after the lock's scope ends, so AndroidBridge is not entered with g_mutex held.
    AndroidBridge::ForgetLogged();
}

} // namespace engine
