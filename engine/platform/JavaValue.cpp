/*
 * Names the kinds a JavaValue can hold and writes the warning that JavaValueAs gives on a
 * mismatch.
 */
#include "engine/platform/JavaValue.h"

#include "engine/core/Log.h"

namespace engine {

const char* JavaTypeName(const JavaValue& v) {
    // Indexed by v.index(), so the order must follow the variant's alternatives: an int has index
    // 2, "int".
    static const char* const names[] = {"null",   "boolean", "int",    "long", "float",
                                        "double", "string",  "object", "proxy"};
    return names[v.index()];
}

namespace detail {
void LogJavaMismatch(const std::string& where, const char* wanted, const JavaValue& got) {
    Log::EngineF(LogLevel::Warning, "android", "{} answered {} where {} was expected", where,
                 JavaTypeName(got), wanted);
}
} // namespace detail

} // namespace engine
