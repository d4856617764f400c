/*
 * Adapts a C++ callable to a Java Runnable by answering the proxy method "run".
 */
#include "engine/platform/JavaRunnable.h"

namespace engine {

JavaRunnable::JavaRunnable(std::function<void()> run)
    : JavaProxy("java.lang.Runnable")
    , m_run(std::move(run)) {}

std::shared_ptr<JavaRunnable> JavaRunnable::Make(std::function<void()> run) {
    return std::make_shared<JavaRunnable>(std::move(run));
}

JavaValue JavaRunnable::Invoke(const std::string& method, const std::vector<JavaValue>& args) {
    if (method != "run") return JavaProxy::Invoke(method, args);
    // Calling an empty std::function would throw, so it is skipped and "run" still answers null.
    if (m_run) m_run();
    return {};
}

} // namespace engine
