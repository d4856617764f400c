#pragma once
// The cross-promotion panel (template "UI/Panel/AdsPanel", on demand through the panel
// manager): full-screen promotion pages with arrows that wrap around, and one button that
// does what the page offers (open an address, a store page, or the QQ group) and closes the
// panel. The pages are the panel manager's adsDataArray.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "shell/AdsPanelData.h"
#include "ui/BasePanelUI.h"

namespace engine {
class Button;
class Sprite;
class Text;
} // namespace engine
class BackgroundFitter;

class AdsPanel : public BasePanelUI {
public:
    engine::Ref<engine::Button> leftButton;
    engine::Ref<engine::Button> rightButton;
    engine::Ref<engine::Button> freePlayButton;
    engine::Ref<engine::Text> freeButtonText;
    engine::Ref<BackgroundFitter> background;
    std::vector<AdsPanelData> data;
    /// The page's heading: the promoted title's name (in the device's language, as the list
    /// has it) or the QQ group's invitation; its parent (the plaque) hides when it is empty.
    engine::Ref<engine::Text> titleText;

private:
    int curIndex = 0;

    /// Where the template puts the heading's plaque and the page's button (screen edges).
    struct Placement {
        engine::Vector2 anchorMin, anchorMax, pivot, anchoredPosition;
    };
    Placement m_titleHome, m_buttonHome;
    bool m_homesKept = false;

public:
    /// Takes the pages, then wires close, the arrows and the page's button.
    void BtnEvent() override;
    /// Shows the panel at a random page. A panel fresh from the panel manager has not started
    /// yet, so it takes the pages here too; without pages it does nothing.
    void ShowAds();
    /// Shows page `index` (its picture fitted to the screen, the button's text); nothing for
    /// an index outside the pages. A missing picture is logged and leaves the page dark.
    void UpdateBackground(int index);
    /// "加群" on a QQ page, "免费玩" on the others (in the language in force).
    void UpdateFreeButton(int index);
    void MoveNext();
    void MovePrevious();
    /// Does what the page shown offers, then closes the panel.
    void FreePlayBtnClick();
    int CurIndex() const { return curIndex; }

    static void Reflect(engine::TypeBuilder<AdsPanel>& t);

private:
    bool TakePages();
    void UpdateTitle(const AdsPanelData& page);
    /// A picture that leaves bands above and below it (a portrait screen) gets the heading
    /// just above it and the button just below; one that covers the screen, the template's
    /// places at the screen's edges.
    void FrameControls(const engine::Sprite& picture);
};
