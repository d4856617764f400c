#pragma once
// The game-box server's gift-code reply: {"code": "100", "msg": "..."}; values read as text.
#include <string>

#include "engine/core/ReflectionFwd.h"

struct ActivityKeyData {
    /// The result code; PavoManager::GetKeyCodeTip gives its message.
    std::string code;
    std::string msg; // not used

    template <class Self> static void Reflect(engine::TypeBuilder<Self>& t) {
        t.Field("code", &ActivityKeyData::code);
        t.Field("msg", &ActivityKeyData::msg);
    }
};
