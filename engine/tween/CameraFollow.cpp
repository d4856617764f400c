/*
 * Steers a camera object after its target using one damped spring per axis. Each LateUpdate asks
 * Goal for the wanted point, moves x and y towards it through SmoothDamp and passes the result
 * through Limit before writing the position. The spring's speed lives in m_velocity between
 * frames, so whatever moves the camera abruptly has to clear it.
 */
#include "engine/tween/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// One step of a critically damped spring towards `goal` (the usual cubic approximation of
// exp(-2 dt / smoothTime)); it never overshoots the goal.
float SmoothDamp(float current, float goal, float& velocity, float smoothTime, float dt) {
    // This early return also keeps the division by smoothTime below away from zero.
    if (smoothTime <= 0) {
        velocity = 0;
        return goal;
    }
    // With smoothTime 0.2 and dt 0.02, omega is 10, x is 0.2 and decay about 0.819. From rest at 0
    // with the goal at 10, change is -10 and temp -2, so the first step lands near 0.17 with a
    // velocity of about 16.4: it starts gently and gathers speed.
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - goal;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float next = goal + (change + temp) * decay;
    // When the step crosses the goal, it lands on it and the speed is dropped, so the next frame
    // does not carry on past.
    if ((goal - current > 0) == (next > goal) && next != goal) {
        next = goal;
        velocity = 0;
    }
    return next;
}

// Insets the range by half the view. For 0..10 and halfView 3, a v of 9 becomes 7; with halfView 6
// the inset ends cross (6 and 4) and the middle, 5, is returned. The crossing test must come first
// because std::clamp is undefined when its low bound exceeds its high one.
float LimitAxis(float v, float lo, float hi, float halfView) {
    const float a = lo + halfView, b = hi - halfView;
    return a > b ? (lo + hi) / 2 : std::clamp(v, a, b);
}

} // namespace

void CameraFollow::Reflect(TypeBuilder<CameraFollow>& t) {
    Behaviour::Reflect(t);
    t.Field("target", &CameraFollow::target);
    t.Field("offset", &CameraFollow::offset);
    t.Field("smoothTime", &CameraFollow::smoothTime);
    t.Field("followX", &CameraFollow::followX);
    t.Field("followY", &CameraFollow::followY);
    t.Field("limitHorizontal", &CameraFollow::limitHorizontal);
    t.Field("minX", &CameraFollow::minX);
    t.Field("maxX", &CameraFollow::maxX);
    t.Field("limitVertical", &CameraFollow::limitVertical);
    t.Field("minY", &CameraFollow::minY);
    t.Field("maxY", &CameraFollow::maxY);
    t.State("m_velocity", &CameraFollow::m_velocity);
    t.Op("CenterOnTarget", &CameraFollow::CenterOnTarget);
}

Vector3 CameraFollow::Limit(Vector3 p) const {
    if (!limitHorizontal && !limitVertical) return p;
    const Camera* cam = GetComponent<Camera>();
    // Without a Camera the view counts as a point, so the limits apply to the object's position
    // itself.
    const float halfH = cam ? cam->orthographicSize : 0.f;
    const float halfW = cam ? halfH * cam->aspect() : 0.f;
    if (limitHorizontal) p.x = LimitAxis(p.x, minX, maxX, halfW);
    if (limitVertical) p.y = LimitAxis(p.y, minY, maxY, halfH);
    return p;
}

Vector3 CameraFollow::Goal() const {
    // Starting from the current position keeps z and any axis not followed; Limit still applies to
    // those axes afterwards.
    Vector3 p = transform()->position();
    if (const Transform* t = target.Get()) {
        const Vector3 aim = t->position() + Vector3(offset);
        if (followX) p.x = aim.x;
        if (followY) p.y = aim.y;
    }
    return Limit(p);
}

void CameraFollow::CenterOnTarget() {
    // Leftover speed would otherwise push the camera off again in the next LateUpdate.
    m_velocity = {};
    transform()->SetPosition(Goal());
}

void CameraFollow::OnEnable() {
    m_velocity = {};
}

void CameraFollow::LateUpdate() {
    const float dt = Time::deltaTime();
    // While game time stands still the camera does too, even with smoothTime 0, which would
    // otherwise snap.
    if (dt <= 0) return;
    const Vector3 goal = Goal();
    Vector3 p = transform()->position();
    p.x = SmoothDamp(p.x, goal.x, m_velocity.x, smoothTime, dt);
    p.y = SmoothDamp(p.y, goal.y, m_velocity.y, smoothTime, dt);
    // The goal is already limited, but a camera that starts outside the limits would glide in from
    // there; limiting the result too brings it inside at once.
    transform()->SetPosition(Limit(p));
}

} // namespace engine
