#pragma once
// A java.lang.Runnable made from a C++ callable, for "runOnUiThread" and the like.
#include <functional>
#include <memory>

#include "engine/platform/JavaProxy.h"

namespace engine {

class JavaRunnable : public JavaProxy {
public:
    explicit JavaRunnable(std::function<void()> run);
    static std::shared_ptr<JavaRunnable> Make(std::function<void()> run);

    /// "run" calls the callable on the caller's thread; other methods as JavaProxy.
    JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) override;

private:
    std::function<void()> m_run;
};

} // namespace engine
