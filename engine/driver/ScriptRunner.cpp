/*
 * Runs a parsed script against the engine, one command after another, and writes results as JSON
 * lines. Run loads and parses the file, then Execute sends each command to its handler, which
 * answers with a Flow: go on, stop, or script error. Handlers leave the reason for a script error
 * in m_error, which Run clears before each command and reports with the line number. A failed
 * check only sets m_failed and the script continues; it decides the exit code at the end. Game
 * time advances only through RunFrame, which also notices when the game wants to quit.
 */
#include "engine/driver/ScriptRunner.h"

#include <climits>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace engine {
namespace {

using Kind = ScriptCommand::Kind;

// Builds an object whose members keep the order given, which is the order they are printed in.
Value Line(std::initializer_list<std::pair<const char*, Value>> members) {
    Value::Object o;
    for (auto& [k, v] : members)
        o.emplace_back(k, v);
    return Value(std::move(o));
}

constexpr float kHeadlessFrame = 1.f / 30;
// The pointer position that is outside every element.
constexpr Vector2 kNowhere{-10000, -10000};

} // namespace

ScriptRunner::ScriptRunner(Engine& engine, std::filesystem::path script, std::ostream& out, Hooks hooks,
                           std::ostream& errors)
    : m_engine(engine)
    , m_script(std::move(script))
    , m_out(out)
    , m_errors(errors)
    , m_hooks(std::move(hooks))
    , m_nav(engine)
    , m_log(std::make_unique<LogCapture>()) {}

ScriptRunner::ScriptRunner(Engine& engine, std::filesystem::path script, std::ostream& out, Hooks hooks)
    : ScriptRunner(engine, std::move(script), out, std::move(hooks), std::cerr) {}

// Defined here because the header only declares LogCapture, and unique_ptr needs the full type to
// delete it.
ScriptRunner::~ScriptRunner() = default;

int ScriptRunner::Run() {
    std::ifstream in(m_script, std::ios::binary);
    if (!in) {
        Report(0, "cannot read the script");
        return kScriptError;
    }
    std::error_code sizeError;
    // Checks the size before the file is read into memory. If the size cannot be found, sizeError
    // is set and the run goes on; Parse applies the same limit to the text it gets.
    if (std::filesystem::file_size(m_script, sizeError) > kMaxScriptText && !sizeError) {
        Report(0, "script larger than " + std::to_string(kMaxScriptText) + " bytes");
        return kScriptError;
    }
    std::stringstream text;
    text << in.rdbuf();

    std::vector<ScriptError> errors;
    auto commands = ScriptParser::Parse(text.str(), errors);
    if (!errors.empty()) {
        for (auto& e : errors)
            Report(e.line, e.message);
        return kScriptError;
    }

    for (size_t i = 0; i < commands.size(); ++i) {
        const ScriptCommand& c = commands[i];
        // Must be empty before each command, because RunFor and Expect take any text in it as a
        // script error.
        m_error.clear();
        Flow flow = Execute(c);
        if (flow == Flow::Error) {
            Report(c.line, c.source + ": " + m_error);
            return kScriptError;
        }
        if (flow == Flow::Stop) break;
        // A quit by the game ends the run without making it fail; the note is written only when
        // commands are left over.
        if (m_gameQuit) {
            if (i + 1 < commands.size())
                m_errors << m_script.string() << ":" << c.line
                         << ": the game quit here; the rest of the script was not run\n";
            break;
        }
    }
    return m_failed ? kFailed : kPassed;
}

ScriptRunner::Flow ScriptRunner::Execute(const ScriptCommand& c) {
    switch (c.kind) {
    case Kind::Frames:
        for (int i = 0; i < c.frames && !m_gameQuit; ++i)
            if (!RunFrame()) return Flow::Error;
        return Flow::Next;
    case Kind::Wait:
        return RunFor(c.seconds, nullptr) == Wait::Error ? Flow::Error : Flow::Next;
    case Kind::Key:
        // Runs no frame: the new key state waits for the next command that does, so several keys
        // can be set for the same frame.
        m_engine.input().SetKey(c.key, c.down);
        return Flow::Next;
    case Kind::Tap:
    case Kind::Press:
    case Kind::Release:
    case Kind::Leave:
        return Pointer(c);
    case Kind::Call:
        return Call(c);
    case Kind::Set:
        return Set(c);
    case Kind::Get:
        return Get(c);
    case Kind::Expect:
    case Kind::Until:
    case Kind::ExpectPref:
    case Kind::ExpectLog:
        return Expect(c);
    case Kind::Pref:
        Print(Line({{"pref", c.name}, {"value", PrefValue(c.name)}}));
        return Flow::Next;
    case Kind::LogMark:
        m_log->Clear();
        return Flow::Next;
    case Kind::Screenshot:
        return Screenshot(c);
    case Kind::Quit:
        return Flow::Stop;
    }
    return Flow::Next;
}

