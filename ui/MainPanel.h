#pragma once
// The title screen: play and information buttons and the game's title. When first started
// it shows the title and starts the menu music (BGM1). Its corner also opens the cross-
// promotion panel ("more games") and the rate-us panel.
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
    engine::Ref<engine::Button> moreGamesBtn; // may be absent
    engine::Ref<engine::Button> rateUsBtn;    // may be absent

    void Init() override;
    /// Play enters the game; information opens the game manager's information panel; more
    /// games and rate open their on-demand panels.
    void BtnEvent() override;
    using BasePanelUI::Show;
    /// Shows the title in the language in force, then the panel.
    void Show() override;
    void UpdateGameTitle();
    /// The cross-promotion panel at a random page.
    void OpenMoreGames();
    void OpenRateUs();

    static void Reflect(engine::TypeBuilder<MainPanel>& t);
};
