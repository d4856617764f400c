#pragma once
// The "result" of the game-box server's update-check reply; every value is read as text.
#include <string>

#include "engine/core/ReflectionFwd.h"

struct CheckUpdateResultData {
    std::string msg;          // not used
    std::string download_url; // not used
    /// "-1" no prompt, "1" forced update, "2" optional update.
    std::string force_update;
    /// The prompt's text; empty: the prompt's own text.
    std::string tiptxt;
    /// The newest version, dot-separated; its last piece is the numeric version.
    std::string last_client_version;

    template <class Self> static void Reflect(engine::TypeBuilder<Self>& t) {
        t.Field("msg", &CheckUpdateResultData::msg);
        t.Field("download_url", &CheckUpdateResultData::download_url);
        t.Field("force_update", &CheckUpdateResultData::force_update);
        t.Field("tiptxt", &CheckUpdateResultData::tiptxt);
        t.Field("last_client_version", &CheckUpdateResultData::last_client_version);
    }
};
