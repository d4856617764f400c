/*
 * Turns the JSON text of a server reply into field values of a reflected record. ReadReply first
 * refuses text it cannot use, and only then lets ReadObject walk the parsed object and write to
 * the record. ReadObject looks each key up in the TypeInfo, descends into nested records in place,
 * and passes other values through Normalize, which converts them to the field's kind before
 * FieldInfo::Set stores them. In the conversion helpers nullopt means "does not convert", and the
 * callers then skip that value instead of failing the reply.
 */
#include "engine/net/ReplyReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/core/Json.h"

namespace engine {
namespace {

using Kind = TypeDesc::Kind;

// The casts to unsigned char are needed because isspace is undefined for negative values, which
// bytes above 127 have where char is signed.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

std::optional<long long> ParseWhole(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long x = std::strtoll(s.c_str(), &end, 10);
    // The whole text has to be used up, so "12abc" is refused. errno is cleared beforehand because
    // strtoll reports overflow only through it and does not reset it on success.
    if (errno != 0 || *end != '\0') return std::nullopt;
    return x;
}

std::optional<double> ParseNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double x = std::strtod(s.c_str(), &end);
    // Besides trailing characters this refuses "nan", "inf" and numbers too large for a double,
    // which strtod returns as infinity.
    if (*end != '\0' || !std::isfinite(x)) return std::nullopt;
    return x;
}

std::optional<Value> WholeFromDouble(double x) {
    // The bound lies just below the int64 limit of about 9.22e18, since converting a double
    // outside that range is undefined. The fraction is cut towards zero: 3.7 becomes 3 and -3.7
    // becomes -3.
    if (!std::isfinite(x) || std::fabs(x) >= 9.0e18) return std::nullopt;
    return Value(int64_t(std::trunc(x)));
}

// Any number other than 0 is true, but of texts only true, false, 1 and 0 count, in any letter
// case and with spaces around them. "2" or "yes" does not convert.
std::optional<Value> ToBool(const Value& v) {
    if (v.IsBool()) return v;
    if (v.IsNumber()) return Value(v.AsDouble() != 0);
    if (v.IsString()) {
        std::string s = Trim(v.AsString());
        for (char& ch : s)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        if (s == "true" || s == "1") return Value(true);
        if (s == "false" || s == "0") return Value(false);
    }
    return std::nullopt;
}

std::optional<Value> ToWhole(const Value& v) {
    if (v.IsInt()) return v;
    if (v.IsFloat()) return WholeFromDouble(v.AsDouble());
    if (v.IsBool()) return Value(int64_t(v.AsBool() ? 1 : 0));
    if (v.IsString()) {
        std::string s = Trim(v.AsString());
        // The whole-number parse comes first so that long digit strings keep full precision. Only
        // what it refuses goes through a double: "1e3" gives 1000 and "3.7" gives 3, while
        // "99999999999999999999" overflows here and is then refused by the range check in
        // WholeFromDouble.
        if (auto x = ParseWhole(s)) return Value(int64_t(*x));
        if (auto d = ParseNumber(s)) return WholeFromDouble(*d);
    }
    return std::nullopt;
}

std::optional<Value> ToNumber(const Value& v) {
    if (v.IsNumber()) return v;
    if (v.IsBool()) return Value(v.AsBool() ? 1.0 : 0.0);
    if (v.IsString())
        if (auto d = ParseNumber(Trim(v.AsString()))) return Value(*d);
    return std::nullopt;
}

std::optional<Value> ToText(const Value& v) {
    if (v.IsString()) return v;
    if (v.IsInt()) return Value(std::to_string(v.AsInt()));
    if (v.IsFloat()) return Value(fmt::format("{}", v.AsDouble()));
    if (v.IsBool()) return Value(v.AsBool() ? "true" : "false");
    return std::nullopt;
}

std::optional<Value> Normalize(const TypeDesc& d, const Value& v);

// The object with only the record's known fields, each in the form its strict reader takes.
Value NormalizeRecord(const TypeInfo& t, const Value& v) {
    Value::Object out;
    for (auto& [key, fv] : v.AsObject()) {
        const FieldInfo* f = t.FindField(key);
        // Fields skipped here are simply absent from the result, so one bad field does not cost
        // the record the others.
        if (!f || !f->serialized() || fv.IsNull()) continue;
        if (auto n = Normalize(*f->type, fv)) out.emplace_back(key, std::move(*n));
    }
    return Value(std::move(out));
}

// Brings v into the form that suits d, calling itself for list elements, map values and the fields
// of records. The result is a new Value; nothing is written to the record here.
std::optional<Value> Normalize(const TypeDesc& d, const Value& v) {
    switch (d.kind) {
    case Kind::Bool:
        return ToBool(v);
    case Kind::Int:
        return ToWhole(v);
    case Kind::Float:
        return ToNumber(v);
    case Kind::String:
        return ToText(v);
    case Kind::Enum:
        // Only the spaces are removed. Whether the text names an enumerator is left to
        // FieldInfo::Set, as is the check of a number's range.
        if (v.IsString()) return Value(Trim(v.AsString()));
        if (v.IsNumber()) return ToWhole(v);
        return std::nullopt;
    case Kind::Vector:
    // Passed on unconverted, so the field's Set alone decides whether the value fits.
    case Kind::Color:
        return v;
    case Kind::Record:
        if (!v.IsObject()) return std::nullopt;
        return NormalizeRecord(d.record(), v);
    case Kind::List: {
        if (!v.IsArray()) return std::nullopt;
        // Elements that are null or do not convert are dropped and the later ones move up:
        // [1,"x",3] for a list of ints becomes [1,3]. If none convert, the result is an empty list
        // and not nullopt, so the field is still set.
        Value::Array out;
        for (auto& e : v.AsArray())
            if (!e.IsNull())
                if (auto n = Normalize(*d.element(), e)) out.push_back(std::move(*n));
        return Value(std::move(out));
    }
    case Kind::Map: {
        if (!v.IsObject()) return std::nullopt;
        Value::Object out;
        for (auto& [k, e] : v.AsObject())
            if (!e.IsNull())
                if (auto n = Normalize(*d.element(), e)) out.emplace_back(k, std::move(*n));
        return Value(std::move(out));
    }
    case Kind::Ref:
    case Kind::Asset:
    case Kind::Event:
    case Kind::Custom:
        return std::nullopt;
    }
    return std::nullopt;
}

// `prefix` is empty at the top level and ends in a dot below it, so a field tiptxt inside result
// is recorded as "result.tiptxt". `present` may be null, in which case no keys are recorded.
void ReadObject(void* record, const TypeInfo& t, const Value& obj, const std::string& prefix,
                ReplyKeys* present) {
    for (auto& [key, v] : obj.AsObject()) {
        const FieldInfo* f = t.FindField(key);
        if (!f || !f->serialized() || v.IsNull()) continue;
        // A record that can be reached by address is filled field by field in place, so its
        // members missing from the reply keep their values. One without an address goes through
        // Normalize and Set as a single value, and then only its own key is recorded.
        if (f->type->kind == Kind::Record && f->address) {
            if (!v.IsObject()) continue;
            ReadObject(f->address(record), f->type->record(), v, prefix + key + ".", present);
            if (present) present->insert(prefix + key);
            continue;
        }
        auto n = Normalize(*f->type, v);
        if (!n) continue;
        ReadContext c;
        // The key is recorded only after Set has accepted the value, so a field that kept its old
        // value is not reported as present.
        if (f->Set(record, *n, c) && present) present->insert(prefix + key);
    }
}

// Depth of the deepest array or object, counted on the text so that a hostile reply is
// refused before it is parsed.
int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        // Brackets inside a string are text and must not count. The escape flag keeps a quote
        // written as \" from ending the string early. For example, {"a":["[["]} has depth 2.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (ch == '\\')
                escaped = true;
            else if (ch == '"')
                inString = false;
            continue;
        }
        if (ch == '"')
            inString = true;
        else if (ch == '{' || ch == '[')
            deepest = std::max(deepest, ++depth);
        else if (ch == '}' || ch == ']')
            --depth;
    }
    return deepest;
}

