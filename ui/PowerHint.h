#pragma once
// A one-time line on the play screen for the moment the layer number stops: the damage piled
// up in the cave already reaches the next layer, but the equipped weapon's power is below what
// that layer needs. The line says so and stays `showSeconds` (counted only while it is seen),
// or until a stronger weapon raises the power; then "hintPowerSeen" = 1 is stored and it never
// shows again. It waits until the pickup hint (`oreHint`) is done, so the two never show
// together. A stored value other than the integer 1 (damaged, or of another type) counts as
// not seen.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine
class OreHint;

class PowerHint : public engine::Behaviour {
public:
    static constexpr const char* kSeenKey = "hintPowerSeen";

    engine::Ref<engine::GameObject> hintRoot; // shown while the line is up
    engine::Ref<engine::Text> label;
    engine::Ref<OreHint> oreHint; // shown first; none: nothing to wait for
    std::string textKey = "hint_weaponTooWeak";
    float showSeconds = 4;

    bool IsShowing() const { return m_showing; }
    bool IsDone() const { return m_done; }

    /// Whether the cave's damage reaches the next layer while the player's power does not.
    static bool PowerHoldsTheCaveBack();

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<PowerHint>& t);

private:
    bool m_done = false;
    bool m_showing = false;
    float m_shownTime = 0;
    float m_powerAtShow = 0;
    void SetShown(bool shown);
};
