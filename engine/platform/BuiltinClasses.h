#pragma once
// Internal to the platform module: the stand-ins the engine itself provides, by Java name.
// The app's own class is listed under kAppClass and answers for any name ending in ".App".
#include <map>
#include <string>

#include "engine/platform/JavaRegistry.h"

namespace engine {

class BuiltinClasses {
public:
    static constexpr const char* kAppClass = "*.App";
    static std::map<std::string, JavaClassDef> Make();
};

} // namespace engine
