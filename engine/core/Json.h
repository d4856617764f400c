#pragma once
// JSON text <-> Value. Comments (// and /* */) are allowed in data files.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {

struct JsonError {
    std::string message; // parser message with line/column where known
};

/// Deepest nesting of arrays and objects a text may have; deeper texts are refused.
inline constexpr int kMaxJsonDepth = 512;

/// Parses JSON text; on failure returns nullopt and fills `error`.
std::optional<Value> ParseJson(std::string_view text, JsonError* error = nullptr);
/// Pretty (indent >= 0) or compact (indent < 0) JSON text.
std::string ToJson(const Value& v, int indent = -1);

} // namespace engine