// Returns false so that a check can store its message and leave in one statement; `error` may be
// null.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

} // namespace

bool ReadReply(std::string_view text, void* record, const TypeInfo& type, std::string* error,
               ReplyKeys* present) {
    // Cleared before the first check, so a refused reply leaves no keys from an earlier call.
    if (present) present->clear();
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return Fail(error, "reply is empty");
    // The size is tested before the depth scan, which bounds how much text that scan and the
    // parser have to go through. Exactly kMaxReplyText bytes still pass.
    if (text.size() > kMaxReplyText)
        return Fail(error, "reply larger than " + std::to_string(kMaxReplyText) + " bytes");
    if (NestingDepth(text) > kMaxReplyDepth)
        return Fail(error, "reply nested deeper than " + std::to_string(kMaxReplyDepth) + " levels");
    JsonError why;
    std::optional<Value> doc = ParseJson(text, &why);
    if (!doc) return Fail(error, "reply is not JSON: " + why.message);
    if (!doc->IsObject())
        return Fail(error, std::string("reply is not a JSON object but ") + Value::KindName(doc->kind()));
    // The first write to the record. New checks that can refuse a reply belong above this line, or
    // a refused reply could leave the record half filled.
    ReadObject(record, type, *doc, "", present);
    return true;
}

} // namespace engine
