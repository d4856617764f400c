#include "engine/platform/JavaObject.h"

#include <map>
#include <mutex>

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/JavaRegistry.h"

namespace engine {

struct JavaObject::Instance {
    std::string className;
    // Kept from construction, so a live object goes on with its old methods after the registry
    // replaces or drops the class.
    std::shared_ptr<const JavaClassDef> def;
    // Guards fields only; className and def are set during construction and just read afterwards.
    mutable std::mutex mutex;
    std::map<std::string, JavaValue> fields;
};

JavaObject::JavaObject(std::string className, std::vector<JavaValue> ctorArgs) {
    if (!AndroidBridge::Available()) return;
    auto def = JavaRegistry::Find(className);
    if (!def) {
        AndroidBridge::LogOnce("no class " + className);
        return;
    }
    if (!def->constructor) {
        AndroidBridge::LogOnce("no constructor " + className);
        return;
    }
    m_instance = std::make_shared<Instance>();
    m_instance->className = std::move(className);
    m_instance->def = std::move(def);
    // Runs last, because SetField on *this does nothing until m_instance is set.
    m_instance->def->constructor(*this, ctorArgs);
}

JavaValue JavaObject::Call(const std::string& method, std::vector<JavaValue> args) const {
    if (!m_instance) {
        AndroidBridge::LogOnce("call of " + method + " on a null object");
        return {};
    }
    auto it = m_instance->def->methods.find(method);
    if (it == m_instance->def->methods.end()) {
        AndroidBridge::LogOnce("no method " + m_instance->className + "." + method);
        return {};
    }
    // The instance's mutex is not held here: GetField and SetField on self lock it, and it is not
    // recursive.
    return it->second(*this, args);
}

JavaObject JavaObject::CallObject(const std::string& method, std::vector<JavaValue> args) const {
    return From(Call(method, std::move(args)));
}

const std::string& JavaObject::className() const {
    static const std::string none;
    return m_instance ? m_instance->className : none;
}

JavaObject JavaObject::From(const JavaValue& v) {
    // The value may hold a null shared_ptr, hence the second test.
    if (auto* p = std::get_if<std::shared_ptr<JavaObject>>(&v); p && *p) return **p;
    return {};
}

JavaValue JavaObject::GetField(const std::string& name) const {
    if (!m_instance) return {};
    std::lock_guard lock(m_instance->mutex);
    auto it = m_instance->fields.find(name);
    return it == m_instance->fields.end() ? JavaValue{} : it->second;
}

void JavaObject::SetField(const std::string& name, JavaValue value) const {
    if (!m_instance) return;
    std::lock_guard lock(m_instance->mutex);
    m_instance->fields[name] = std::move(value);
}

} // namespace engine
