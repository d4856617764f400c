// The JSON reader under every data file, script value and server reply: any text either
// parses or is refused with a message, and what parses is written back to text that reads
// as the same value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::JsonError error;
    auto value = engine::ParseJson(text, &error);
    if (!value) {
        if (error.message.empty()) __builtin_trap(); // a refusal always says why
        return 0;
    }
    std::string compact = engine::ToJson(*value);
    auto again = engine::ParseJson(compact);
    if (!again || !(*again == *value)) __builtin_trap();
    (void)engine::ToJson(*value, 2);
    return 0;
}
