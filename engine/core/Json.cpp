// The one place where nlohmann-json is compiled for the engine core.
#include "engine/core/Json.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Copies a parsed tree into a Value, one call per node. Arrays and objects are filled in the order
// of the source, so the key order survives.
template <class J> Value FromNlohmann(const J& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return Value();
    case nlohmann::json::value_t::boolean:
        return Value(j.template get<bool>());
    case nlohmann::json::value_t::number_integer:
        return Value(j.template get<int64_t>());
    // The parser reports 5 as unsigned and -5 as a signed integer; both end up as the same kind of
    // Value.
    case nlohmann::json::value_t::number_unsigned:
        return Value(int64_t(j.template get<uint64_t>()));
    case nlohmann::json::value_t::number_float:
        return Value(j.template get<double>());
    case nlohmann::json::value_t::string:
        return Value(j.template get<std::string>());
    case nlohmann::json::value_t::array: {
        Value::Array a;
        a.reserve(j.size());
        for (auto& e : j)
            a.push_back(FromNlohmann(e));
        return Value(std::move(a));
    }
    case nlohmann::json::value_t::object: {
        Value::Object o;
        o.reserve(j.size());
        for (auto it = j.begin(); it != j.end(); ++it)
            o.emplace_back(it.key(), FromNlohmann(it.value()));
        return Value(std::move(o));
    }
    // Covers the library's remaining kinds, binary and discarded, which do not occur inside a tree
    // parsed from text.
    default:
        return Value();
    }
}

nlohmann::ordered_json ToNlohmann(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Null:
        return nullptr;
    case Value::Kind::Bool:
        return v.AsBool();
    case Value::Kind::Int:
        return v.AsInt();
    case Value::Kind::Float:
        return v.AsDouble();
    case Value::Kind::String:
        return v.AsString();
    case Value::Kind::Array: {
        auto a = nlohmann::ordered_json::array();
        for (auto& e : v.AsArray())
            a.push_back(ToNlohmann(e));
        return a;
    }
    case Value::Kind::Object: {
        auto o = nlohmann::ordered_json::object();
        // New keys are appended, so the order is kept. If a key occurs twice, the later value
        // replaces the earlier one in its first position.
        for (auto& [k, e] : v.AsObject())
            o[k] = ToNlohmann(e);
        return o;
    }
    case Value::Kind::Ref:
        // Written as an ordinary object holding the serial. FromNlohmann has no case for it, so
        // reading the text back gives an object, not a Ref.
        return nlohmann::ordered_json{{"ref", v.AsRef().serial}};
    }
    return nullptr;
}

// The conversions below recurse once per level, so a deeply nested file would overflow the
// stack. Real files stay below a dozen levels; the bound is found before parsing, outside
// strings and comments (the reader accepts comments).
bool WithinDepth(std::string_view text, JsonError* error) {
    int depth = 0;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') ++line;
        if (c == '"') {
            // Steps over the string so that brackets inside it are not counted. A backslash skips
            // the next character too: in "a\"[" the escaped quote does not end the string.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            // Steps back one, so that the outer loop's ++i lands on the newline and the line is
            // counted.
            --i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i)
                if (text[i] == '\n') ++line;
            ++i;
        } else if (c == '[' || c == '{') {
            // With a limit of 512, the 512th open bracket passes and the 513th is refused.
            if (++depth > kMaxJsonDepth) {
                if (error)
                    error->message =
                        fmt::format("nested deeper than {} levels at line {}", kMaxJsonDepth, line);
                return false;
            }
        } else if (c == ']' || c == '}') {
            // Stray closing brackets can take this below zero; the parser rejects such text
            // afterwards, as this pass checks only depth.
            --depth;
        }
    }
    return true;
}

} // namespace

std::optional<Value> ParseJson(std::string_view text, JsonError* error) {
    if (!WithinDepth(text, error)) return std::nullopt;
    // ordered_json keeps the file's key order, which the Value object preserves.
    auto j = nlohmann::ordered_json::parse(text, nullptr, false, true);
    // The first parse runs without exceptions and marks a failure by a discarded value, so good
    // files skip the second pass.
    if (j.is_discarded()) {
        // Parse again with exceptions on only to get the message with its position.
        try {
            // Comments are allowed here as well, so the second parse fails at the same place as
            // the first.
            auto again = nlohmann::ordered_json::parse(text, nullptr, true, true);
            (void)again;
        } catch (const nlohmann::json::exception& e) {
            if (error) error->message = e.what();
        }
        if (error && error->message.empty()) error->message = "invalid JSON";
        return std::nullopt;
    }
    return FromNlohmann(j);
}

std::string ToJson(const Value& v, int indent) {
    return ToNlohmann(v).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace engine
