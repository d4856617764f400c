/*
 * Moves a clock, m_position, between 0 and `duration` and turns it into an eased value that the
 * subclass writes in OnUpdate. Play and Update both feed time into Advance, which uses up the
 * delay, moves the clock, samples, and closes a finished Once run. m_holdFrame stops Update from
 * adding the frame's delta in the frame a play began.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/tween/CarriedTime.h"
#include "engine/tween/Easing.h"

namespace engine {

namespace {
constexpr double kEps = 1e-6; // float frame deltas summed: end on time, not a frame late
}

float Tweener::tweenFactor() const {
    // With no length the position says nothing, so the flags decide: finished forwards or
    // unfinished in reverse gives 1, the other two cases 0.
    if (duration <= 0) return m_finished == (m_direction > 0) ? 1.f : 0.f;
    return float(std::clamp(m_position / duration, 0.0, 1.0));
}

bool Tweener::AtEnd() const {
    if (duration <= 0) return m_finished;
    return m_direction > 0 ? m_position + kEps >= duration : m_position <= kEps;
}

bool Tweener::AtStart() const {
    if (duration <= 0) return !m_finished;
    return m_direction > 0 ? m_position <= kEps : m_position + kEps >= duration;
}

void Tweener::Restart() {
    m_position = m_direction > 0 ? 0.0 : std::max(0.f, duration);
    m_armed = false;
    m_finished = false;
    m_advanced = false;
    m_holdFrame = Time::frameCount();
}

void Tweener::Play(bool forward) {
    m_direction = forward ? 1 : -1;
    if (enabled() && !m_finished && m_advanced) return; // already running: just the direction
    // Both ends are judged in the new direction: a finished 2 s run sits at 2, so Play(true)
    // rewinds to 0 while Play(false) runs back from 2.
    if (loopStyle == LoopStyle::Once && AtEnd())
        Restart();
    else if (AtStart())
        m_armed = false; // a play from the start waits for the delay again
    // Cleared before SetEnabled, because OnEnable rewinds a tween still marked finished.
    m_finished = false;
    SetEnabled(true);
    m_holdFrame = Time::frameCount();
    Advance(CarriedTime::Current());
}

void Tweener::ResetToBeginning() {
    Restart();
    Sample(tweenFactor());
}

void Tweener::Sample(float factor) {
    OnUpdate(Easing::Evaluate(easeType, factor));
}

void Tweener::OnEnable() {
    // Re-enabling a finished Once tween plays it again.
    if (m_finished) Restart();
    m_advanced = false;
    m_holdFrame = Time::frameCount();
}

void Tweener::Update() {
    if (Time::frameCount() == m_holdFrame) return;
    Advance(Time::deltaTime());
}

void Tweener::Advance(double dt) {
    m_advanced = true;
    if (!m_armed) {
        m_armed = true;
        m_delayLeft = std::max(0.f, delay);
    }
    if (m_delayLeft > 0) {
        m_delayLeft -= dt;
        if (m_delayLeft > kEps) return;
        // Time beyond the delay goes into the run: 0.010 s left and a step of 0.016 s move it by
        // 0.006 s.
        dt = -m_delayLeft;
        m_delayLeft = 0;
    }

    double leftover = -1; // >= 0: a Once run ended with this much time to spare
    if (duration <= 0) {
        m_position = 0;
        Sample(m_direction > 0 ? 1.f : 0.f);
        if (loopStyle != LoopStyle::Once) return; // a looping tween of no length holds its end
        leftover = dt;
    } else {
        m_position += m_direction * dt;
        switch (loopStyle) {
        case LoopStyle::Once:
            if (m_direction > 0 && m_position + kEps >= duration) {
                leftover = std::max(0.0, m_position - duration);
                m_position = duration;
            } else if (m_direction < 0 && m_position <= kEps) {
                leftover = std::max(0.0, -m_position);
                m_position = 0;
            }
            break;
        case LoopStyle::Loop:
            if (m_position >= duration - kEps || m_position < 0) {
                m_position = std::fmod(m_position, double(duration));
                // fmod keeps the sign, so a reverse position of -0.02 in a 1 s loop becomes 0.98.
                if (m_position < 0) m_position += duration;
                if (std::fabs(m_position - duration) <= kEps) m_position = 0;
            }
            break;
        case LoopStyle::PingPong:
            // Reflect at the ends as often as this step crosses them.
            while (m_position > duration || m_position < 0) {
                // With a duration of 1, a position of 2.3 folds to -0.3 and then to 0.3, turning
                // the direction twice.
                m_position = m_position > duration ? 2.0 * duration - m_position : -m_position;
                m_direction = -m_direction;
            }
            break;
        }
        Sample(tweenFactor());
    }
    if (leftover < 0) return;

    // The run is closed before listeners are called, so one that plays this tween again leaves it
    // enabled.
    m_finished = true;
    SetEnabled(false);
    CarriedTime::Scope carry{float(leftover)};
    onFinished.Invoke();
}

} // namespace engine
