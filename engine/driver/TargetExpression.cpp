/*
 * Turns the text of a driver target into a path, a type name and a list of steps, checking only
 * the syntax. Parse drives a Cursor from left to right: first the head, then steps until the text
 * ends. The first part that fails fills `error` and ends the parse. The Cursor methods that read a
 * part share one position, expect it on the part's first character and leave it just behind. A
 * dotted type name is not recognised here: its tail comes out as field steps for the navigator to
 * sort out.
 */
#include "engine/driver/TargetExpression.h"

#include <cctype>

#include "engine/core/Json.h"

namespace engine {
namespace {

class Cursor {
public:
    explicit Cursor(std::string_view s)
        : m_s(s) {}
    bool AtEnd() const { return m_pos >= m_s.size(); }
    // The '\0' at the end matches no delimiter and no identifier character, so callers can compare
    // without testing AtEnd first.
    char Peek() const { return AtEnd() ? '\0' : m_s[m_pos]; }
    size_t pos() const { return m_pos; }
    void Skip() { ++m_pos; }

    static bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
    static bool IsIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    std::optional<std::string> Identifier(std::string& error, const char* what) {
        if (!IsIdentStart(Peek())) {
            error = Expected(what);
            return std::nullopt;
        }
        size_t start = m_pos;
        while (IsIdent(Peek()))
            ++m_pos;
        return std::string(m_s.substr(start, m_pos - start));
    }

    /// An object name: anything up to / : . [ or white space; quoted parts are literal.
    std::optional<std::string> ObjectName(std::string& error) {
        // Quoted and bare runs join into one name: Play" "Panel gives Play Panel. An empty pair of
        // quotes adds nothing, so alone it fails like a missing name.
        std::string out;
        while (!AtEnd()) {
            char c = Peek();
            if (c == '/' || c == ':' || c == '.' || c == '[' || std::isspace(static_cast<unsigned char>(c)))
                break;
            if (c == '"') {
                auto quoted = Quoted(error);
                if (!quoted) return std::nullopt;
                out += *quoted;
                continue;
            }
            out += c;
            ++m_pos;
        }
        if (out.empty()) {
            error = Expected("an object name");
            return std::nullopt;
        }
        return out;
    }

    /// The text inside [ ]: an index, a quoted key or a bare key.
    std::optional<TargetStep> Bracket(std::string& error) {
        ++m_pos; // '['
        size_t start = m_pos;
        bool inQuote = false;
        // A bracket inside quotes does not count: ["a]b"] ends at the second ]. The backslash case
        // steps over an escaped quote, which would otherwise end the quoted part too early.
        while (!AtEnd() && (inQuote || Peek() != ']')) {
            if (Peek() == '\\' && inQuote)
                ++m_pos;
            else if (Peek() == '"')
                inQuote = !inQuote;
            ++m_pos;
        }
        if (AtEnd()) {
            // `start` is the zero-based position after '[', which equals the one-based column of
            // '[' itself: in Shop.itemList[2 it is 14.
            error = "missing ] after column " + std::to_string(start);
            return std::nullopt;
        }
        std::string_view inside = m_s.substr(start, m_pos - start);
        ++m_pos; // ']'
        while (!inside.empty() && inside.front() == ' ')
            inside.remove_prefix(1);
        while (!inside.empty() && inside.back() == ' ')
            inside.remove_suffix(1);
        if (inside.empty()) {
            error = "empty [] at column " + std::to_string(start);
            return std::nullopt;
        }
        TargetStep step;
        bool digits = true;
        for (char c : inside)
            digits &= std::isdigit(static_cast<unsigned char>(c)) != 0;
        // Nine digits at most, so 999999999 is the largest index and stoul cannot overflow even
        // where unsigned long has 32 bits; a longer run of digits becomes a key. Leading zeros are
        // lost, as [007] gives index 7, unless quotes make it a key.
        if (digits && inside.size() < 10) {
            step.kind = TargetStep::Kind::Index;
            step.index = std::stoul(std::string(inside));
            return step;
        }
        step.kind = TargetStep::Kind::Key;
        if (inside.front() == '"') {
            auto v = ParseJson(inside);
            if (!v || !v->IsString()) {
                error = "bad quoted key " + std::string(inside);
                return std::nullopt;
            }
            step.name = v->AsString();
        } else {
            step.name = std::string(inside);
        }
        return step;
    }

    std::string Expected(const char* what) const {
        if (AtEnd()) return std::string("expected ") + what + " at the end";
        return std::string("expected ") + what + " at column " + std::to_string(m_pos + 1) + ", found '" +
               Peek() + "'";
    }

private:
    std::optional<std::string> Quoted(std::string& error) {
        size_t start = m_pos++;
        while (!AtEnd() && Peek() != '"') {
            // Steps over the escaped character, so \" does not close the quote. A backslash at the
            // very end pushes m_pos past the size, which AtEnd covers with >=.
            if (Peek() == '\\') ++m_pos;
            ++m_pos;
        }
        if (AtEnd()) {
            error = "unterminated quote at column " + std::to_string(start + 1);
            return std::nullopt;
        }
        ++m_pos;
        // The slice includes both quotes, which makes it a complete JSON string whose escapes
        // ParseJson decodes.
        auto v = ParseJson(m_s.substr(start, m_pos - start));
        if (!v || !v->IsString()) {
            error = "bad quoted name at column " + std::to_string(start + 1);
            return std::nullopt;
        }
        return v->AsString();
    }

    std::string_view m_s;
    size_t m_pos = 0;
};

} // namespace

// For /Canvas/"Play Panel":Button.interactable the path becomes /Canvas/Play Panel, the type
// Button, and one Field step follows. The result owns copies, so `text` need not outlive it.
std::optional<TargetExpression> TargetExpression::Parse(std::string_view text, std::string& error) {
    TargetExpression t;
    t.text = std::string(text);
    Cursor c(text);
    if (c.Peek() == '/') {
        while (c.Peek() == '/') {
            c.Skip();
            auto name = c.ObjectName(error);
            if (!name) return std::nullopt;
            t.path += "/" + *name;
        }
        if (c.Peek() == ':') {
            c.Skip();
            auto type = c.Identifier(error, "a type name after ':'");
            if (!type) return std::nullopt;
            t.typeName = *type;
        }
    } else {
        auto type = c.Identifier(error, "a type name or a /path");
        if (!type) return std::nullopt;
        t.typeName = *type;
    }
    while (!c.AtEnd()) {
        if (c.Peek() == '.') {
            c.Skip();
            auto field = c.Identifier(error, "a field name after '.'");
            if (!field) return std::nullopt;
            t.steps.push_back({TargetStep::Kind::Field, *field, 0});
        } else if (c.Peek() == '[') {
            auto step = c.Bracket(error);
            if (!step) return std::nullopt;
            t.steps.push_back(std::move(*step));
        } else {
            error = c.Expected("'.' or '['");
            return std::nullopt;
        }
    }
    return t;
}

} // namespace engine
