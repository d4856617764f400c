#pragma once
// A floating text (the "+value" over collected ore): shows its text, rises 2 units over 1 s,
// shrinks to nothing over 0.3 s and destroys its object. Sits on the template `hudPrefab`
// of the game manager, which clones one per text.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class TextMesh;
}

class HudText : public engine::Behaviour {
public:
    engine::Ref<engine::TextMesh> tmp; // world-space text on the same object

    /// Needs the tween facility (TweenSystem) in the engine; without it the text stays put.
    void ShowHud(const std::string& str);

    static void Reflect(engine::TypeBuilder<HudText>& t);
};
