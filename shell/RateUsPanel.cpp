#include "shell/RateUsPanel.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "shell/Localization.h"
#include "shell/Main.h"
#include "shell/PavoAppLink.h"
#include "shell/SoundManager.h"
#include "shell/SoundType.h"

namespace {

/// The text of `key` in the language in force; the Chinese text when the table lacks it.
std::string Text(const std::string& key, const char* chinese) {
    std::string s = Localization::Instance()->GetString(key);
    return s.empty() ? chinese : s;
}

} // namespace

void RateUsPanel::Show() {
    if (engine::Text* t = contentText.Get()) t->text = Text("rateUs_content", "留下你的宝贵意见");
    if (engine::Text* t = rateText.Get()) t->text = Text("rate", "评分");
    BasePanelUI::Show();
}

void RateUsPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    // The rate action belongs to the rate button: run at start-up it would open the store
    // the moment the panel appears.
    engine::BindClick(rateButton.Get(), this, [](RateUsPanel& panel) {
        SoundManager::PlaySound(SoundType::BtnClick1);
        panel.Rate();
    });
}

void RateUsPanel::Rate() {
    Main* main = Main::Instance();
    if (main->channelType == EChannelType::AppleStore || main->channelType == EChannelType::GooglePlay)
        main->OpenCurGameOnMarket(false);
    else
        PavoAppLink::OpenTitle(main->gameType);
    OnClose();
}

void RateUsPanel::Reflect(engine::TypeBuilder<RateUsPanel>& t) {
    BasePanelUI::Reflect(t);
    t.Field("rateButton", &RateUsPanel::rateButton);
    t.Field("contentText", &RateUsPanel::contentText);
    t.Field("rateText", &RateUsPanel::rateText);
    t.Op("Rate", &RateUsPanel::Rate);
}
