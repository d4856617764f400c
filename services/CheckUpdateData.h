#pragma once
// The game-box server's update-check reply: {"code": "100", "result": {...}}.
#include <string>

#include "engine/core/ReflectionFwd.h"
#include "services/CheckUpdateResultData.h"

struct CheckUpdateData {
    /// "100" means success.
    std::string code;
    CheckUpdateResultData result;
    /// The reply carried a "result" object (set by the reader, not read from the reply).
    bool hasResult = false;

    template <class Self> static void Reflect(engine::TypeBuilder<Self>& t) {
        t.Field("code", &CheckUpdateData::code);
        t.Field("result", &CheckUpdateData::result);
    }
};
