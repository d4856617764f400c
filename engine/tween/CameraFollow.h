#pragma once
// Camera-follow rig: put it on the camera's object. Every LateUpdate (after the target has
// moved) it glides the camera towards the target's world position plus `offset` with a
// critically damped spring: `smoothTime` is roughly the seconds it takes to catch up, 0
// snaps. With `limitHorizontal` / `limitVertical` the visible edges stay inside
// minX..maxX / minY..maxY (world units), using the Camera's orthographicSize (half-height)
// and aspect on the same object; a view wider than the limits is centred between them.
// Enabling and disabling it switches the rig on and off; while off the camera stays where
// it is put. The camera's z never changes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

class CameraFollow : public Behaviour {
public:
    Ref<Transform> target;
    Vector2 offset;
    float smoothTime = 0.2f;
    bool followX = true;
    bool followY = true;
    bool limitHorizontal = false;
    float minX = 0;
    float maxX = 0;
    bool limitVertical = false;
    float minY = 0;
    float maxY = 0;

    /// Jumps to the target at once (within the limits) and forgets the glide's speed.
    void CenterOnTarget();
    /// Where the camera is heading: the target's point within the limits (the current
    /// position on axes that are not followed or when there is no target).
    Vector3 Goal() const;

    void OnEnable() override;
    void LateUpdate() override;

    static void Reflect(TypeBuilder<CameraFollow>& t);

private:
    Vector3 Limit(Vector3 p) const;
    Vector2 m_velocity;
};

} // namespace engine
