/*
 * Turns a controller file into a checked state machine whose names are resolved to indexes. Load
 * fills the reflected fields through AnimDataReader, then Prepare looks up each state and
 * parameter name and collects every problem instead of stopping at the first. The Animator uses
 * the resulting indexes directly, so a controller must not run unless Prepare has added no errors.
 * Mismatch supplies the rule for which condition modes suit which parameter types.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimDataReader.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace {
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

/// Why a mode does not suit a parameter type, or nullptr when it does.
const char* Mismatch(Mode mode, Type type) {
    // Bools and triggers accept only If and IfNot, numbers only the four comparisons: Equals on a
    // Bool is refused, and so is If on an Int.
    const bool flag = type == Type::Bool || type == Type::Trigger;
    switch (mode) {
    case Mode::If:
    case Mode::IfNot:
        return flag ? nullptr : "If and IfNot test a Bool or Trigger parameter";
    case Mode::Greater:
    case Mode::Less:
        return flag ? "Greater and Less compare a Float or Int parameter" : nullptr;
    case Mode::Equals:
    case Mode::NotEqual:
        return flag ? "Equals and NotEqual compare a Float or Int parameter" : nullptr;
    }
    return nullptr;
}
} // namespace

// Returns the first match, which Prepare relies on to detect duplicates.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

void AnimatorController::Prepare(std::vector<std::string>& errors) {
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string at = "parameters[" + std::to_string(i) + "].name";
        // A repeated name finds its earlier entry: a second "Speed" at index 2 resolves to 0, so
        // the error points at the later declaration.
        if (parameters[i].name.empty())
            errors.push_back(at + ": a name is needed");
        else if (FindParameter(parameters[i].name) != int(i))
            errors.push_back(at + ": \"" + parameters[i].name + "\" is declared twice");
    }
    if (layers.empty()) errors.push_back("layers: at least one layer is needed");
    for (size_t li = 0; li < layers.size(); ++li) {
        AnimatorControllerLayer& layer = layers[li];
        const std::string lat = "layers[" + std::to_string(li) + "]";
        if (layer.states.empty()) {
            errors.push_back(lat + ".states: no states");
            // Without states there is no default to resolve, and nothing below applies.
            continue;
        }
        layer.defaultIndex = layer.defaultState.empty() ? 0 : layer.FindState(layer.defaultState);
        if (layer.defaultIndex < 0) {
            errors.push_back(lat + ".defaultState: no state \"" + layer.defaultState + "\"");
            // Keeps the index within the states although the controller is already marked as bad.
            layer.defaultIndex = 0;
        }
        for (size_t si = 0; si < layer.states.size(); ++si) {
            AnimatorState& state = layer.states[si];
            const std::string sat = lat + ".states[" + std::to_string(si) + "]";
            if (state.name.empty())
                errors.push_back(sat + ".name: a name is needed");
            else if (layer.FindState(state.name) != int(si))
                errors.push_back(sat + ".name: \"" + state.name + "\" is declared twice");
            // Without a name the index keeps its default of -1, which the Animator reads as no
            // multiplier.
            if (!state.speedParameter.empty()) {
                state.speedParameterIndex = FindParameter(state.speedParameter);
                if (state.speedParameterIndex < 0)
                    errors.push_back(sat + ".speedParameter: no parameter \"" + state.speedParameter + "\"");
                else if (parameters[size_t(state.speedParameterIndex)].type != Type::Float)
                    errors.push_back(sat + ".speedParameter: \"" + state.speedParameter +
                                     "\" is not a Float");
            }
            for (size_t ti = 0; ti < state.transitions.size(); ++ti) {
                AnimatorTransition& tr = state.transitions[ti];
                const std::string tat = sat + ".transitions[" + std::to_string(ti) + "]";
                // Looked up in the same layer only; a transition cannot lead into another layer.
                tr.target = layer.FindState(tr.to);
                if (tr.target < 0)
                    errors.push_back(tat + ".to: no state \"" + tr.to + "\" in layer \"" + layer.name + "\"");
                // An empty condition list counts as fulfilled, so such a transition would be taken
                // the moment its state is entered.
                if (!tr.atEnd && tr.conditions.empty())
                    errors.push_back(tat + ": needs \"atEnd\": true or conditions");
                for (size_t ci = 0; ci < tr.conditions.size(); ++ci) {
                    AnimatorCondition& cond = tr.conditions[ci];
                    const std::string cat = tat + ".conditions[" + std::to_string(ci) + "]";
                    cond.parameterIndex = FindParameter(cond.parameter);
                    // The index must be tested before the mode, because checking the mode reads
                    // the parameter's type through it.
                    if (cond.parameterIndex < 0) {
                        errors.push_back(cat + ".parameter: no parameter \"" + cond.parameter + "\"");
                    } else if (const char* why =
                                   Mismatch(cond.mode, parameters[size_t(cond.parameterIndex)].type)) {
                        errors.push_back(cat + ".mode: " + why);
                    }
                }
            }
        }
    }
}

std::shared_ptr<AnimatorController>
AnimatorController::Load(ResourceCache& cache, const std::filesystem::path& file, std::string& error) {
    auto controller = std::make_shared<AnimatorController>();
    std::vector<std::string> errors;
    // Prepare runs only on data that was read, so a broken file does not also produce complaints
    // about names that never loaded. The resolved indexes are not reflected fields; they come from
    // Prepare, not from the file.
    if (AnimDataReader::Read(cache, file, TypeOf<AnimatorController>(), controller.get(), errors))
        controller->Prepare(errors);
    if (!errors.empty()) {
        // All problems are joined into one text, and the half-built controller is released on
        // return.
        error = AnimDataReader::Join(file, errors);
        return nullptr;
    }
    return controller;
}

} // namespace engine
