/*
 * Sends each log line to stderr and to the registered sinks, one line at a time under a single
 * mutex. The two switches are atomics, so they can be set and read without that lock. LogCapture
 * is a sink that stores lines under a mutex of its own, which lets its readers work without
 * holding up the log.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
};

LogState& State() {
    // Created on first use, so logging also works while other static objects are being
    // constructed.
    static LogState s;
    return s;
}

std::atomic<bool> g_enabled{true};
std::atomic<bool> g_console{true};

const char* LevelName(LogLevel l) {
    switch (l) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace

void Log::SetEnabled(bool on) {
    g_enabled = on;
}
bool Log::Enabled() {
    return g_enabled;
}
void Log::SetConsole(bool on) {
    g_console = on;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids start at 1 and are not reused, so a stale id cannot remove someone else's sink.
    int id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::Write(LogLevel level, std::string_view tag, std::string_view text, bool engine) {
    // Leaves before any copying or locking, so a muted game line costs little.
    if (!engine && !g_enabled) return;
    LogLine line{level, std::string(tag), std::string(text)};
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (g_console) {
        if (engine)
            fmt::print(stderr, "{} [{}] {}\n", LevelName(level), line.tag, line.text);
        else if (line.tag.empty())
            fmt::print(stderr, "{} {}\n", LevelName(level), line.text);
        else
            fmt::print(stderr, "{} {}: {}\n", LevelName(level), line.tag, line.text);
    }
    // Sinks run with the mutex held, so a sink must not write to the log or add or remove sinks.
    for (auto& [id, sink] : s.sinks)
        sink(line);
}

LogCapture::LogCapture() {
    m_sink = Log::AddSink([this](const LogLine& l) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(l);
    });
}

LogCapture::~LogCapture() {
    // Waits for a line being written, so no call can reach this object after it is gone.
    Log::RemoveSink(m_sink);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

size_t LogCapture::Count(std::string_view needle) const {
    std::lock_guard lock(m_mutex);
    size_t n = 0;
    for (auto& l : m_lines) {
        // Counts lines, not occurrences. Tag "save" with text "done" is searched as "save: done".
        std::string full = l.tag.empty() ? l.text : l.tag + ": " + l.text;
        if (full.find(needle) != std::string::npos) ++n;
    }
    return n;
}

bool LogCapture::Contains(std::string_view needle) const {
    return Count(needle) > 0;
}

void LogCapture::Clear() {
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

} // namespace engine
