/*
 * Turns script text into a list of typed commands and collects a message for each malformed line.
 * Parse cuts the text into lines and hands each to ParseLine, which splits it into tokens, finds
 * the command's row in kCommands by the first token, and lets Fill convert the arguments through a
 * LineParser. Fill and LineParser write to the same error string, so the first failing step leaves
 * the message and ends the line. Tokens are views into the line, which must stay alive until its
 * command is built.
 */
#include "engine/driver/ScriptParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Json.h"

namespace engine {
namespace {

using Kind = ScriptCommand::Kind;

// The start is an offset from the beginning of the line, so that later steps can cut the original
// text, spacing included, instead of joining tokens again.
struct Token {
    std::string_view text;
    size_t start = 0;
};

// The cast is needed because isspace is undefined for negative values, which bytes of non-ASCII
// text have where char is signed.
bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Splits at white space outside quotes and brackets, so that `[1, 2]` and `"a b"` stay one
// token. A '#' that starts a token begins the comment.
bool Tokenize(std::string_view line, std::vector<Token>& out, size_t& end, std::string& error) {
    size_t i = 0;
    end = line.size();
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i]))
            ++i;
        if (i >= line.size()) break;
        if (line[i] == '#') {
            end = i;
            break;
        }
        size_t start = i;
        int depth = 0;
        bool quoted = false;
        for (; i < line.size(); ++i) {
            char c = line[i];
            if (quoted) {
                // Skips the escaped character, so \" does not end the quote. After a backslash at
                // the very end, i passes the line's size, but quoted is still set and the error
                // return comes before the substr.
                if (c == '\\')
                    ++i;
                else if (c == '"')
                    quoted = false;
                continue;
            }
            // Quotes count inside brackets too, so the bracket in ["]"] is text and does not close
            // the array. A closing bracket at depth 0 is an ordinary character.
            if (c == '"')
                quoted = true;
            else if (c == '[' || c == '{')
                ++depth;
            else if ((c == ']' || c == '}') && depth > 0)
                --depth;
            else if (depth == 0 && IsSpace(c))
                break;
        }
        if (quoted) {
            error = "unterminated quote starting at column " + std::to_string(start + 1);
            return false;
        }
        if (depth > 0) {
            error = "unclosed bracket starting at column " + std::to_string(start + 1);
            return false;
        }
        out.push_back({line.substr(start, i - start), start});
    }
    // Drops the blanks before a comment or the line's end: in "wait 2  # pause" the comment starts
    // at offset 8 and end moves back to 6, just after the 2.
    while (end > 0 && IsSpace(line[end - 1]))
        --end;
    return true;
}

struct Spec {
    std::string_view name;
    Kind kind;
    const char* usage;
};

// The first token must equal a name exactly, and Count quotes the usage text in its message. A new
// row also needs a case in Fill and one in ScriptRunner::Execute.
constexpr Spec kCommands[] = {
    {"frames", Kind::Frames, "frames N"},
    {"wait", Kind::Wait, "wait SECONDS"},
    {"key", Kind::Key, "key NAME down|up"},
    {"tap", Kind::Tap, "tap TARGET"},
    {"press", Kind::Press, "press TARGET"},
    {"release", Kind::Release, "release TARGET"},
    {"leave", Kind::Leave, "leave TARGET"},
    {"call", Kind::Call, "call TARGET OPERATION [JSON ...]"},
    {"set", Kind::Set, "set TARGET JSON"},
    {"get", Kind::Get, "get TARGET"},
    {"expect", Kind::Expect, "expect TARGET OP JSON"},
    {"until", Kind::Until, "until TARGET OP JSON SECONDS"},
    {"pref", Kind::Pref, "pref KEY"},
    {"expect-pref", Kind::ExpectPref, "expect-pref KEY OP JSON"},
    {"log-mark", Kind::LogMark, "log-mark"},
    {"expect-log", Kind::ExpectLog, "expect-log TEXT"},
    {"screenshot", Kind::Screenshot, "screenshot FILE"},
    {"quit", Kind::Quit, "quit"},
};

// Converts single arguments of one line. Argument i is token i + 1, because token 0 is the command
// name. Arg does not check its index, so Count has to succeed before any other method is called.
// The converters return false with the message set.
class LineParser {
public:
    LineParser(std::string_view line, const std::vector<Token>& tokens, const Spec& spec, std::string& error)
        : m_line(line)
        , m_tokens(tokens)
        , m_spec(spec)
        , m_error(error) {}

