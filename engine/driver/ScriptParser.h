#pragma once
// Script text -> commands. The whole script is parsed before anything runs, so that a
// typo on line 40 stops the run before line 1 has changed the game.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Value.h"
#include "engine/driver/TargetExpression.h"
#include "engine/driver/ValueMatcher.h"

namespace engine {

struct ScriptCommand {
    enum class Kind {
        Frames,
        Wait,
        Key,
        Tap,
        Press,
        Release,
        Leave,
        Call,
        Set,
        Get,
        Expect,
        Until,
        Pref,
        ExpectPref,
        LogMark,
        ExpectLog,
        Screenshot,
        Quit
    };
    Kind kind = Kind::Quit;
    int line = 0;       // 1-based line in the script
    std::string source; // the line without its comment
    int frames = 0;     // frames
    double seconds = 0; // wait, until
    KeyCode key = KeyCode::None;
    bool down = false; // key
    TargetExpression target;
    std::string name; // call: operation; pref, expect-pref: key; expect-log: text; screenshot: file
    CompareOp op = CompareOp::Equal;
    std::vector<Value> args; // call: arguments; set, expect, until, expect-pref: the one value
};

/// Bounds of a script: a longer line, or a longer script, is refused with a message.
inline constexpr size_t kMaxScriptLine = 64 * 1024;
inline constexpr size_t kMaxScriptText = 16 * 1024 * 1024;

struct ScriptError {
    int line = 0;
    std::string message;
};

class ScriptParser {
public:
    /// Parses every line; bad lines are all reported, each with its line number. A script
    /// over kMaxScriptText is refused whole (one error on line 0).
    static std::vector<ScriptCommand> Parse(std::string_view text, std::vector<ScriptError>& errors);
    /// One line (no newline). False with `error` set when it is malformed; true with `out`
    /// empty for a blank or comment-only line.
    static bool ParseLine(std::string_view line, std::optional<ScriptCommand>& out, std::string& error);
};

} // namespace engine
