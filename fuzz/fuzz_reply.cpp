// The reader of game-box server replies: any reply text is read into the game's records or
// refused with a message, and a refused reply leaves the record as it was.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/ReplyReader.h"
#include "services/ActivityKeyData.h"
#include "services/CheckUpdateData.h"

namespace {

enum class FuzzTier { Low, Mid, High };

} // namespace

SD_REFLECT_ENUM(FuzzTier, Low, Mid, High)

namespace {

// Every kind of field the lenient reader converts into, nested and in containers.
struct FuzzPart {
    int count = 0;
    std::string label;
    static void Reflect(engine::TypeBuilder<FuzzPart>& t) {
        t.Field("count", &FuzzPart::count);
        t.Field("label", &FuzzPart::label);
    }
};

struct FuzzReply {
    bool flag = false;
    int whole = 0;
    int64_t big = 0;
    uint8_t small = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    FuzzTier tier = FuzzTier::Low;
    engine::Vector2 where;
    engine::Color tint;
    FuzzPart part;
    std::vector<int> numbers;
    std::vector<FuzzPart> parts;
    std::map<std::string, std::string> table;
    std::map<int, float> scores;
    static void Reflect(engine::TypeBuilder<FuzzReply>& t) {
        t.Field("flag", &FuzzReply::flag);
        t.Field("whole", &FuzzReply::whole);
        t.Field("big", &FuzzReply::big);
        t.Field("small", &FuzzReply::small);
        t.Field("ratio", &FuzzReply::ratio);
        t.Field("precise", &FuzzReply::precise);
        t.Field("text", &FuzzReply::text);
        t.Field("tier", &FuzzReply::tier);
        t.Field("where", &FuzzReply::where);
        t.Field("tint", &FuzzReply::tint);
        t.Field("part", &FuzzReply::part);
        t.Field("numbers", &FuzzReply::numbers);
        t.Field("parts", &FuzzReply::parts);
        t.Field("table", &FuzzReply::table);
        t.Field("scores", &FuzzReply::scores);
    }
};

template <class T> void Read(std::string_view text) {
    T record;
    std::string why;
    engine::ReplyKeys present;
    if (engine::ReadReply(text, record, &why, &present)) return;
    if (why.empty() || !present.empty()) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Read<CheckUpdateData>(text);
    Read<ActivityKeyData>(text);
    Read<FuzzReply>(text);

    // A refused reply leaves the record untouched.
    CheckUpdateData cud;
    cud.code = "kept";
    if (!engine::ReadReply(text, cud) && (cud.code != "kept" || !cud.result.tiptxt.empty())) __builtin_trap();
    return 0;
}