    bool Count(size_t lo, size_t hi) {
        size_t n = m_tokens.size() - 1;
        if (n >= lo && n <= hi) return true;
        m_error = std::string("expected \"") + m_spec.usage + "\"";
        return false;
    }

    size_t ArgCount() const { return m_tokens.size() - 1; }
    std::string_view Arg(size_t i) const { return m_tokens[i + 1].text; }

    /// Everything from argument i to the end of the line; a JSON text in quotes is unquoted.
    bool Rest(size_t i, std::string& out) {
        // Cuts from the line, not from the tokens, so the spacing between words survives:
        // expect-log a  b looks for both spaces. The line given to this class already ends before
        // the comment.
        std::string_view rest = m_line.substr(m_tokens[i + 1].start);
        // Quotes are removed only if the whole rest is one JSON string; otherwise the text is kept
        // as written, quotes included.
        if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
            auto v = ParseJson(rest);
            if (v && v->IsString()) {
                out = v->AsString();
                return true;
            }
        }
        out = std::string(rest);
        if (out.empty()) {
            m_error = std::string("expected \"") + m_spec.usage + "\"";
            return false;
        }
        return true;
    }

    bool Target(size_t i, TargetExpression& out) {
        std::string why;
        auto t = TargetExpression::Parse(Arg(i), why);
        if (!t) {
            m_error = "bad target \"" + std::string(Arg(i)) + "\": " + why;
            return false;
        }
        out = std::move(*t);
        return true;
    }

    bool Json(size_t i, Value& out) {
        JsonError e;
        auto v = ParseJson(Arg(i), &e);
        if (!v) {
            m_error = "bad JSON value " + std::string(Arg(i)) + " (texts are written in double quotes)";
            return false;
        }
        out = std::move(*v);
        return true;
    }

    bool Op(size_t i, CompareOp& out) {
        auto op = ValueMatcher::ParseOp(Arg(i));
        if (!op) {
            m_error = "unknown comparison \"" + std::string(Arg(i)) + "\" (use == != < <= > >= ~ contains)";
            return false;
        }
        out = *op;
        return true;
    }

    bool Seconds(size_t i, double& out) {
        std::string text(Arg(i));
        char* end = nullptr;
        // strtod needs a terminated string, hence the copy. The end check refuses trailing
        // characters such as the s in 2s, and isfinite refuses inf, nan and overflowing numbers
        // such as 1e999.
        double v = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !std::isfinite(v) || v < 0) {
            m_error = "expected seconds (a number >= 0), got \"" + text + "\"";
            return false;
        }
        out = v;
        return true;
    }

    bool Frames(size_t i, int& out) {
        std::string_view t = Arg(i);
        // The whole token must be used up: 1.5 stops at the point and is refused. A number too
        // large for int comes back as an error code.
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        if (ec != std::errc() || p != t.data() + t.size() || out < 0) {
            m_error = "expected a whole number of frames >= 0, got \"" + std::string(t) + "\"";
            return false;
        }
        return true;
    }

    bool Key(size_t i, KeyCode& out) {
        auto k = KeyFromName(Arg(i));
        if (!k) {
            m_error = "unknown key \"" + std::string(Arg(i)) + "\"";
            return false;
        }
        out = *k;
        return true;
    }

    bool Name(size_t i, std::string& out) {
        std::string_view t = Arg(i);
        // A token is never empty, so front() is valid. Quoting lets a key contain spaces; a token
        // that starts with a quote must be a JSON string as a whole.
        if (t.front() == '"') {
            auto v = ParseJson(t);
            if (!v || !v->IsString()) {
                m_error = "bad quoted text " + std::string(t);
                return false;
            }
            out = v->AsString();
            return true;
        }
        out = std::string(t);
        return true;
    }

private:
    std::string_view m_line;
    const std::vector<Token>& m_tokens;
    const Spec& m_spec;
    std::string& m_error;
};

