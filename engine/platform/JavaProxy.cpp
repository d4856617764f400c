/*
 * Supplies the fallback for interface methods that a proxy does not handle: the name goes to
 * LogOnce and the answer is null.
 */
#include "engine/platform/JavaProxy.h"

#include "engine/platform/AndroidBridge.h"

namespace engine {

JavaProxy::JavaProxy(std::string interfaceName)
    : m_interfaceName(std::move(interfaceName)) {}

JavaValue JavaProxy::Invoke(const std::string& method, const std::vector<JavaValue>& args) {
    (void)args;
    AndroidBridge::LogOnce("no method " + m_interfaceName + "." + method);
    return {};
}

} // namespace engine
