#pragma once
// The settings asset of the simulated Android side: resources/Settings/AndroidSim.asset.
#include <map>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/ReflectionFwd.h"

namespace engine {

class AndroidSimSettings : public Asset {
public:
    /// What "GetChannel" of the app's class reports.
    std::string channel;
    /// False: "GetChannel" answers null.
    bool reportsChannel = true;
    /// Knobs of the other stand-ins by key ("fcm.verdict", ...).
    std::map<std::string, std::string> values;

    static void Reflect(TypeBuilder<AndroidSimSettings>& t);
};

} // namespace engine
