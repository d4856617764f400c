#pragma once
// The game-box server's update-check reply: {"code": "100", "result": {...}}.
#include <string>

#include "engine/core/Reflection.h"
#include "services/CheckUpdateResultData.h"

struct CheckUpdateData {
    /// "100" means success.
    std::string code;
    CheckUpdateResultData result;
    /// The reply carried a "result" object (set by the reader, not read from the reply).
    bool hasResult = false;

    static void Reflect(engine::TypeBuilder<CheckUpdateData>& t) {
        t.Field("code", &CheckUpdateData::code);
        t.Field("result", &CheckUpdateData::result);
    }
};
