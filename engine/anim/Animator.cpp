/*
 * Runs a controller's state machine per layer: Advance moves each layer's clock, fires clip events
 * into sibling components, takes transitions and applies the resulting pose. Public calls go
 * through Bind first, which rebuilds the layer states and parameter values when `controller` has
 * changed, so the indexes held here belong to m_bound. Event callbacks can re-enter this class
 * through Play or a parameter setter, or disable or destroy it. Enter therefore bumps a serial on
 * each state entry, and FireEvents compares it after each call so that AdvanceLayer stops before
 * using stale layer data. Indexes resolved by AnimatorController::Prepare are used without checks.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace {
using Type = AnimatorControllerParameterType;
} // namespace

// ---------------------------------------------------------------------------------------
// Binding and states

bool Animator::Bind() const {
    // Const with mutable members, so that getters can bind too. Calling it again with the same
    // controller costs one pointer comparison and keeps the running states; a different one resets
    // every layer and parameter.
    if (controller == m_bound) return m_bound != nullptr;
    m_bound = controller;
    m_layers.clear();
    m_values.clear();
    if (!m_bound) return false;
    // A trigger starts unset whatever its defaultValue says.
    for (auto& p : m_bound->parameters)
        m_values.push_back(p.type == Type::Trigger ? 0.f : p.defaultValue);
    m_layers.resize(m_bound->layers.size());
    for (size_t i = 0; i < m_layers.size(); ++i) {
        m_layers[i].state = m_bound->layers[i].defaultIndex;
        m_layers[i].serial = 1;
    }
    return true;
}

// Bumping the serial even when the same state is re-entered is what lets FireEvents notice a
// restart made by a callback. passStart makes events lying exactly at `time` due.
void Animator::Enter(size_t layer, int state, double time) {
    LayerState& l = m_layers[layer];
    l.state = state;
    l.time = time;
    l.elapsed = time;
    l.passStart = true;
    ++l.serial;
}

// The one second for a state without a clip also lets its end transitions fall due.
double Animator::StateLength(const AnimatorState& s) const {
    return s.clip ? double(s.clip->Length()) : 1.0;
}

// The product is clamped at 0, so time never runs backwards. Animator speed 2, state speed 0.5 and
// a parameter of 1.5 give a rate of 1.5 state seconds per second.
double Animator::StateRate(const AnimatorState& s) const {
    double rate = double(speed) * s.speed;
    if (s.speedParameterIndex >= 0) rate *= m_values[size_t(s.speedParameterIndex)];
    return std::max(0.0, rate);
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    auto report = [&](const std::string& why) {
        // Each distinct message is logged once per animator, so a call repeated every frame does
        // not flood the log.
        if (std::find(m_reported.begin(), m_reported.end(), why) != m_reported.end()) return;
        m_reported.push_back(why);
        Log::EngineF(LogLevel::Error, "anim", "{}: {}", gameObject()->Path(), why);
    };
    if (!Bind()) {
        report("no controller to play \"" + stateName + "\" with");
        return;
    }
    const auto& layers = m_bound->layers;
    int li = layer, si = -1;
    if (layer < 0) {
        for (size_t i = 0; i < layers.size() && si < 0; ++i)
            if ((si = layers[i].FindState(stateName)) >= 0) li = int(i);
    } else if (size_t(layer) < layers.size()) {
        si = layers[size_t(layer)].FindState(stateName);
    }
    if (si < 0) {
        report("no state \"" + stateName + "\" in " +
               (m_bound->path().empty() ? "its controller" : m_bound->path()));
        return;
    }
    const bool restart = normalizedTime >= 0;
    // Play can thus be called every frame for the same state without restarting its clip.
    if (m_layers[size_t(li)].state == si && !restart) return;
    const double len = StateLength(layers[size_t(li)].states[size_t(si)]);
    // Clamped to the end of the clip: 0.25 of a 2-second clip starts at 0.5 s. The pose itself
    // changes only with the next Advance.
    Enter(size_t(li), si, restart ? std::min(1.0, double(normalizedTime)) * len : 0.0);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!Bind() || layer < 0 || size_t(layer) >= m_layers.size()) return info;
    const LayerState& l = m_layers[size_t(layer)];
    const AnimatorState& s = m_bound->layers[size_t(layer)].states[size_t(l.state)];
    const double len = StateLength(s);
    info.name = s.name;
    info.length = float(len);
    // Based on elapsed, not on the position in the pass, so it counts passes: 4.5 s spent in a
    // 2-second loop give 2.25.
    info.normalizedTime = float(l.elapsed / len);
    info.speed = s.speed * (s.speedParameterIndex >= 0 ? m_values[size_t(s.speedParameterIndex)] : 1.f);
    info.loop = s.clip && s.clip->loop;
    return info;
}

std::string Animator::currentState() const {
    return GetCurrentAnimatorStateInfo(0).name;
}

int Animator::layerCount() const {
    return Bind() ? int(m_layers.size()) : 0;
}

bool Animator::HasState(int layer, const std::string& stateName) const {
    return Bind() && layer >= 0 && size_t(layer) < m_layers.size() &&
           m_bound->layers[size_t(layer)].FindState(stateName) >= 0;
}

// ---------------------------------------------------------------------------------------
// Parameters

int Animator::Parameter(const std::string& name, const char* use) const {
    if (!Bind()) return -1;
    const int i = m_bound->FindParameter(name);
    if (i < 0) {
        // `use` is part of the remembered message, so one unknown name is logged once for SetFloat
        // and once more for GetFloat.
        const std::string why = std::string(use) + ": no parameter \"" + name + "\"";
        if (std::find(m_reported.begin(), m_reported.end(), why) == m_reported.end()) {
            m_reported.push_back(why);
            Log::EngineF(LogLevel::Warning, "anim", "{}: {}", gameObject()->Path(), why);
        }
    }
    return i;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (int i = Parameter(name, "SetFloat"); i >= 0) m_values[size_t(i)] = value;
}
float Animator::GetFloat(const std::string& name) const {
    const int i = Parameter(name, "GetFloat");
    return i >= 0 ? m_values[size_t(i)] : 0.f;
}
void Animator::SetInteger(const std::string& name, int value) {
    // Values of all types share one float array, so integers are exact up to 16777216 (2^24).
    if (int i = Parameter(name, "SetInteger"); i >= 0) m_values[size_t(i)] = float(value);
}
int Animator::GetInteger(const std::string& name) const {
    const int i = Parameter(name, "GetInteger");
    // The cast drops any fraction: 2.7 stored through SetFloat reads as 2.
    return i >= 0 ? int(m_values[size_t(i)]) : 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Parameter(name, "SetBool"); i >= 0) m_values[size_t(i)] = value ? 1.f : 0.f;
}
bool Animator::GetBool(const std::string& name) const {
    const int i = Parameter(name, "GetBool");
    return i >= 0 && m_values[size_t(i)] != 0;
}
void Animator::SetTrigger(const std::string& name) {
    // Stays set until a transition that tests it is taken or ResetTrigger is called; setting it
    // twice before that counts once.
    if (int i = Parameter(name, "SetTrigger"); i >= 0) m_values[size_t(i)] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = Parameter(name, "ResetTrigger"); i >= 0) m_values[size_t(i)] = 0;
}

// Needs parameterIndex resolved by Prepare; a -1 would read outside m_values.
bool Animator::Holds(const AnimatorCondition& c) const {
    const float v = m_values[size_t(c.parameterIndex)];
    switch (c.mode) {
    case AnimatorConditionMode::If:
        return v != 0;
    case AnimatorConditionMode::IfNot:
        return v == 0;
    case AnimatorConditionMode::Greater:
        return v > c.value;
    case AnimatorConditionMode::Less:
        return v < c.value;
    case AnimatorConditionMode::Equals:
        return v == c.value;
    case AnimatorConditionMode::NotEqual:
        return v != c.value;
    }
    return false;
}

// The first transition in declared order whose conditions all hold wins, so order in the
// controller file is priority. An empty condition list counts as holding, which is how a plain
// atEnd transition is taken.
int Animator::ChooseTransition(size_t layer, bool atEnd) {
    const AnimatorState& s = m_bound->layers[layer].states[size_t(m_layers[layer].state)];
    for (const AnimatorTransition& tr : s.transitions) {
        if (tr.atEnd != atEnd) continue;
        if (!std::all_of(tr.conditions.begin(), tr.conditions.end(), [&](auto& c) { return Holds(c); }))
            continue;
        // Triggers are used up only by the transition taken; those tested by a rejected one stay
        // set for later.
        for (const AnimatorCondition& c : tr.conditions)
            if (m_bound->parameters[size_t(c.parameterIndex)].type == Type::Trigger)
                m_values[size_t(c.parameterIndex)] = 0;
        return tr.target;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------
// Time

void Animator::Advance(float seconds) {
    if (!Bind()) return;
    // The copy also keeps alive the controller whose layer AdvanceLayer holds by reference. Once a
    // callback has led to a rebind, the remaining layers wait for the next Advance.
    auto keep = m_bound; // a callback may replace the controller
    for (size_t i = 0; i < m_layers.size() && m_bound == keep; ++i)
        AdvanceLayer(i, std::max(0.f, seconds));
}

void Animator::AdvanceLayer(size_t li, double remaining) {
    const AnimatorControllerLayer& layer = m_bound->layers[li];
    // Several condition transitions may chain within one frame. The cap ends a cycle, such as A to
    // B and B to A both testing the same true bool.
    for (int guard = 0; guard < 8; ++guard) {
        const int to = ChooseTransition(li, false);
        if (to < 0) break;
        Enter(li, to, 0);
    }
    // Each round plays to the end of the current pass at most; the rest carries over.
    for (int guard = 0; guard < 64; ++guard) {
        // The reference is taken afresh each round. The cap of 64 rounds ends the loop even for a
        // looping clip of zero length, which would never use up the time.
        LayerState& l = m_layers[li];
        const AnimatorState& s = layer.states[size_t(l.state)];
        const double len = StateLength(s);
        const double rate = StateRate(s);
        const bool loop = s.clip && s.clip->loop;
        if (!loop && l.time >= len) { // finished, waiting for a transition
            // Asked again on every Advance, so an atEnd transition whose conditions fail at the
            // end is taken later, once they hold.
            if (const int to = ChooseTransition(li, true); to >= 0) {
                Enter(li, to, 0);
                continue;
            }
            // The clock keeps counting while the last frame is held: a 1-second clip held for 2
            // more seconds at rate 1 reports normalizedTime 3.
            l.elapsed += remaining * rate;
            break;
        }
        const double step = remaining * rate;
        // Strictly less, so a step landing exactly on the end goes through the end-of-pass code
        // below.
        if (l.time + step < len) {
            // After a false result m_layers may have been rebuilt, so `l` must not be touched
            // again.
            if (s.clip && !FireEvents(li, *s.clip, l.time, l.time + step, l.passStart)) return;
            l.time += step;
            l.elapsed += step;
            l.passStart = false;
            break;
        }
        if (s.clip && !FireEvents(li, *s.clip, l.time, len, l.passStart)) return;
        // `remaining` is in unscaled seconds, so the next state can apply its own rate. With
        // length 1, time 0.75, rate 2 and 0.5 s remaining, the end costs 0.25 / 2 = 0.125 s and
        // 0.375 s carry over. The test for 0 avoids a division by zero.
        remaining = rate > 0 ? std::max(0.0, remaining - (len - l.time) / rate) : 0.0;
        l.elapsed += len - l.time;
        if (const int to = ChooseTransition(li, true); to >= 0) {
            Enter(li, to, 0);
            continue;
        }
        if (loop) {
            // Time restarts at 0 while elapsed runs on. passStart makes events at time 0 due again
            // in the new pass.
            l.time = 0;
            l.passStart = true;
            continue;
        }
        l.time = len;
        l.passStart = false;
        l.elapsed += remaining * rate;
        break;
    }
    const LayerState& l = m_layers[li];
    const AnimatorState& s = layer.states[size_t(l.state)];
    // Also reached when no time has passed, so a paused animator still sets its pose.
    if (s.clip) s.clip->Apply(*transform(), float(l.time));
}

// The half-open range keeps neighbouring steps from firing an event twice: one at 0.5 fires in the
// step 0.25 to 0.5 and is skipped in 0.5 to 0.75.
bool Animator::FireEvents(size_t li, const AnimationClip& clip, double from, double to, bool inclusive) {
    const Ref<Animator> self(this);
    // Holding the controller keeps the clip and its events alive during the callbacks.
    const auto keep = m_bound;
    const uint64_t serial = m_layers[li].serial;
    for (const AnimationEvent& e : clip.events) {
        const double t = e.time;
        // Stopping here relies on the events being sorted by time.
        if (t > to) break;
        if (!(t > from || (inclusive && t == from))) continue;
        Dispatch(clip, e);
        // The order matters: existence is tested before any member is read, and the controller
        // before m_layers is indexed, since a rebind may leave fewer layers. Serials restart at 1
        // on a rebind, so they could not reveal one alone.
        if (!self.Exists() || IsDestroying() || !isActiveAndEnabled() || m_bound != keep ||
            m_layers[li].serial != serial)
            return false;
    }
    return true;
}

// Calls the named operation on every component of the object that has it, with at most one
// argument, picked from the event's fields by the parameter's type.
void Animator::Dispatch(const AnimationClip& clip, const AnimationEvent& e) {
    GameObject* go = gameObject();
    const ObjectId goId = go->id();
    auto report = [&](const std::string& why) {
        if (std::find(m_reported.begin(), m_reported.end(), why) != m_reported.end()) return;
        m_reported.push_back(why);
        Log::EngineF(LogLevel::Error, "anim", "{}: {}", go->Path(), why);
    };
    bool received = false;
    // By index: a receiver may add components.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i];
        if (c->IsDestroying() || !c->type() || !c->type()->fromObject) continue;
        const OpInfo* op = c->type()->FindOp(e.function);
        if (!op) continue;
        // Set before the argument checks, so a receiver with an unsuitable signature is not also
        // reported as missing.
        received = true;
        std::vector<Value> args;
        if (op->params.size() == 1) {
            switch (op->params[0]->kind) {
            case TypeDesc::Kind::Int:
                args.emplace_back(int64_t(e.intParameter));
                break;
            case TypeDesc::Kind::Float:
                args.emplace_back(double(e.floatParameter));
                break;
            case TypeDesc::Kind::String:
                args.emplace_back(e.stringParameter);
                break;
            case TypeDesc::Kind::Bool:
                args.emplace_back(e.intParameter != 0);
                break;
            case TypeDesc::Kind::Enum:
                // A string names the enum value; the integer is used only when the string is
                // empty.
                args.push_back(e.stringParameter.empty() ? Value(int64_t(e.intParameter))
                                                         : Value(e.stringParameter));
                break;
            default:
                report("animation event \"" + e.function + "\": " + c->type()->shortName +
                       "'s parameter cannot come from an event");
                // Moves on to the next component, not merely out of the switch.
                continue;
            }
        } else if (op->params.size() > 1) {
            report("animation event \"" + e.function + "\": " + c->type()->shortName + "'s operation takes " +
                   std::to_string(op->params.size()) + " arguments");
            continue;
        }
        ReadContext ctx;
        op->call(c->type()->fromObject(c), args, ctx);
        // Unlike the reports above, errors from the call itself are logged each time.
        for (auto& err : ctx.errors)
            Log::EngineF(LogLevel::Error, "anim", "{}: event \"{}\": {}", go->Path(), e.function, err);
        // The receiver may have destroyed the object, and `go` would then dangle; the id can still
        // be looked up.
        if (!ObjectTable::Find(goId)) return;
    }
    if (!received)
        report("animation event \"" + e.function + "\" of clip \"" + clip.path() + "\" has no receiver");
}

// ---------------------------------------------------------------------------------------

void Animator::OnEnable() {
    if (auto* s = AnimationSystem::Current())
        s->Add(this);
    else
        Log::EngineF(LogLevel::Warning, "anim",
                     "{}: no AnimationSystem in the engine; the animator stands still", gameObject()->Path());
}

void Animator::OnDisable() {
    // Layer states and parameters are left alone, so enabling the animator again continues from
    // the same place.
    if (auto* s = AnimationSystem::Current()) s->Remove(this);
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
    Behaviour::Reflect(t);
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Getter("currentState", &Animator::currentState);
    t.Getter("normalizedTime", &Animator::normalizedTime);
    // Registers the one-argument form, which searches all layers and does not restart a current
    // state. Dispatch passes at most one argument, so clip events cannot call SetFloat, SetInteger
    // or SetBool.
    t.Op("Play", &Animator::PlayByName);
    t.Op("SetFloat", &Animator::SetFloat);
    t.Op("GetFloat", &Animator::GetFloat);
    t.Op("SetInteger", &Animator::SetInteger);
    t.Op("GetInteger", &Animator::GetInteger);
    t.Op("SetBool", &Animator::SetBool);
    t.Op("GetBool", &Animator::GetBool);
    t.Op("SetTrigger", &Animator::SetTrigger);
    t.Op("ResetTrigger", &Animator::ResetTrigger);
}

} // namespace engine
