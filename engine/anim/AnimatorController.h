#pragma once
// The state machine an Animator runs, loaded from "<path>.controller" (JSON, comments allowed):
//   {"parameters": [{"name": "AttackingSpeed", "type": "Float", "defaultValue": 1}],
//    "layers": [{"name": "Base", "defaultState": "Idle", "states": [
//       {"name": "Idle", "clip": "Knight/Idle"},
//       {"name": "Attacking", "clip": "Knight/Attack", "speedParameter": "AttackingSpeed",
//        "transitions": [{"to": "Idle", "atEnd": true}]}]}]}
// Clips are resource paths of ".anim" files. Every problem (bad JSON, an unknown state or
// parameter, a missing or bad clip) is reported with the file and the place, and refuses
// the controller.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorControllerLayer.h"
#include "engine/anim/AnimatorControllerParameter.h"
#include "engine/core/Asset.h"

namespace engine {

class ResourceCache;

class AnimatorController : public Asset {
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    /// Index of the parameter of that name, or -1.
    int FindParameter(std::string_view name) const;

    /// Reads and checks a controller file; nullptr and `error` (one line per problem) when refused.
    static std::shared_ptr<AnimatorController> Load(ResourceCache& cache, const std::filesystem::path& file,
                                                    std::string& error);

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Field("parameters", &AnimatorController::parameters);
        t.Field("layers", &AnimatorController::layers);
    }

    /// Resolves names to indexes (states, parameters) and checks them; problems go to
    /// `errors`. Loading calls it; call it for a controller built in code.
    void Prepare(std::vector<std::string>& errors);
};

} // namespace engine
