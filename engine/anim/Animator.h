#pragma once
// Plays an AnimatorController on its object. The AnimationSystem advances every active
// animator once per frame, after LateUpdate and before the frame is drawn: condition
// transitions first, then the clip's time (by deltaTime × speed × the state's speed), calling
// each clip event exactly once per pass over its time, taking end transitions (an event at
// the very end fires before them), and finally setting the animated properties. Time left
// over at the end of a clip carries into the next state or pass, so long frames lose nothing.
// Without a controller (or with one that failed to load) the animator does nothing.
// The state and parameters are kept while the object is inactive.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/GameObject.h"

namespace engine {

class Animator : public Behaviour {
public:
    std::shared_ptr<AnimatorController> controller;
    /// Multiplies the speed of every state; 0 pauses, negative counts as 0.
    float speed = 1;

    /// Switches a layer (-1: the first layer that has the state) to the state; a state that
    /// is already current goes on unless `normalizedTime` (0..1) is given. Unknown names are
    /// logged and change nothing.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = -1);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The first layer's state name ("" without a controller).
    std::string currentState() const;
    float normalizedTime() const { return GetCurrentAnimatorStateInfo(0).normalizedTime; }
    int layerCount() const;
    bool HasState(int layer, const std::string& stateName) const;

    // Parameters; unknown names are logged once and read as 0 / false.
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    /// Runs `seconds` of animation (the AnimationSystem calls it every frame).
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Animator>& t);

private:
    struct LayerState {
        int state = -1;
        double time = 0;       // position in the current pass, state seconds
        double elapsed = 0;    // state seconds since the state began
        bool passStart = true; // events exactly at `time` are still due
        uint64_t serial = 0;   // counts state entries
    };

    /// Follows a change of `controller`; false without a usable one.
    bool Bind() const;
    void Enter(size_t layer, int state, double time);
    void AdvanceLayer(size_t layer, double seconds);
    /// Calls the events in (from, to] (or [from, to] at a pass start); false when a callback
    /// switched the state or stopped the animator.
    bool FireEvents(size_t layer, const AnimationClip& clip, double from, double to, bool inclusive);
    void Dispatch(const AnimationClip& clip, const AnimationEvent& e);
    /// The transition to take now (-1: none); `atEnd` selects the end-of-clip ones.
    int ChooseTransition(size_t layer, bool atEnd);
    bool Holds(const AnimatorCondition& c) const;
    double StateLength(const AnimatorState& s) const;
    double StateRate(const AnimatorState& s) const;
    int Parameter(const std::string& name, const char* use) const;
    void PlayByName(const std::string& stateName) { Play(stateName); }

    mutable std::shared_ptr<AnimatorController> m_bound;
    mutable std::vector<LayerState> m_layers;
    mutable std::vector<float> m_values;
    mutable std::vector<std::string> m_reported; // names already logged as unknown
};

} // namespace engine
