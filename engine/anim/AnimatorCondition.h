#pragma once
// One condition of a transition: {"parameter": "Speed", "mode": "Greater", "value": 0.1}.
// If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int
// (or a float, exactly).
#include <string>

#include "engine/core/ReflectionFwd.h"

namespace engine {
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
} // namespace engine

SD_REFLECT_ENUM(engine::AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)

namespace engine {

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float value = 0;

    int parameterIndex = -1; // set by AnimatorController::Prepare

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Field("parameter", &AnimatorCondition::parameter);
        t.Field("mode", &AnimatorCondition::mode);
        t.Field("value", &AnimatorCondition::value);
    }
};

} // namespace engine