// Each case checks the count first, and the && chains keep that order, since the later steps index
// the tokens unchecked. On false, c may be partly filled and ParseLine drops it.
bool Fill(ScriptCommand& c, LineParser& p, std::string& error) {
    switch (c.kind) {
    case Kind::Frames:
        return p.Count(1, 1) && p.Frames(0, c.frames);
    case Kind::Wait:
        return p.Count(1, 1) && p.Seconds(0, c.seconds);
    case Kind::Key: {
        if (!p.Count(2, 2) || !p.Key(0, c.key)) return false;
        if (p.Arg(1) != "down" && p.Arg(1) != "up") {
            error = "expected down or up after the key name, got \"" + std::string(p.Arg(1)) + "\"";
            return false;
        }
        c.down = p.Arg(1) == "down";
        return true;
    }
    case Kind::Tap:
    case Kind::Press:
    case Kind::Release:
    case Kind::Leave:
    case Kind::Get:
        return p.Count(1, 1) && p.Target(0, c.target);
    case Kind::Call: {
        // Allows the target, the operation and up to 62 JSON arguments.
        if (!p.Count(2, 64) || !p.Target(0, c.target)) return false;
        c.name = std::string(p.Arg(1));
        for (char ch : c.name)
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') {
                error = "bad operation name \"" + c.name + "\"";
                return false;
            }
        for (size_t i = 2; i < p.ArgCount(); ++i) {
            Value v;
            if (!p.Json(i, v)) return false;
            c.args.push_back(std::move(v));
        }
        return true;
    }
    case Kind::Set: {
        // Makes the one element that Json writes into; ScriptRunner later reads args[0] without
        // checking the size.
        c.args.resize(1);
        return p.Count(2, 2) && p.Target(0, c.target) && p.Json(1, c.args[0]);
    }
    case Kind::Expect: {
        c.args.resize(1);
        return p.Count(3, 3) && p.Target(0, c.target) && p.Op(1, c.op) && p.Json(2, c.args[0]);
    }
    case Kind::Until: {
        c.args.resize(1);
        return p.Count(4, 4) && p.Target(0, c.target) && p.Op(1, c.op) && p.Json(2, c.args[0]) &&
               p.Seconds(3, c.seconds);
    }
    case Kind::Pref:
        return p.Count(1, 1) && p.Name(0, c.name);
    case Kind::ExpectPref: {
        c.args.resize(1);
        return p.Count(3, 3) && p.Name(0, c.name) && p.Op(1, c.op) && p.Json(2, c.args[0]);
    }
    case Kind::ExpectLog:
    case Kind::Screenshot:
        // The text may have many words, so the upper limit is only nominal: a line of
        // kMaxScriptLine bytes holds at most 32768 tokens. Rest then takes them as one text, so
        // screenshot my shot.png names a single file.
        return p.Count(1, 1 << 20) && p.Rest(0, c.name);
    case Kind::LogMark:
    case Kind::Quit:
        return p.Count(0, 0);
    }
    return false;
}

} // namespace

// The command is built in a local and moved to out only at the end, so a failure leaves out empty.
bool ScriptParser::ParseLine(std::string_view line, std::optional<ScriptCommand>& out, std::string& error) {
    out.reset();
    std::vector<Token> tokens;
    size_t end = 0;
    if (!Tokenize(line, tokens, end, error)) return false;
    if (tokens.empty()) return true;
    const Spec* spec = nullptr;
    for (auto& s : kCommands)
        if (s.name == tokens[0].text) spec = &s;
    if (!spec) {
        error = "unknown command \"" + std::string(tokens[0].text) + "\"";
        return false;
    }
    ScriptCommand c;
    c.kind = spec->kind;
    c.source = std::string(line.substr(tokens[0].start, end - tokens[0].start));
    // Cut only at the back: token offsets count from the start of the line, and removing leading
    // blanks here would shift them.
    std::string_view kept = line.substr(0, end);
    LineParser p(kept, tokens, *spec, error);
    if (!Fill(c, p, error)) return false;
    out = std::move(c);
    return true;
}

std::vector<ScriptCommand> ScriptParser::Parse(std::string_view text, std::vector<ScriptError>& errors) {
    std::vector<ScriptCommand> commands;
    if (text.size() > kMaxScriptText) {
        errors.push_back({0, "script larger than " + std::to_string(kMaxScriptText) + " bytes"});
        return commands;
    }
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3); // editors' UTF-8 mark
    int lineNo = 0;
    while (!text.empty() || lineNo == 0) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // Without the npos case, nl + 1 would wrap to 0 and the last line would be read again
        // without end. The text and line number advance before either continue below, so a bad
        // line is passed over and the numbering stays right.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxScriptLine) {
            errors.push_back({lineNo, "line longer than " + std::to_string(kMaxScriptLine) + " bytes"});
            continue;
        }
        std::optional<ScriptCommand> c;
        std::string error;
        if (!ParseLine(line, c, error)) {
            errors.push_back({lineNo, error});
            continue;
        }
        // Blank and comment lines give no command but have been counted, so the stored numbers
        // match the script as an editor shows it.
        if (c) {
            c->line = lineNo;
            commands.push_back(std::move(*c));
        }
    }
    return commands;
}

} // namespace engine
