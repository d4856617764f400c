#pragma once
// Registers the tween module's component types (TweenPosition, TweenScale, TweenColor,
// TweenAlpha, CameraFollow) for scene files, clones and the automation driver.
namespace engine {

void RegisterTweenTypes();

} // namespace engine
