#pragma once
// The log. Game code writes plain or tagged lines; one switch turns the game's lines
// on or off for the whole run. Engine diagnostics ("[settings] ...") ignore the switch:
// a damaged file must be reported even in a quiet build. Safe to call from any thread.
#include <fmt/core.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string tag; // empty for plain lines; the subsystem for engine diagnostics
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, {}, text, false); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, {}, text, false); }
    static void Error(std::string_view text) { Write(LogLevel::Error, {}, text, false); }
    /// Tagged game line: "tag: text".
    static void Info(std::string_view tag, std::string_view text) { Write(LogLevel::Info, tag, text, false); }
    static void Warning(std::string_view tag, std::string_view text) {
        Write(LogLevel::Warning, tag, text, false);
    }
    static void Error(std::string_view tag, std::string_view text) {
        Write(LogLevel::Error, tag, text, false);
    }

    /// Engine diagnostic "[subsystem] text", written whatever the switch says.
    static void Engine(LogLevel level, std::string_view subsystem, std::string_view text) {
        Write(level, subsystem, text, true);
    }
    template <class... A>
    static void EngineF(LogLevel level, std::string_view subsystem, fmt::format_string<A...> f, A&&... a) {
        Write(level, subsystem, fmt::format(f, std::forward<A>(a)...), true);
    }

    /// The one on/off switch for the game's lines.
    static void SetEnabled(bool on);
    static bool Enabled();

    /// Every line written (game lines only while enabled) goes to each sink too.
    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// Lines are also written to stderr unless muted (tests mute it to keep output short).
    static void SetConsole(bool on);

    static void Write(LogLevel level, std::string_view tag, std::string_view text, bool engine);
};

/// Collects log lines while alive; for tests and the automation driver.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    /// True when a line whose text (or "tag: text") contains `needle` was written.
    bool Contains(std::string_view needle) const;
    size_t Count(std::string_view needle) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogLine> m_lines;
    int m_sink = 0;
};

} // namespace engine
