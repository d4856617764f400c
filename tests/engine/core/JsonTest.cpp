/*
 * Checks that the JSON parser refuses text nested deeper than kMaxJsonDepth with a message that
 * gives the line.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Json.h"

namespace {

// Puts `levels` pairs of square brackets around `inner`: Nested(2) gives [[1]]. An empty `inner`
// leaves the innermost array empty.
std::string Nested(int levels, const std::string& inner = "1") {
    return std::string(size_t(levels), '[') + inner + std::string(size_t(levels), ']');
}

} // namespace

TEST(JsonTest, NestingIsBoundedWithAMessageInsteadOfAStackOverflow) {
    struct Case {
        std::string text;
        bool ok;
    } cases[] = {
        {Nested(engine::kMaxJsonDepth), true},
        {Nested(engine::kMaxJsonDepth + 1), false},
        {Nested(100000), false}, // ~200 KB: used to overflow the stack
        {"{\"a\":" + Nested(engine::kMaxJsonDepth + 1, "") + "}", false},
        // Brackets inside strings and comments are not nesting.
        {"[\"" + std::string(5000, '[') + "\"]", true},
        {"// " + std::string(5000, '{') + "\n[1]", true},
        {"/* " + std::string(5000, '[') + " */ [1]", true},
        {"[\"\\\"" + std::string(5000, '[') + "\"]", true},
    };
    for (const Case& c : cases) {
        engine::JsonError error;
        auto v = engine::ParseJson(c.text, &error);
        EXPECT_EQ(v.has_value(), c.ok) << c.text.substr(0, 40);
        if (!c.ok) {
            EXPECT_NE(error.message.find("nested deeper than"), std::string::npos) << error.message;
        }
    }
}

TEST(JsonTest, TheDepthMessageNamesTheLine) {
    engine::JsonError error;
    EXPECT_FALSE(engine::ParseJson("{\n\"x\":\n" + Nested(engine::kMaxJsonDepth + 5), &error));
    EXPECT_NE(error.message.find("line 3"), std::string::npos) << error.message;
}