// Runs one frame by the hook or the fixed step. The frame counter must change: a hook that never
// steps the engine would add no time, and RunFor could loop for good. m_gameQuit stays set once a
// frame has raised it.
bool ScriptRunner::RunFrame() {
    uint64_t before = m_engine.time().frameCount;
    if (m_hooks.stepFrame)
        m_hooks.stepFrame();
    else
        m_engine.Step(kHeadlessFrame);
    if (m_engine.time().frameCount == before) {
        m_error = "the frame hook ran no engine frame";
        return false;
    }
    if (m_engine.application().quitRequested) m_gameQuit = true;
    return true;
}

// Each round checks the condition, then the time, then runs a frame. So the condition is tested
// once more after the last frame, and a limit of 0 tests it once without running any. Without a
// condition, reaching the time counts as Met. A quit returns before another test.
ScriptRunner::Wait ScriptRunner::RunFor(double seconds, const std::function<bool()>& done) {
    double elapsed = 0;
    for (;;) {
        if (done) {
            bool met = done();
            if (!m_error.empty()) return Wait::Error;
            if (met) return Wait::Met;
        }
        // Frame lengths are floats: 30 frames of 1/30 s must count as one second.
        if (elapsed >= seconds - 1e-6) return done ? Wait::TimedOut : Wait::Met;
        if (!RunFrame()) return Wait::Error;
        if (m_gameQuit) return Wait::Stopped;
        const TimeState& t = m_engine.time();
        elapsed += t.deltaTime > 0 ? t.deltaTime : t.unscaledDeltaTime;
    }
}

ScriptRunner::Flow ScriptRunner::Pointer(const ScriptCommand& c) {
    InputState& input = m_engine.input();
    // Moves only the pointer and runs a frame; a held button stays down.
    if (c.kind == Kind::Leave) {
        // The target is not looked up: the pointer leaves every element, including gone ones.
        input.mousePosition = kNowhere;
        return RunFrame() ? Flow::Next : Flow::Error;
    }
    auto node = m_nav.Resolve(c.target, m_error);
    if (!node) return Flow::Error;
    Object* o = TargetNavigator::ObjectOf(*node);
    // A component stands for the game object it belongs to.
    GameObject* go = dynamic_cast<GameObject*>(o);
    if (!go)
        if (auto* comp = dynamic_cast<Component*>(o)) go = comp->gameObject();
    if (!go) {
        m_error = o ? "names no scene object" : "names no live object";
        return Flow::Error;
    }
    if (!m_hooks.screenPoint) {
        m_error = "this run cannot place the pointer (no screen-point hook)";
        return Flow::Error;
    }
    auto point = m_hooks.screenPoint(*go);
    if (!point) {
        m_error = "\"" + go->Path() + "\" has no point on the screen";
        return Flow::Error;
    }
    // The position is set before the button changes, so the frame sees both at the element.
    input.mousePosition = *point;
    if (c.kind == Kind::Tap || c.kind == Kind::Press) {
        input.SetMouseButton(0, true);
        // The press gets a frame of its own, so the game sees the button down before it goes up. A
        // tap therefore takes two frames and a press one, after which the button stays down until
        // a later release or tap.
        if (!RunFrame()) return Flow::Error;
        if (c.kind == Kind::Press || m_gameQuit) return Flow::Next;
        // The frame just run may have changed the pointer position. The release uses the point
        // found before the press, even if the element has moved since.
        input.mousePosition = *point;
    }
    input.SetMouseButton(0, false);
    return RunFrame() ? Flow::Next : Flow::Error;
}

ScriptRunner::Flow ScriptRunner::Call(const ScriptCommand& c) {
    auto node = m_nav.Resolve(c.target, m_error);
    if (!node) return Flow::Error;
    bool returnsValue = false;
    auto result = m_nav.Call(*node, c.name, c.args, returnsValue, m_error);
    if (!result) return Flow::Error;
    // Operations without a return value print nothing; the others are labelled with the target
    // text and name, joined by a point.
    if (returnsValue) Print(Line({{"call", c.target.text + "." + c.name}, {"value", *result}}));
    return Flow::Next;
}

