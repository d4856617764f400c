#pragma once
// The button that opens the gift-code screen (on the pause screen). Gift codes are the
// game-box's: without a live PavoManager (any build but the game-box edition) the button
// hides itself.
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class GiftCodeEntry : public engine::Behaviour {
public:
    /// The button's label; it gets "giftCodeBtn" in the language in force.
    engine::Ref<engine::Text> label;

    /// Hides the button outside the game-box edition, otherwise wires its click and labels it.
    void Start() override;
    /// Labels the button in the language in force.
    void OnEnable() override;
    void OpenGiftCodePanel();

    static void Reflect(engine::TypeBuilder<GiftCodeEntry>& t);
};
