// Reflection itself, one case per kind of field: a value is read into the field, written back
// out, loaded from file text, copied as a clone copies it, and refused with its message.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/UnitFloat.h"
#include "engine/core/Json.h"
#include "engine/core/Reflection.h"

namespace {

// The cases read "Dark", which differs from the default Light, so a read that did nothing would
// show.
enum class Shade { Light, Dark };

} // namespace

// The unnamed namespace is closed before this macro and reopened after it, so the macro expands at
// global scope. Shade stays visible there because names in an unnamed namespace can be used in the
// rest of the file.
SD_REFLECT_ENUM(Shade, Light, Dark)

namespace {

struct Inner {
    int count = 0;
    template <class Self> static void Reflect(engine::TypeBuilder<Self>& t) {
        t.Field("count", &Inner::count);
    }
};

// Holds a field for each row of kCases, next to which the names in Reflect must stay in step: a
// row whose field is not registered fails at FindField.
struct Sample {
    bool flag = false;
    int number = 0;
    uint8_t small = 0;
    float ratio = 0;
    std::string text;
    Shade shade = Shade::Light;
    engine::Vector2 point;
    engine::Vector3 place;
    engine::Color tint;
    std::vector<int> list;
    std::map<std::string, int> byName;
    std::map<Shade, float> byShade;
    Inner inner;
    engine::UnitFloat volume;

