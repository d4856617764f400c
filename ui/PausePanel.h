#pragma once
// The pause screen: home, one switch for sound and music, rate and continue. Pausing does not
// stop game time: showing the screen switches the music to BGM1, continue back to BGM2. The
// screen is closed by its close button (which may be the continue button itself).
#include "engine/core/Component.h"
#include "ui/BasePanelUI.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

class PausePanel : public BasePanelUI {
public:
    engine::Ref<engine::Button> homeBtn;
    engine::Ref<engine::Button> soundBtn;
    engine::Ref<engine::Image> soundON;  // shown while sound is on
    engine::Ref<engine::Image> soundOff; // shown while sound is off
    engine::Ref<engine::Button> rateBtn;
    engine::Ref<engine::Button> continueBtn;
    engine::Ref<engine::Text> pauseTitle;

    void BtnEvent() override;
    using BasePanelUI::Show;
    /// Shows the screen, plays BGM1 and refreshes the title and the sound switch.
    void Show() override;
    /// Draws `soundON` exactly while sound is on and `soundOff` exactly while it is off.
    void UpdateSoundImage();

    static void Reflect(engine::TypeBuilder<PausePanel>& t);

private:
    void OnHomeBtnClick();
    void OnSoundBtnClick();
    void OnRateBtnClick();
    void OnContinueBtnClick();
};
