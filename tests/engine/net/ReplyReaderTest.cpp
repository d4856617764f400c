/*
 * Checks how ReadReply fills a reflected record from JSON whose value types may not match the
 * fields. Two small records with marker defaults show whether a field was written or left alone.
 * Further tests look at the list of keys reported as present, and at the texts refused as a whole:
 * empty, not JSON, not an object, too deep or too large. A value that does not convert is no
 * error; the read succeeds and the field keeps its default.
 */
#include "engine/net/ReplyReader.h"

#include <gtest/gtest.h>

namespace nettest {

struct Inner {
    // The defaults are values that no row sends, so a field left alone cannot be mistaken for one
    // read as empty or zero.
    std::string msg = "unset";
    int level = -1;
    static void Reflect(engine::TypeBuilder<Inner>& t) {
        t.Field("msg", &Inner::msg);
        t.Field("level", &Inner::level);
    }
};

struct Reply {
    std::string code = "unset";
    int count = -1;
    double ratio = -1;
    // Here the default equals a real value, so a row expecting false does not show whether the
    // field was written.
    bool flag = false;
    Inner result;
    std::vector<int> numbers;
    static void Reflect(engine::TypeBuilder<Reply>& t) {
        t.Field("code", &Reply::code);
        t.Field("count", &Reply::count);
        t.Field("ratio", &Reply::ratio);
        t.Field("flag", &Reply::flag);
        // Inner has its own Reflect, which is how the nested object is filled and its keys are
        // named under "result".
        t.Field("result", &Reply::result);
        t.Field("numbers", &Reply::numbers);
    }
};

} // namespace nettest

namespace {

using nettest::Reply;

TEST(ReplyReaderTest, ValuesAreConvertedToTheFieldsTypes) {
    struct Case {
        const char* json;
        std::string code;
        int count;
        double ratio;
        bool flag;
    };
    // Numbers and booleans become text for a text field. Texts are trimmed and parsed for a number
    // field, so " 42 " gives 42. Fractions are cut, not rounded: 7.9 gives 7. A number outside the
    // range of int, such as 1e300, does not convert.
    const Case cases[] = {
        {R"({"code": "100", "count": "100", "ratio": "0.5", "flag": "true"})", "100", 100, 0.5, true},
        {R"({"code": 100, "count": 100, "ratio": 2, "flag": 1})", "100", 100, 2, true},
        {R"({"code": true, "count": " 42 ", "ratio": true, "flag": "1"})", "true", 42, 1, true},
        {R"({"code": 1.5, "count": 7.9, "ratio": "-3", "flag": "FALSE"})", "1.5", 7, -3, false},
        {R"({"code": -7, "count": true, "flag": 0})", "-7", 1, -1, false},
        // Values that do not convert leave the defaults.
        {R"({"code": [1], "count": "many", "ratio": "x", "flag": "maybe"})", "unset", -1, -1, false},
        {R"({"code": {"a": 1}, "count": 1e300, "ratio": {}, "flag": []})", "unset", -1, -1, false},
        // Unknown keys are ignored, missing ones and null keep the defaults.
        {R"({"other": 1, "code": null, "count": 3})", "unset", 3, -1, false},
        {R"({})", "unset", -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh record per row, since fields that do not convert keep what they held before.
        Reply r;
        std::string error;
        ASSERT_TRUE(engine::ReadReply(c.json, r, &error)) << error;
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.count, c.count);
        EXPECT_DOUBLE_EQ(r.ratio, c.ratio);
        EXPECT_EQ(r.flag, c.flag);
    }
}

TEST(ReplyReaderTest, NestedRecordsAndListsAreReadTheSameWay) {
    Reply r;
    engine::ReplyKeys present;
    ASSERT_TRUE(engine::ReadReply(R"({"code": "100", "result": {"msg": 5, "level": "2", "x": null},
                                      "numbers": [1, "2", "three", null, 4.0]})",
                                  r, nullptr, &present));
    EXPECT_EQ(r.result.msg, "5");
    EXPECT_EQ(r.result.level, 2);
    // Elements that do not convert are dropped and leave no gap, so five elements give three
    // numbers.
    EXPECT_EQ(r.numbers, (std::vector<int>{1, 2, 4}));
    // Nested keys are listed with a dotted path after their parent. The unknown key x is left out,
    // and list elements get no entries.
    EXPECT_EQ(present, (engine::ReplyKeys{"code", "result", "result.msg", "result.level", "numbers"}));
}

// A value of another kind in place of the record still lets the read succeed, but "result" is not
// reported. An empty object counts as present, so a caller can tell {} from null.
TEST(ReplyReaderTest, AMissingNestedRecordIsNotPresent) {
    const struct {
        const char* json;
        bool hasResult;
    } cases[] = {
        {R"({"code": "100"})", false},
        {R"({"code": "100", "result": null})", false},
        {R"({"code": "100", "result": "none"})", false},
        {R"({"code": "100", "result": []})", false},
        {R"({"code": "100", "result": {}})", true},
        {R"({"code": "100", "result": {"msg": "ok"}})", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.json);
        Reply r;
        engine::ReplyKeys present;
        ASSERT_TRUE(engine::ReadReply(c.json, r, nullptr, &present));
        EXPECT_TRUE(present.contains("code"));
        EXPECT_EQ(present.contains("result"), c.hasResult);
    }
}

TEST(ReplyReaderTest, TextsThatAreNoReplyAreRefusedAndLeaveTheRecord) {
    auto nested = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
    // The object is one level and the lists add 64, which makes 65.
    const std::string deep = "{\"code\": " + nested(engine::kMaxReplyDepth) + "}"; // one level too many
    // The wrapping adds 12 bytes to a text that already fills the bound. The expected messages
    // spell out 64 and 1048576, so they must change along with the constants.
    const std::string huge = "{\"code\": \"" + std::string(engine::kMaxReplyText, 'x') + "\"}";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "reply is empty"},
        {" \r\n\t", "reply is empty"},
        {"<html>502</html>", "reply is not JSON"},
        {R"({"code": "100")", "reply is not JSON"},
        {"[1, 2]", "reply is not a JSON object"},
        {"\"100\"", "reply is not a JSON object"},
        {"null", "reply is not a JSON object"},
        {deep, "reply nested deeper than 64 levels"},
        {huge, "reply larger than 1048576 bytes"},
    };
    for (auto& c : cases) {
        // Cut to 40 characters to keep the huge reply out of the failure output.
        SCOPED_TRACE(c.text.substr(0, 40));
        Reply r;
        // Starts with a leftover key to prove that a refused reply clears the list.
        engine::ReplyKeys present{"stale"};
        std::string error;
        EXPECT_FALSE(engine::ReadReply(c.text, r, &error, &present));
        // rfind from position 0 tests for a prefix, so the reader may add details after the
        // expected words.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(r.code, "unset");
        EXPECT_TRUE(present.empty());
    }
}

// The object and 63 lists make exactly 64 levels. The eight brackets in the code text would push
// the total past the bound if they were counted. The nested lists do not convert to int, yet the
// read still succeeds.
TEST(ReplyReaderTest, NestingUpToTheBoundIsRead) {
    // Brackets inside texts do not count.
    std::string json =
        "{\"code\": \"[[[[{{{{\", \"numbers\": " + std::string(engine::kMaxReplyDepth - 1, '[') +
        std::string(engine::kMaxReplyDepth - 1, ']') + "}";
    Reply r;
    std::string error;
    EXPECT_TRUE(engine::ReadReply(json, r, &error)) << error;
    EXPECT_EQ(r.code, "[[[[{{{{");
}

} // namespace
