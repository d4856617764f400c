#pragma once
// Keeps parts of the play screen out of sight while a window is open over it. The speech
// bubbles and the edge markers follow the world, so with a window in the middle of the screen
// they would stand half behind it and peek out beside its frame; they go while any of
// `windows` (the windows' shown roots) is active and come back when the last one closes.
// The `targets` are holders that nothing else switches (the bubbles and markers inside them
// keep being shown and hidden by their own components).
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class HideUnderWindows : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> windows;
    std::vector<engine::Ref<engine::GameObject>> targets;

    /// Whether one of `windows` is shown now.
    bool AnyWindowOpen() const;

    // After the frame's updates and clicks, so that a window opened in this frame already
    // hides the targets in the picture of this frame.
    void LateUpdate() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<HideUnderWindows>& t);

private:
    void ShowTargets(bool shown);
};
