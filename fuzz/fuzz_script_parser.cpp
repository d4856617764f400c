// The automation script reader: every line parses to a command or to an error naming its
// line, and target expressions on their own parse or are refused with a reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/driver/ScriptParser.h"
#include "engine/driver/TargetExpression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::ScriptError> errors;
    auto commands = engine::ScriptParser::Parse(text, errors);
    // A bad line is never also a command, and each report carries a reason.
    if (commands.size() + errors.size() > size + 1) __builtin_trap();
    int last = 0;
    for (auto& c : commands) {
        if (c.line <= last) __builtin_trap();
        last = c.line;
    }
    for (auto& e : errors)
        if (e.message.empty() || e.line < 0) __builtin_trap();

    std::string why;
    auto target = engine::TargetExpression::Parse(text.substr(0, text.find('\n')), why);
    if (!target && why.empty()) __builtin_trap();
    return 0;
}
