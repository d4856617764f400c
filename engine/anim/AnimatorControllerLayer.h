#pragma once
// A layer: its own current state; later layers' clips are applied over earlier ones'.
#include <string>
#include <vector>

#include "engine/anim/AnimatorState.h"

namespace engine {

struct AnimatorControllerLayer {
    std::string name;
    std::string defaultState; // empty: the first state
    std::vector<AnimatorState> states;

    int defaultIndex = 0; // set by AnimatorController::Prepare

    /// Index of the state of that name, or -1.
    int FindState(std::string_view stateName) const {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].name == stateName) return int(i);
        return -1;
    }

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Field("name", &AnimatorControllerLayer::name);
        t.Field("defaultState", &AnimatorControllerLayer::defaultState);
        t.Field("states", &AnimatorControllerLayer::states);
    }
};

} // namespace engine
