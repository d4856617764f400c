#pragma once
// A state of a layer: a clip played at `speed`, multiplied by the float parameter named by
// `speedParameter` when there is one; a state without a clip lasts one second.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorTransition.h"

namespace engine {

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    std::string speedParameter;
    std::vector<AnimatorTransition> transitions;

    int speedParameterIndex = -1; // set by AnimatorController::Prepare

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Field("name", &AnimatorState::name);
        t.Field("clip", &AnimatorState::clip);
        t.Field("speed", &AnimatorState::speed);
        t.Field("speedParameter", &AnimatorState::speedParameter);
        t.Field("transitions", &AnimatorState::transitions);
    }
};

} // namespace engine
