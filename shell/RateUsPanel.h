#pragma once
// The rate-us panel (template "UI/Panel/RateUsPanel", on demand through the panel manager):
// a line asking for the player's opinion and a rate button. On Apple's and Google's channels
// the button opens this game's store page, on the others this game inside the game-box app;
// then the panel closes.
#include <string>

#include "engine/core/Component.h"
#include "ui/BasePanelUI.h"

namespace engine {
class Button;
class Text;
} // namespace engine

class RateUsPanel : public BasePanelUI {
public:
    inline static const std::string kPrefabName = "RateUsPanel";

    engine::Ref<engine::Button> rateButton;
    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::Text> rateText; // the rate button's label

    using BasePanelUI::Show;
    /// Sets the request line ("留下你的宝贵意见") and the button's label in the language in
    /// force, then shows.
    void Show() override;
    /// Close, then the rate button.
    void BtnEvent() override;
    /// What the rate button does (see the top of this file).
    void Rate();

    static void Reflect(engine::TypeBuilder<RateUsPanel>& t);
};
