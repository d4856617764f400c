#pragma once
// A fixed button for one of the maker's titles: when started it looks the title up in Main's
// cross-promotion list, shows its name and icon and opens its store page when pressed. A
// title the list does not hold hides the button. The list is built when Main starts, so a
// button started before Main finds nothing.
#include "engine/core/Component.h"
#include "shell/EGameType.h"
#include "shell/VomoGameData.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

class VomoGameButton : public engine::Behaviour {
public:
    EGameType gameType = EGameType::None;
    engine::Ref<engine::Image> gameIcon;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Button> gameBtn;

private:
    VomoGameData vomoGameData;
    bool m_found = false; // the list held the title

public:
    /// Init(), then OnButtonPress becomes the button's only code listener.
    void Start() override;
    /// Looks the title up; the button's object is active exactly when it was found.
    void Init();
    /// Opens the title's store page for the build's channel (nothing when it was not found).
    void OnButtonPress();

    static void Reflect(engine::TypeBuilder<VomoGameButton>& t);
};
