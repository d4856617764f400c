#pragma once
namespace engine {

/// Animator, AnimatorController and AnimationClip; the program and tests call it once.
void RegisterAnimTypes();

} // namespace engine
