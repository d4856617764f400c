/*
 * Checks ValueMatcher on pairs of JSON literals. A row gives the actual value, an operator as
 * text, the expected value and the verdict; the loop parses all three texts and compares the
 * result of Matches. A last test covers the operator texts themselves, both ways.
 */
#include "engine/driver/ValueMatcher.h"

#include <gtest/gtest.h>

#include "engine/core/Json.h"

namespace {

using engine::CompareOp;
using engine::ValueMatcher;

// A literal that does not parse fails the test here and yields a default Value, so the caller
// still has something to compare.
engine::Value J(const char* text) {
    auto v = engine::ParseJson(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : engine::Value();
}

struct Case {
    const char* actual;
    const char* op;
    const char* expected;
    bool result;
};

void Check(const Case (&cases)[], size_t n) = delete;

// The allowed gap is about 0.001 up to magnitude 1 and grows with the value above it: 1000 against
// 1000.9 is 0.9 apart, within 1, while 1001.1 is 1.1 apart. Lists and objects apply the same gap
// to their members, and lists must also agree in length.
TEST(ValueMatcherTest, NearIsAbsoluteUpToOneAndRelativeAbove) {
    const Case cases[] = {
        {"1.0", "~", "1.0009", true},
        {"1.0", "~", "1.0011", false},
        {"0", "~", "0.001", true},
        {"0", "~", "-0.0011", false},
        {"1000", "~", "1000.9", true},
        {"1000", "~", "1001.1", false},
        {"-2000", "~", "-2001.9", true},
        {"-2000", "~", "-2002.1", false},
        {"5", "~", "5", true},
        {"[1, 2]", "~", "[1.0004, 1.9996]", true},
        {"[1, 2]", "~", "[1, 2.01]", false},
        {"[1, 2]", "~", "[1]", false},
        {"{\"a\": 1}", "~", "{\"a\": 1.0002}", true},
        {"\"x\"", "~", "\"x\"", true},
        {"null", "~", "0", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.actual) + " " + c.op + " " + c.expected);
        // The operator in a row must be one that ParseOp knows, since its result is dereferenced
        // directly.
        EXPECT_EQ(ValueMatcher::Matches(*ValueMatcher::ParseOp(c.op), J(c.actual), J(c.expected)), c.result);
    }
}

TEST(ValueMatcherTest, EqualityOrderAndContains) {
    // Values of different kinds have no order, so null is neither < 1 nor >= 1; one operator
    // cannot be built by negating the other. The contains operator looks for a substring in a
    // text, an equal element in a list and a key in an object.
    const Case cases[] = {
        {"1", "==", "1.0", true},
        {"true", "==", "1", false},
        {"null", "==", "null", true},
        {"{\"a\": 1, \"b\": [2]}", "==", "{\"b\": [2.0], \"a\": 1}", true},
        {"{\"a\": 1}", "==", "{\"a\": 1, \"b\": 2}", false},
        {"[1, 2]", "!=", "[2, 1]", true},
        {"2", "<", "2.5", true},
        {"2", "<=", "2", true},
        {"3", ">", "2", true},
        {"2", ">=", "3", false},
        {"\"abc\"", "<", "\"abd\"", true},
        {"null", "<", "1", false},
        {"null", ">=", "1", false},
        {"\"1\"", "<", "2", false},
        {"\"hello world\"", "contains", "\"lo w\"", true},
        {"\"hello\"", "contains", "\"world\"", false},
        {"[1, 2, 3]", "contains", "2.0", true},
        {"[1, 2, 3]", "contains", "4", false},
        {"[{\"id\": 1}]", "contains", "{\"id\": 1}", true},
        {"{\"coin\": 5}", "contains", "\"coin\"", true},
        {"5", "contains", "5", false},
        {"null", "contains", "\"x\"", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.actual) + " " + c.op + " " + c.expected);
        EXPECT_EQ(ValueMatcher::Matches(*ValueMatcher::ParseOp(c.op), J(c.actual), J(c.expected)), c.result);
    }
}

TEST(ValueMatcherTest, OperatorsByText) {
    for (const char* op : {"==", "!=", "<", "<=", ">", ">=", "~", "contains"}) {
        auto parsed = ValueMatcher::ParseOp(op);
        ASSERT_TRUE(parsed) << op;
        EXPECT_EQ(ValueMatcher::OpText(*parsed), op);
    }
    // Spelling is exact, including case, and an empty text is no operator.
    for (const char* bad : {"=", "=<", "in", "", "CONTAINS"})
        EXPECT_FALSE(ValueMatcher::ParseOp(bad)) << bad;
}

} // namespace
