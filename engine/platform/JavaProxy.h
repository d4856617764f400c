#pragma once
// Base of C++ objects that the Android side sees as implementations of a Java interface
// (listeners, java.lang.Runnable). Hand one over as a JavaValue argument.
//
// Threads: the Android side calls Invoke on a thread of its choosing (a service's own thread,
// the simulated interface thread); an override that touches game state posts to the main
// thread (engine/core/MainThread.h).
#include <string>
#include <vector>

#include "engine/platform/JavaValue.h"

namespace engine {

class JavaProxy {
public:
    explicit JavaProxy(std::string interfaceName);
    virtual ~JavaProxy() = default;

    /// Called by the Android side for each interface method; the default logs
    /// "android: no method <interface>.<method>" and answers null.
    virtual JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args);

    const std::string& interfaceName() const { return m_interfaceName; }

private:
    std::string m_interfaceName;
};

} // namespace engine
