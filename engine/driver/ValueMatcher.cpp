/*
 * Evaluates the driver's comparison operators on two Values. ParseOp turns operator text into a
 * CompareOp, and Matches uses it to choose between Equal, Near, an ordering and a containment
 * search. Equal and Near share SameShape, which walks arrays and objects in step and calls back
 * into whichever of the two started it. The four ordering operators go through Order, which can
 * answer that two values have no order. Nothing here keeps state.
 */
#include "engine/driver/ValueMatcher.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Recursion runs through `same`: the caller passes itself, so nested elements are judged by the
// same rule as the top level. Arrays must agree in length and position, objects in size and keys.
// Anything else, an array against an object included, is left to Value's own ==.
template <class Pred> bool SameShape(const Value& a, const Value& b, Pred&& same) {
    if (a.IsArray() && b.IsArray()) {
        auto& x = a.AsArray();
        auto& y = b.AsArray();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!same(x[i], y[i])) return false;
        return true;
    }
    if (a.IsObject() && b.IsObject()) {
        if (a.AsObject().size() != b.AsObject().size()) return false;
        for (auto& [k, v] : a.AsObject()) {
            // Looked up by key, not by position, so {"a":1,"b":2} matches {"b":2,"a":1}. The size
            // check above is what catches keys that only b has.
            const Value* other = b.Find(k);
            if (!other || !same(v, *other)) return false;
        }
        return true;
    }
    return a == b;
}

// -1, 0, 1; nullopt when the two cannot be ordered.
std::optional<int> Order(const Value& a, const Value& b) {
    if (a.IsNumber() && b.IsNumber()) {
        // Two ints are compared as ints because a double cannot tell large neighbours apart:
        // 9007199254740993 and 9007199254740992 become the same double.
        if (a.IsInt() && b.IsInt()) return a.AsInt() < b.AsInt() ? -1 : a.AsInt() > b.AsInt() ? 1 : 0;
        double x = a.AsDouble(), y = b.AsDouble();
        if (std::isnan(x) || std::isnan(y)) return std::nullopt;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.IsString() && b.IsString()) {
        // Texts are ordered character by character, not as numbers, so "10" comes before "9".
        int c = a.AsString().compare(b.AsString());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return std::nullopt;
}

} // namespace

std::optional<CompareOp> ValueMatcher::ParseOp(std::string_view text) {
    static constexpr std::pair<std::string_view, CompareOp> ops[] = {
        {"==", CompareOp::Equal},     {"!=", CompareOp::NotEqual},      {"<", CompareOp::Less},
        {"<=", CompareOp::LessEqual}, {">", CompareOp::Greater},        {">=", CompareOp::GreaterEqual},
        {"~", CompareOp::Near},       {"contains", CompareOp::Contains}};
    for (auto& [t, op] : ops)
        if (t == text) return op;
    return std::nullopt;
}

std::string_view ValueMatcher::OpText(CompareOp op) {
    switch (op) {
    case CompareOp::Equal:
        return "==";
    case CompareOp::NotEqual:
        return "!=";
    case CompareOp::Less:
        return "<";
    case CompareOp::LessEqual:
        return "<=";
    case CompareOp::Greater:
        return ">";
    case CompareOp::GreaterEqual:
        return ">=";
    case CompareOp::Near:
        return "~";
    case CompareOp::Contains:
        return "contains";
    }
    // Reached only by a value outside the enumerators; "?" is not a text that ParseOp accepts.
    return "?";
}

bool ValueMatcher::Equal(const Value& a, const Value& b) {
    return SameShape(a, b, [](const Value& x, const Value& y) { return Equal(x, y); });
}

bool ValueMatcher::Near(const Value& a, const Value& b) {
    if (a.IsNumber() && b.IsNumber()) {
        double x = a.AsDouble(), y = b.AsDouble();
        // The tolerance follows b, which Matches fills with the expected value, so swapping the
        // arguments can change the answer. Expected 2000 allows a difference of 2, so 1998.5
        // matches; expected 0.5 falls back to the floor of 1 and allows 0.001.
        return std::fabs(x - y) <= 1e-3 * std::max(1.0, std::fabs(y));
    }
    return SameShape(a, b, [](const Value& x, const Value& y) { return Near(x, y); });
}

bool ValueMatcher::Matches(CompareOp op, const Value& actual, const Value& expected) {
    switch (op) {
    case CompareOp::Equal:
        return Equal(actual, expected);
    case CompareOp::NotEqual:
        return !Equal(actual, expected);
    case CompareOp::Near:
        return Near(actual, expected);
    // An unordered pair gives false in all four ordering cases, so < and >= are not opposites: for
    // a text against a number both are false.
    case CompareOp::Less: {
        auto o = Order(actual, expected);
        return o && *o < 0;
    }
    case CompareOp::LessEqual: {
        auto o = Order(actual, expected);
        return o && *o <= 0;
    }
    case CompareOp::Greater: {
        auto o = Order(actual, expected);
        return o && *o > 0;
    }
    case CompareOp::GreaterEqual: {
        auto o = Order(actual, expected);
        return o && *o >= 0;
    }
    // An empty expected text is found in any text. List elements are compared with Equal, so a
    // whole object or array can be searched for as well.
    case CompareOp::Contains:
        if (actual.IsString() && expected.IsString())
            return actual.AsString().find(expected.AsString()) != std::string::npos;
        if (actual.IsArray())
            return std::any_of(actual.AsArray().begin(), actual.AsArray().end(),
                               [&](const Value& e) { return Equal(e, expected); });
        if (actual.IsObject() && expected.IsString()) return actual.Find(expected.AsString()) != nullptr;
        return false;
    }
    return false;
}

} // namespace engine
