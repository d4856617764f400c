/*
 * Fills the promotion panel from the panel manager's page list and steps through it. ShowAds and
 * the arrows all go through UpdateBackground, which loads the picture, places the controls around
 * it, records curIndex and then sets the heading and the button's text. FreePlayBtnClick reads
 * curIndex back to decide what to open. The list is copied into data, so a later change to the
 * manager's list shows here only after another TakePages.
 */
#include "shell/AdsPanel.h"

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Util.h"
#include "shell/Localization.h"
#include "shell/Main.h"
#include "shell/SoundManager.h"
#include "shell/SoundType.h"
#include "ui/BackgroundFitter.h"
#include "ui/UIManager.h"

namespace {

/// The text of `key` in the language in force; the Chinese text when the table lacks it.
std::string Text(const std::string& key, const char* chinese) {
    std::string s = Localization::Instance()->GetString(key);
    return s.empty() ? chinese : s;
}

} // namespace

bool AdsPanel::TakePages() {
    data = UIManager::Instance()->adsDataArray;
    return !data.empty();
}

void AdsPanel::BtnEvent() {
    TakePages();
    BasePanelUI::BtnEvent();
    // One wrapper serves the three buttons, so each click plays the same sound before its handler
    // runs. The handler is captured by value because wire's own argument is gone by the time of a
    // click.
    auto wire = [this](engine::Button* btn, void (AdsPanel::*handler)()) {
        engine::BindClick(btn, this, [handler](AdsPanel& panel) {
            SoundManager::PlaySound(SoundType::BtnClick1);
            (panel.*handler)();
        });
    };
    wire(leftButton.Get(), &AdsPanel::MovePrevious);
    wire(rightButton.Get(), &AdsPanel::MoveNext);
    wire(freePlayButton.Get(), &AdsPanel::FreePlayBtnClick);
}

void AdsPanel::ShowAds() {
    // TakePages runs here only while data is empty; pages already held are kept as they are.
    if (data.empty() && !TakePages()) {
        engine::Log::Error("AdsPanel: there are no promotion pages to show");
        return;
    }
    Show();
    UpdateBackground(engine::Random::Range(0, int(data.size())));
}

void AdsPanel::UpdateBackground(int index) {
    if (index < 0 || index >= int(data.size())) return;
    const AdsPanelData& page = data[size_t(index)];
    auto sprite = engine::Resources::Load<engine::Sprite>(page.imagePath);
    if (!sprite) engine::Log::Error("AdsPanel: no promotion image \"" + page.imagePath + "\"");
    if (BackgroundFitter* fitter = background.Get()) {
        // The picture goes on the image at once: a fitter that has not started yet fits
        // whatever its image shows when it does.
        if (auto* image = fitter->gameObject()->GetComponent<engine::Image>()) {
            image->sprite = sprite;
            // Without a sprite the image is switched off, so the previous page's picture does not
            // stay behind the new heading.
            image->SetEnabled(sprite != nullptr);
        }
        if (sprite) fitter->SetImageSize(sprite);
    }
    // A missing picture gives no proportions to place by, so the controls stay where the last page
    // left them.
    if (sprite) FrameControls(*sprite);
    // Set even when the picture failed to load: the arrows can then move past that page, and the
    // button acts on the page whose heading is shown.
    curIndex = index;
    UpdateTitle(page);
    UpdateFreeButton(index);
}

// A QQ page takes the invitation text, another page the name Main has for its gameType. A type
// that Main does not find leaves the title empty, which hides the plaque.
void AdsPanel::UpdateTitle(const AdsPanelData& page) {
    engine::Text* label = titleText.Get();
    if (!label) return;
    std::string title;
    if (page.tipType == ETipType::QUN)
        title = Text("joinQQ", "加入QQ群");
    else if (const VomoGameData* game = Main::Instance()->GetVomoGameData(page.gameType))
        title = game->name;
    label->text = title;
    if (engine::Transform* plaque = label->transform()->parent())
        plaque->gameObject()->SetActive(!title.empty());
}

