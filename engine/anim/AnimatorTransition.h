#pragma once
// A way out of a state: {"to": "Idle", "atEnd": true} leaves when the clip reaches its end
// (each pass of a looping clip), {"to": "Walk", "conditions": [...]} as soon as every
// condition holds; with both, at the end only if the conditions hold then.
#include <string>
#include <vector>

#include "engine/anim/AnimatorCondition.h"

namespace engine {

struct AnimatorTransition {
    std::string to;
    bool atEnd = false;
    std::vector<AnimatorCondition> conditions;

    int target = -1; // state index, set by AnimatorController::Prepare

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Field("to", &AnimatorTransition::to);
        t.Field("atEnd", &AnimatorTransition::atEnd);
        t.Field("conditions", &AnimatorTransition::conditions);
    }
};

} // namespace engine