    template <class Self> static void Reflect(engine::TypeBuilder<Self>& t) {
        t.Field("flag", &Sample::flag);
        t.Field("number", &Sample::number);
        t.Field("small", &Sample::small);
        t.Field("ratio", &Sample::ratio);
        t.Field("text", &Sample::text);
        t.Field("shade", &Sample::shade);
        t.Field("point", &Sample::point);
        t.Field("place", &Sample::place);
        t.Field("tint", &Sample::tint);
        t.Field("list", &Sample::list);
        t.Field("byName", &Sample::byName);
        t.Field("byShade", &Sample::byShade);
        t.Field("inner", &Sample::inner);
        t.Field("volume", &Sample::volume);
    }
};

// `given` and `written` differ where the writer uses one fixed form for several accepted ones.
// [1,2] comes back as [1.0,2.0], and a colour given as hex text comes back as an array.
struct Case {
    const char* field;
    engine::TypeDesc::Kind kind;
    const char* given;   // JSON read into the field
    const char* written; // JSON the field writes back
    const char* bad;     // JSON the field refuses
    const char* error;   // the message for it
};

// Some expected values are derived. 300 does not fit the uint8_t of "small", whose largest value
// is 255. "place" takes two numbers and leaves the third at 0. In "#FF000080" the alpha is hex 80,
// that is 128, and 128 / 255 kept as a float prints as 0.501960813999176. Errors inside a
// container start with the index or key, so [1] is the second list item.
const Case kCases[] = {
    {"flag", engine::TypeDesc::Kind::Bool, "true", "true", "1", "expected true or false, got integer 1"},
    {"number", engine::TypeDesc::Kind::Int, "-42", "-42", "1.5", "expected a whole number, got number 1.5"},
    {"small", engine::TypeDesc::Kind::Int, "200", "200", "300", "number 300 is out of range"},
    {"ratio", engine::TypeDesc::Kind::Float, "0.25", "0.25", "\"x\"", "expected a number, got text \"x\""},
    {"text", engine::TypeDesc::Kind::String, "\"ore\"", "\"ore\"", "3", "expected a text, got integer 3"},
    {"shade", engine::TypeDesc::Kind::Enum, "\"Dark\"", "\"Dark\"", "\"Dim\"",
     "\"Dim\" is not a value of (anonymous namespace).Shade"},
    {"point", engine::TypeDesc::Kind::Vector, "[1,2]", "[1.0,2.0]", "[1]",
     "expected engine.Vector2 as an array of 2 numbers, got array [1]"},
    {"place", engine::TypeDesc::Kind::Vector, "[1,2]", "[1.0,2.0,0.0]", "[1,2,3,4]",
     "expected engine.Vector3 as an array of 2 to 3 numbers, got array [1,2,3,4]"},
    {"tint", engine::TypeDesc::Kind::Color, "\"#FF000080\"", "[1.0,0.0,0.0,0.501960813999176]", "\"red\"",
     "expected a colour as [r, g, b, a] or \"#RRGGBB[AA]\", got text \"red\""},
    {"list", engine::TypeDesc::Kind::List, "[3,4]", "[3,4]", "[3,\"x\"]",
     "[1]: expected a whole number, got text \"x\""},
    {"byName", engine::TypeDesc::Kind::Map, "{\"a\":1}", "{\"a\":1}", "[1]", "expected an object, got array"},
    {"byShade", engine::TypeDesc::Kind::Map, "{\"Dark\":0.5}", "{\"Dark\":0.5}", "{\"Dark\":\"x\"}",
     "[Dark]: expected a number, got text \"x\""},
    {"inner", engine::TypeDesc::Kind::Record, "{\"count\":7}", "{\"count\":7}", "{\"size\":7}",
     "unknown field \"size\" of (anonymous namespace).Inner"},
    {"volume", engine::TypeDesc::Kind::Float, "0.5", "0.5", "true", "expected a number, got bool true"},
};

// Text that does not parse is reported as a test failure, and an empty Value is returned so that
// the empty optional is not dereferenced.
engine::Value Json(const char* text) {
    auto v = engine::ParseJson(text);
    EXPECT_TRUE(v) << text;
    return v ? *v : engine::Value();
}

// Takes each row through five paths: set and get, load from an object, copy, and refusal. Separate
// Sample objects keep a path from passing on a value left by another one.
TEST(ReflectionTest, EachKindOfFieldReadsWritesLoadsCopiesAndRefuses) {
    const engine::TypeInfo& type = engine::TypeOf<Sample>();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.field);
        const engine::FieldInfo* f = type.FindField(c.field);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->type->kind, c.kind);

        Sample s;
        engine::ReadContext read;
        EXPECT_TRUE(f->Set(&s, Json(c.given), read));
        EXPECT_TRUE(read.errors.empty());
        engine::WriteContext write;
        EXPECT_EQ(engine::ToJson(f->Get(&s, write)), c.written);

        Sample loaded;
        engine::ReadContext load;
        // Wraps the value as a one-field object, such as {"small":200}, so that it goes through
        // the record reader and its lookup by name instead of straight to the field.
        const std::string file = std::string("{\"") + c.field + "\":" + c.given + "}";
        EXPECT_TRUE(engine::detail::ReadRecord(&loaded, type, Json(file.c_str()), load));
        EXPECT_EQ(engine::ToJson(f->Get(&loaded, write)), c.written);

        Sample copy;
        ASSERT_NE(f->type->copy, nullptr);
        // The copy function works on untyped addresses of the field inside each object,
        // destination first. Both must belong to the same field, as nothing here checks their
        // types.
        f->type->copy(f->address(&copy), f->address(&s));
        EXPECT_EQ(engine::ToJson(f->Get(&copy, write)), c.written);

        engine::ReadContext refused;
        // `copy` already holds the good value, so the last check can tell whether the refusal
        // changed it. For "list" the bad text is [3,"x"]: its first item is valid, yet the field
        // must still read [3,4] and not a half-read list.
        EXPECT_FALSE(f->Set(&copy, Json(c.bad), refused));
        ASSERT_EQ(refused.errors.size(), 1u);
        EXPECT_EQ(refused.errors[0], c.error);
        // A refused value leaves the field as it was.
        EXPECT_EQ(engine::ToJson(f->Get(&copy, write)), c.written);
    }
}

TEST(ReflectionTest, ABoundedFloatIsReadAsAFloatAndKeptInItsBounds) {
    Sample s;
    engine::ReadContext c;
    const engine::FieldInfo* f = engine::TypeOf<Sample>().FindField("volume");
    ASSERT_NE(f, nullptr);
    // 3.0 lies above the upper bound. It is accepted and stored as 1, so going out of bounds is
    // not an error here, unlike the range check on "small".
    EXPECT_TRUE(f->Set(&s, engine::Value(3.0), c));
    EXPECT_EQ(s.volume.value(), 1.f);
    EXPECT_STREQ(f->type->name, "float");
}

} // namespace
