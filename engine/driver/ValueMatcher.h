#pragma once
// The comparisons of `expect`, `until` and `expect-pref`, on values as the driver prints them.
#include <optional>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Near, Contains };

class ValueMatcher {
public:
    /// "==" "!=" "<" "<=" ">" ">=" "~" "contains"; nullopt for anything else.
    static std::optional<CompareOp> ParseOp(std::string_view text);
    static std::string_view OpText(CompareOp op);

    /// Numbers compare by value whatever their kind (1 == 1.0); objects ignore key order.
    /// `~`: |a - b| <= 1e-3 * max(1, |b|), element by element in arrays and objects.
    /// `<` and friends: numbers or texts, false for anything else (null included).
    /// `contains`: text in text, an element of a list, a key of an object.
    static bool Matches(CompareOp op, const Value& actual, const Value& expected);

    static bool Equal(const Value& a, const Value& b);
    static bool Near(const Value& a, const Value& b);
};

} // namespace engine
