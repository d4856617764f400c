#pragma once
// A parameter of an animator controller: {"name": "AttackingSpeed", "type": "Float", "defaultValue": 1}.
// Bools and triggers hold 0 or 1; a trigger is reset by the transition that uses it.
#include <string>

#include "engine/core/ReflectionFwd.h"

namespace engine {
enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
} // namespace engine

SD_REFLECT_ENUM(engine::AnimatorControllerParameterType, Float, Int, Bool, Trigger)

namespace engine {

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultValue = 0;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Field("name", &AnimatorControllerParameter::name);
        t.Field("type", &AnimatorControllerParameter::type);
        t.Field("defaultValue", &AnimatorControllerParameter::defaultValue);
    }
};

} // namespace engine