// On a 1080 x 1920 canvas a 1920 x 1080 picture gets h = 1080 * 1080 / 1920 = 607.5, so both
// controls move to 303.75 + 16 = 319.75 from the centre. On a 1920 x 1080 canvas c > d holds and
// they go back to the template's places.
void AdsPanel::FrameControls(const engine::Sprite& picture) {
    engine::RectTransform* canvas = UIManager::Instance()->GetRectTransform();
    auto* plaque =
        titleText.Get() ? dynamic_cast<engine::RectTransform*>(titleText->transform()->parent()) : nullptr;
    auto* button =
        freePlayButton.Get() ? dynamic_cast<engine::RectTransform*>(freePlayButton->transform()) : nullptr;
    // The picture's width is a divisor below, so zero must not get past this line.
    if (!canvas || picture.rect.width <= 0) return;
    auto keep = [](engine::RectTransform* r) {
        return r ? Placement{r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition} : Placement{};
    };
    auto put = [](engine::RectTransform* r, const Placement& p) {
        if (!r) return;
        r->anchorMin = p.anchorMin;
        r->anchorMax = p.anchorMax;
        r->pivot = p.pivot;
        r->anchoredPosition = p.anchoredPosition;
    };
    // The template's places are read once, before the first move. Read later, they would be the
    // positions this method itself has set.
    if (!m_homesKept) {
        m_titleHome = keep(plaque);
        m_buttonHome = keep(button);
        m_homesKept = true;
    }
    const float c = canvas->rect().width, d = canvas->rect().height;
    // The fitter fills the width on a canvas that is not wider than high.
    const float h = c * picture.rect.height / picture.rect.width;
    if (c > d || h >= d) {
        put(plaque, m_titleHome);
        put(button, m_buttonHome);
        return;
    }
    constexpr float kGap = 16;
    const engine::Vector2 centre{0.5f, 0.5f};
    // The pivots put the offset on the edge that faces the picture, the plaque's bottom and the
    // button's top, so the gap is the same whatever the controls' heights.
    put(plaque, {centre, centre, {0.5f, 0.f}, {0, h / 2 + kGap}});
    put(button, {centre, centre, {0.5f, 1.f}, {0, -(h / 2 + kGap)}});
}

void AdsPanel::UpdateFreeButton(int index) {
    if (index < 0 || index >= int(data.size())) return;
    if (engine::Text* label = freeButtonText.Get())
        label->text = data[size_t(index)].tipType == ETipType::QUN ? Text("ads_joinGroup", "加群")
                                                                   : Text("ads_freePlay", "免费玩");
}

void AdsPanel::MoveNext() {
    if (data.empty()) return;
    UpdateBackground(curIndex + 1 >= int(data.size()) ? 0 : curIndex + 1);
}

// With three pages, index 0 steps back to 2; MoveNext does the reverse from 2 to 0.
void AdsPanel::MovePrevious() {
    if (data.empty()) return;
    UpdateBackground(curIndex <= 0 ? int(data.size()) - 1 : curIndex - 1);
}

void AdsPanel::FreePlayBtnClick() {
    // curIndex starts at 0, so this check also covers an empty list. The panel closes in either
    // case.
    if (curIndex >= 0 && curIndex < int(data.size())) {
        const AdsPanelData& page = data[size_t(curIndex)];
        switch (page.tipType) {
        case ETipType::OPEN_URL:
        case ETipType::QUN:
            engine::Application::OpenURL(page.url);
            break;
        case ETipType::APP_STORE:
            Util::OpenOnMarket(page.appID);
            break;
        }
    }
    OnClose();
}

void AdsPanel::Reflect(engine::TypeBuilder<AdsPanel>& t) {
    BasePanelUI::Reflect(t);
    t.Field("leftButton", &AdsPanel::leftButton);
    t.Field("rightButton", &AdsPanel::rightButton);
    t.Field("freePlayButton", &AdsPanel::freePlayButton);
    t.Field("freeButtonText", &AdsPanel::freeButtonText);
    t.Field("background", &AdsPanel::background);
    t.State("data", &AdsPanel::data);
    t.Field("titleText", &AdsPanel::titleText);
    t.State("curIndex", &AdsPanel::curIndex);
    t.Op("ShowAds", &AdsPanel::ShowAds);
    t.Op("UpdateBackground", &AdsPanel::UpdateBackground);
    t.Op("UpdateFreeButton", &AdsPanel::UpdateFreeButton);
    t.Op("MoveNext", &AdsPanel::MoveNext);
    t.Op("MovePrevious", &AdsPanel::MovePrevious);
    t.Op("FreePlayBtnClick", &AdsPanel::FreePlayBtnClick);
}
