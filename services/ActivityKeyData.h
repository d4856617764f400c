#pragma once
// The game-box server's gift-code reply: {"code": "100", "msg": "..."}; values read as text.
#include <string>

#include "engine/core/Reflection.h"

struct ActivityKeyData {
    /// The result code; PavoManager::GetKeyCodeTip gives its message.
    std::string code;
    std::string msg; // not used

    static void Reflect(engine::TypeBuilder<ActivityKeyData>& t) {
        t.Field("code", &ActivityKeyData::code);
        t.Field("msg", &ActivityKeyData::msg);
    }
};
