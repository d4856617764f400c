/*
 * Tells callers whether the program runs as Android, and logs each distinct warning text once
 * until ForgetLogged clears the set.
 */
#include "engine/platform/AndroidBridge.h"

#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/AndroidSim.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::set<std::string> g_logged;
} // namespace

bool AndroidBridge::Available() {
    if (AndroidSim::IsActive()) return true;
    LogOnce("not on Android");
    return false;
}

void AndroidBridge::LogOnce(const std::string& text) {
    {
        std::lock_guard lock(g_mutex);
        if (!g_logged.insert(text).second) return;
    }
    // Runs after the lock is released, so logging never happens with the mutex held.
    Log::Engine(LogLevel::Warning, "android", text);
}

void AndroidBridge::ForgetLogged() {
    std::lock_guard lock(g_mutex);
    g_logged.clear();
}

} // namespace engine
