#pragma once
// A short flourish when the player's progress steps up: a burst of sparkles and a scale punch
// when the cave enters a deeper layer than the one it showed, or when the knight's weapon is
// changed for a better one (weapons rise in power with their id). Only a picture: nothing of
// the game's state is touched.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {
class GameObject;
class Transform;
class TweenScale;
} // namespace engine
class MineCave;

enum class FlourishWatch {
    CaveLayer = 0, // mineCave's current layer
    Weapon = 1,    // the equipped weapon's id
};

SD_REFLECT_ENUM(FlourishWatch, CaveLayer, Weapon)

class ProgressFlourish : public engine::Behaviour {
public:
    FlourishWatch watch = FlourishWatch::CaveLayer;
    engine::Ref<MineCave> mineCave;
    engine::Ref<engine::TweenScale> punch;         // played from its start on each flourish
    engine::Ref<engine::GameObject> sparklePrefab; // cloned under sparkleRoot; removes itself
    engine::Ref<engine::Transform> sparkleRoot;
    /// While this is shown (a window over the player, such as the shop), the flourish waits
    /// and plays once it is hidden, where it can be seen.
    engine::Ref<engine::GameObject> holdWhileShown;
    int flourishCount = 0; // flourishes played so far

    /// Plays the flourish now.
    void Play();

    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<ProgressFlourish>& t);

private:
    int Watched() const;

    int m_last = 0; // the watched value of the previous frame; 0 before the first
};
