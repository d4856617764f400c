#pragma once
// The play camera's zoom, set at start from the screen's shape (16:9 and wider get `sizeMin`,
// 4:3 and narrower `sizeMax`, a straight line between), and the world points of the visible
// screen edges, recomputed from the camera's position whenever asked for. The desktop window
// calls SetCameraSize again after a change of shape; a phone's screen keeps the start's.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/Singleton.h"

namespace engine {
class Camera;
}

class GameCamera : public engine::Singleton<GameCamera> {
public:
    engine::Ref<engine::Camera> lightCamera; // not used
    engine::Ref<engine::Camera> curCamera;
    float width = 0; // screen pixels, taken by SetCameraSize
    float height = 0;
    float rate = 0; // width / height
    float sizeMin = 5;
    float sizeMax = 9;

private:
    float rateMin = 1.33333f;
    float rateMax = 1.778f;

public:
    engine::Vector3 leftCenterPos;
    engine::Vector3 rightCenterPos;
    engine::Vector3 topCenterPos;
    engine::Vector3 bottomCenterPos;

private:
    float cameraSize = 0;

public:
    float CameraSize() const { return cameraSize; }
    void SetCameraSize();
    /// Computes the four edge points.
    void SetLeftRightPos();
    /// World x of the left / right screen edge (0 without a camera).
    float BorderLeftX();
    float BorderRightX();
    /// World y of the top / bottom screen edge.
    float BorderTopY();
    float BorderBottomY();
    engine::Vector3 GetLeftCenterPos();

    void Start() override;

    static void Reflect(engine::TypeBuilder<GameCamera>& t);

private:
    /// The world point the camera shows at screen pixel (x, y), 10 units in front of it.
    engine::Vector3 ScreenPoint(float x, float y) const;
};
