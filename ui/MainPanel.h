#pragma once
// The title screen: play and information buttons and the game's title. When first started
// it shows the title and starts the menu music (BGM1).
#include "engine/core/Component.h"
#include "ui/BasePanelUI.h"

namespace engine {
class Button;
class Text;
} // namespace engine

class MainPanel : public BasePanelUI {
public:
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Text> gameTitle;
    engine::Ref<engine::Button> infoBtn;

    void Init() override;
    /// Play enters the game; information opens the game manager's information panel.
    void BtnEvent() override;
    using BasePanelUI::Show;
    /// Shows the title in the language in force, then the panel.
    void Show() override;
    void UpdateGameTitle();

    static void Reflect(engine::TypeBuilder<MainPanel>& t);
};
