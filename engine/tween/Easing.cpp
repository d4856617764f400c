/*
 * Computes eased progress from a curve type and a time fraction. Evaluate clamps the time and
 * picks the formula; most families have a single "in" function, from which Out and InOut derive
 * the other two shapes by mirroring. Those helpers rely on the "in" function giving 0 at 0 and 1
 * at 1. The code keeps no changing state.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f; // ~10 % overshoot for the back curves
// Joining two half-size curves would halve the overshoot to about 5 %; the larger constant brings
// it back to about 10 %.
constexpr float kBackInOut = kBack * 1.525f;

// As n equals d squared, every arc meets its neighbour at height 1, and the last one ends there at
// t = 1. For t = 0.5 the second arc applies: t becomes about -0.045 and the result is 0.0156 +
// 0.75 = 0.766.
float OutBounce(float t) {
    // Four parabolic hops of falling height.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InOut(float (*in)(float), float t) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float InPow2(float t) {
    return t * t;
}
float InPow3(float t) {
    return t * t * t;
}
float InPow4(float t) {
    return t * t * t * t;
}
float InPow5(float t) {
    return t * t * t * t * t;
}
float InExpo(float t) {
    // At 0 the power would still be 2^-10, about 0.001, hence the explicit zero.
    return t <= 0 ? 0.f : std::pow(2.f, 10 * t - 10);
}
float InCirc(float t) {
    return 1 - std::sqrt(std::max(0.f, 1 - t * t));
}
// Negative until t reaches kBack / (kBack + 1), about 0.63, which is the pull backwards before the
// move.
float InBack(float t) {
    return (kBack + 1) * t * t * t - kBack * t * t;
}
float InElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The swing doubles every 0.1 of t and repeats every 0.3. At 0 the formula would leave about
    // -0.0005, so the ends are returned directly above.
    return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
}
// Turns the curve round by half a turn: with InPow2, 0.25 gives 1 - 0.75 * 0.75 = 0.4375. Applying
// it to an "out" curve gives the "in" one, as easeInBounce does.
float Out(float (*in)(float), float t) {
    return 1 - in(1 - t);
}

} // namespace

float Easing::Evaluate(EaseType type, float t) {
    // The formulas below count on this range; a tween that runs past its end gets the end value.
    t = std::clamp(t, 0.f, 1.f);
    switch (type) {
    case EaseType::none:
    case EaseType::linear:
        return t;
    case EaseType::easeInQuad:
        return InPow2(t);
    case EaseType::easeOutQuad:
        return Out(InPow2, t);
    case EaseType::easeInOutQuad:
        return InOut(InPow2, t);
    case EaseType::easeInCubic:
        return InPow3(t);
    case EaseType::easeOutCubic:
        return Out(InPow3, t);
    case EaseType::easeInOutCubic:
        return InOut(InPow3, t);
    case EaseType::easeInQuart:
        return InPow4(t);
    case EaseType::easeOutQuart:
        return Out(InPow4, t);
    case EaseType::easeInOutQuart:
        return InOut(InPow4, t);
    case EaseType::easeInQuint:
        return InPow5(t);
    case EaseType::easeOutQuint:
        return Out(InPow5, t);
    case EaseType::easeInOutQuint:
        return InOut(InPow5, t);
    case EaseType::easeInSine:
        return 1 - std::cos(t * kPi / 2);
    case EaseType::easeOutSine:
        return std::sin(t * kPi / 2);
    case EaseType::easeInOutSine:
        return (1 - std::cos(t * kPi)) / 2;
    // The exponential curves never reach their ends on their own; pin them.
    case EaseType::easeInExpo:
        return InExpo(t);
    case EaseType::easeOutExpo:
        return t >= 1 ? 1.f : Out(InExpo, t);
    case EaseType::easeInOutExpo:
        return t <= 0 ? 0.f : t >= 1 ? 1.f : InOut(InExpo, t);
    case EaseType::easeInCirc:
        return InCirc(t);
    case EaseType::easeOutCirc:
        return Out(InCirc, t);
    case EaseType::easeInOutCirc:
        return InOut(InCirc, t);
    case EaseType::spring:
        // Reaches the end at 20 %, overshoots by ~22 % and settles with a cubic decay.
        return 1 - (1 - t) * (1 - t) * (1 - t) * std::cos(2.5f * kPi * t);
    case EaseType::easeInBounce:
        return Out(OutBounce, t);
    case EaseType::easeOutBounce:
        return OutBounce(t);
    case EaseType::easeInOutBounce:
        // Bounce is written in its "out" form, so InOut does not fit and the two halves are
        // spelled out. At 0.25 this is (1 - 0.766) / 2, about 0.117.
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case EaseType::easeInBack:
        return InBack(t);
    case EaseType::easeOutBack:
        return Out(InBack, t);
    // Uses its own constant instead of InOut(InBack). Both branches give 0.5 at u = 1, so the
    // halves join without a step.
    case EaseType::easeInOutBack: {
        float u = 2 * t;
        if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
        u -= 2;
        return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    case EaseType::easeInElastic:
        return InElastic(t);
    case EaseType::easeOutElastic:
        return Out(InElastic, t);
    case EaseType::easeInOutElastic:
        return InOut(InElastic, t);
    // At t = 1/6 the cosine is -1 and the value peaks near 1.22; the factor (1 - t) makes it end
    // at exactly 1.
    case EaseType::punch:
        // A jab: past the end within a sixth of the time, then quickly damped shakes.
        return 1 - std::exp(-8 * t) * std::cos(6 * kPi * t) * (1 - t);
    }
    // Reached for a value without a case above, so a new enumerator stays linear until it gets
    // one.
    return t;
}

// Each curve sits at the index equal to its numeric value. A new enumerator must be added here and
// the array size raised in both declaration and definition.
const std::array<EaseType, 34>& Easing::All() {
    static const std::array<EaseType, 34> all = {
        EaseType::none,           EaseType::easeInQuad,     EaseType::easeOutQuad,
        EaseType::easeInOutQuad,  EaseType::easeInCubic,    EaseType::easeOutCubic,
        EaseType::easeInOutCubic, EaseType::easeInQuart,    EaseType::easeOutQuart,
        EaseType::easeInOutQuart, EaseType::easeInQuint,    EaseType::easeOutQuint,
        EaseType::easeInOutQuint, EaseType::easeInSine,     EaseType::easeOutSine,
        EaseType::easeInOutSine,  EaseType::easeInExpo,     EaseType::easeOutExpo,
        EaseType::easeInOutExpo,  EaseType::easeInCirc,     EaseType::easeOutCirc,
        EaseType::easeInOutCirc,  EaseType::linear,         EaseType::spring,
        EaseType::easeInBounce,   EaseType::easeOutBounce,  EaseType::easeInOutBounce,
        EaseType::easeInBack,     EaseType::easeOutBack,    EaseType::easeInOutBack,
        EaseType::easeInElastic,  EaseType::easeOutElastic, EaseType::easeInOutElastic,
        EaseType::punch};
    return all;
}

} // namespace engine
