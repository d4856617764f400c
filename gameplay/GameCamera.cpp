/*
 * Fits the orthographic zoom to the screen's aspect ratio and turns the screen's edges into world
 * points. Start sets the zoom before it computes the points, because what lies at an edge depends
 * on the zoom. The Border methods and GetLeftCenterPos each recompute their own point on every
 * call, but from the width and height that SetCameraSize last took, so a changed window needs that
 * call first.
 */
#include "gameplay/GameCamera.h"

#include <fmt/core.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"

void GameCamera::Start() {
    SetCameraSize();
    SetLeftRightPos();
}

void GameCamera::SetCameraSize() {
    width = float(engine::Screen::width());
    height = float(engine::Screen::height());
    rate = width / height;
    engine::Log::Error(fmt::format("{}  rate", rate));
    float size;
    // The two outer branches clamp the size to its limits. With the default limits a 3:2 screen
    // has a rate of 1.5, which is about 0.375 of the way from rateMin to rateMax, so the size is
    // about 9 - 0.375 * 4 = 7.5.
    if (rate >= rateMax)
        size = sizeMin;
    else if (rate < rateMin)
        size = sizeMax;
    else
        size = sizeMax - (rate - rateMin) / (rateMax - rateMin) * (sizeMax - sizeMin);
    // Kept even without a camera, so that CameraSize() still answers with the computed zoom.
    cameraSize = size;
    if (engine::Camera* cam = curCamera.Get()) cam->orthographicSize = size;
}

engine::Vector3 GameCamera::ScreenPoint(float x, float y) const {
    engine::Camera* cam = curCamera.Get();
    return cam ? cam->ScreenToWorldPoint({x, y, 10}) : engine::Vector3{};
}

void GameCamera::SetLeftRightPos() {
    leftCenterPos = ScreenPoint(0, height * 0.5f);
    rightCenterPos = ScreenPoint(width, height * 0.5f);
    // Screen y grows upward: `height` is the top edge and 0 the bottom one.
    topCenterPos = ScreenPoint(width * 0.5f, height);
    bottomCenterPos = ScreenPoint(width * 0.5f, 0);
}

float GameCamera::BorderLeftX() {
    leftCenterPos = ScreenPoint(0, height * 0.5f);
    return leftCenterPos.x;
}

float GameCamera::BorderRightX() {
    rightCenterPos = ScreenPoint(width, height * 0.5f);
    return rightCenterPos.x;
}

float GameCamera::BorderTopY() {
    topCenterPos = ScreenPoint(width * 0.5f, height);
    return topCenterPos.y;
}

float GameCamera::BorderBottomY() {
    bottomCenterPos = ScreenPoint(width * 0.5f, 0);
    return bottomCenterPos.y;
}

engine::Vector3 GameCamera::GetLeftCenterPos() {
    leftCenterPos = ScreenPoint(0, height * 0.5f);
    return leftCenterPos;
}

void GameCamera::Reflect(engine::TypeBuilder<GameCamera>& t) {
    Singleton<GameCamera>::Reflect(t);
    t.Field("lightCamera", &GameCamera::lightCamera);
    t.Field("curCamera", &GameCamera::curCamera);
    t.Field("width", &GameCamera::width);
    t.Field("height", &GameCamera::height);
    t.Field("rate", &GameCamera::rate);
    t.Field("sizeMin", &GameCamera::sizeMin);
    t.Field("sizeMax", &GameCamera::sizeMax);
    t.State("rateMin", &GameCamera::rateMin);
    t.State("rateMax", &GameCamera::rateMax);
    t.Field("leftCenterPos", &GameCamera::leftCenterPos);
    t.Field("rightCenterPos", &GameCamera::rightCenterPos);
    t.Field("topCenterPos", &GameCamera::topCenterPos);
    t.Field("bottomCenterPos", &GameCamera::bottomCenterPos);
    t.State("cameraSize", &GameCamera::cameraSize);
    t.Getter("CameraSize", &GameCamera::CameraSize);
    t.Op("SetCameraSize", &GameCamera::SetCameraSize);
    t.Op("SetLeftRightPos", &GameCamera::SetLeftRightPos);
    t.Op("BorderLeftX", &GameCamera::BorderLeftX);
    t.Op("BorderRightX", &GameCamera::BorderRightX);
    t.Op("BorderTopY", &GameCamera::BorderTopY);
    t.Op("BorderBottomY", &GameCamera::BorderBottomY);
    t.Op("GetLeftCenterPos", &GameCamera::GetLeftCenterPos);
}
