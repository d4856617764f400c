#pragma once
// The automation driver: runs a script (docs/automation.md) against the live engine and
// prints one JSON object per line for what it reads and checks.
//
//     engine::ScriptRunner runner(engine, "flow.script", std::cout, {.stepFrame = [&] { engine.Step(1.f /
//     30); }}); return runner.Run();
//
// The whole script is parsed first; a bad line stops the run before anything happens.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Value.h"
#include "engine/driver/ScriptParser.h"
#include "engine/driver/TargetNavigator.h"

namespace engine {

class Engine;
class GameObject;
class LogCapture;

class ScriptRunner {
public:
    struct Hooks {
        /// Runs one frame: the program's loop body (events, Step, present). Empty: Step(1/30).
        std::function<void()> stepFrame;
        /// Screen pixels (origin bottom-left) of an element's centre; nullopt when it has none.
        /// Empty: tap, press and release are script errors.
        std::function<std::optional<Vector2>(const GameObject&)> screenPoint;
        /// Writes a PNG of what the screen shows; false on failure. Empty: every screenshot fails.
        std::function<bool(const std::filesystem::path&)> screenshot;
    };

    static constexpr int kPassed = 0;      // every expect held
    static constexpr int kFailed = 1;      // at least one expect (or until, screenshot) failed
    static constexpr int kScriptError = 2; // a bad line, or a command that could not run

    /// Results go to `out`, messages (each naming the script and line) to `errors` too.
    /// Log lines are captured from construction on, for expect-log.
    ScriptRunner(Engine& engine, std::filesystem::path script, std::ostream& out, Hooks hooks,
                 std::ostream& errors);
    ScriptRunner(Engine& engine, std::filesystem::path script, std::ostream& out, Hooks hooks);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    /// Parses and runs the script; returns kPassed, kFailed or kScriptError. Stops early at
    /// `quit`, at a script error, or when the game asks to quit.
    int Run();

private:
    enum class Flow { Next, Stop, Error };
    enum class Wait { Met, TimedOut, Stopped, Error };

    Flow Execute(const ScriptCommand& c);
    Flow Pointer(const ScriptCommand& c);
    Flow Call(const ScriptCommand& c);
    Flow Set(const ScriptCommand& c);
    Flow Get(const ScriptCommand& c);
    Flow Expect(const ScriptCommand& c);
    Flow Screenshot(const ScriptCommand& c);
    /// Runs frames until `done` holds (checked first) or `seconds` of game time have passed;
    /// with the game paused (time scale 0) frames count by their real length.
    Wait RunFor(double seconds, const std::function<bool()>& done);
    bool RunFrame();
    /// Reads a target for a check; false on a script error.
    bool ReadTarget(const ScriptCommand& c, Value& out);
    Value PrefValue(const std::string& key) const;
    void Print(Value line);
    void Report(int line, const std::string& message);

    Engine& m_engine;
    std::filesystem::path m_script;
    std::ostream& m_out;
    std::ostream& m_errors;
    Hooks m_hooks;
    TargetNavigator m_nav;
    std::unique_ptr<LogCapture> m_log;
    std::string m_error; // the current command's script error
    bool m_failed = false;
    bool m_gameQuit = false;
};

} // namespace engine