ScriptRunner::Flow ScriptRunner::Set(const ScriptCommand& c) {
    auto node = m_nav.Resolve(c.target, m_error);
    if (!node) return Flow::Error;
    return m_nav.Write(*node, c.args[0], m_error) ? Flow::Next : Flow::Error;
}

ScriptRunner::Flow ScriptRunner::Get(const ScriptCommand& c) {
    Value v;
    if (!ReadTarget(c, v)) return Flow::Error;
    Print(Line({{"get", c.target.text}, {"value", v}}));
    return Flow::Next;
}

// Looks the target up again on each call, so until follows objects that change between frames.
bool ScriptRunner::ReadTarget(const ScriptCommand& c, Value& out) {
    auto node = m_nav.Resolve(c.target, m_error);
    if (!node) return false;
    out = m_nav.Read(*node);
    return true;
}

ScriptRunner::Flow ScriptRunner::Expect(const ScriptCommand& c) {
    Value actual;
    bool ok = false;
    // Stores its findings in actual and ok, so after RunFor they hold the last test, and that is
    // the value printed.
    auto check = [&]() -> bool {
        switch (c.kind) {
        case Kind::Expect:
        case Kind::Until:
            if (!ReadTarget(c, actual)) return false;
            break;
        case Kind::ExpectPref:
            actual = PrefValue(c.name);
            break;
        case Kind::ExpectLog:
            // Starts from null, so a search without a match prints null and not an older value.
            // The text is sought in tag and message together: tag Shop with text open is searched
            // as "Shop: open".
            actual = Value();
            for (auto& l : m_log->Lines()) {
                std::string full = l.tag.empty() ? l.text : l.tag + ": " + l.text;
                if (full.find(c.name) != std::string::npos) {
                    actual = Value(full);
                    return ok = true;
                }
            }
            return ok = false;
        default:
            break;
        }
        return ok = ValueMatcher::Matches(c.op, actual, c.args[0]);
    };
    const char* key = "expect";
    std::string subject = c.target.text;
    if (c.kind == Kind::Until) {
        // Timing out and a quit by the game both continue below, where ok tells whether the
        // condition held at the last test.
        if (RunFor(c.seconds, check) == Wait::Error) return Flow::Error;
    } else {
        check();
        // A false result from check may also mean that the target could not be read; m_error tells
        // that script error from a failed comparison.
        if (!m_error.empty()) return Flow::Error;
        if (c.kind == Kind::ExpectPref) key = "expect-pref", subject = c.name;
        if (c.kind == Kind::ExpectLog) key = "expect-log", subject = c.name;
    }
    if (!ok) m_failed = true;
    Print(Line({{key, subject}, {"ok", ok}, {"value", actual}}));
    return Flow::Next;
}

ScriptRunner::Flow ScriptRunner::Screenshot(const ScriptCommand& c) {
    std::filesystem::path file = c.name;
    bool ok = false;
    if (!m_hooks.screenshot) {
        m_errors << m_script.string() << ":" << c.line << ": screenshot: this run has nothing to capture\n";
    } else {
        std::error_code ec;
        // The error code keeps a failure here from throwing; the hook's result decides whether the
        // screenshot counts.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        ok = m_hooks.screenshot(file);
        if (!ok)
            m_errors << m_script.string() << ":" << c.line << ": screenshot: could not write " << c.name
                     << "\n";
    }
    // A missing hook or failed write counts like a failed expect: the script goes on and the exit
    // code becomes kFailed.
    if (!ok) m_failed = true;
    Print(Line({{"screenshot", c.name}, {"ok", ok}}));
    return Flow::Next;
}

// Asks for the stored kind first, to use the matching getter. Missing keys and other kinds give
// null, so pref prints null for a key that was never stored.
Value ScriptRunner::PrefValue(const std::string& key) const {
    switch (Prefs::KindOf(key)) {
    case engine::PrefKind::Int:
        return Value(Prefs::GetInt(key));
    case engine::PrefKind::Float:
        return TargetNavigator::Printable(Value(Prefs::GetFloat(key)), nullptr);
    case engine::PrefKind::Text:
        return Value(Prefs::GetString(key));
    case engine::PrefKind::Missing:
    case engine::PrefKind::Other:
        break;
    }
    return Value();
}

// Flushes after each line, so a program reading the output gets each result as soon as it is
// known.
void ScriptRunner::Print(Value line) {
    m_out << ToJson(line) << '\n';
    m_out.flush();
}

void ScriptRunner::Report(int line, const std::string& message) {
    m_errors << m_script.string() << ":" << line << ": " << message << "\n";
    m_errors.flush();
    Print(Line({{"error", message}, {"line", line}}));
}

} // namespace engine
