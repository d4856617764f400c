#pragma once
// Internal to the platform module: whether bridge calls may run, and lines logged once.
#include <string>

namespace engine {

class AndroidBridge {
public:
    /// The program runs as Android; otherwise logs "android: not on Android" (once) and
    /// answers false.
    static bool Available();
    /// Writes "android: <text>" the first time this text is seen.
    static void LogOnce(const std::string& text);
    static void ForgetLogged();
};

} // namespace engine
