#include "shell/InfoPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "shell/PrivacyLinks.h"
#include "shell/SoundManager.h"
#include "shell/SoundType.h"

namespace {

void PlayClickSound() {
    SoundManager::Instance()->PlayAudio(std::string(engine::EnumName(SoundType::BtnClick1)), false, 1.0f);
}

} // namespace

void InfoPanel::Start() {
    engine::Ref<InfoPanel> self(this);
    auto wire = [self](engine::Button* btn, void (InfoPanel::*handler)()) {
        if (!btn) return;
        btn->onClick.AddListener([self, handler] {
            if (InfoPanel* panel = self.Get()) (panel->*handler)();
        });
    };
    wire(yinsiBtn.Get(), &InfoPanel::OnPrivacyBtnClick);
    wire(yongHuBtn.Get(), &InfoPanel::OnUserAgreementBtnClick);
    wire(closeBtn.Get(), &InfoPanel::OnCloseBtnClick);
}

void InfoPanel::Show() {
    if (engine::GameObject* root = uiRoot.Get()) root->SetActive(true);
}

void InfoPanel::OnPrivacyBtnClick() {
    PlayClickSound();
    // No application object yet to ask for the channel: the default branch.
    PrivacyLinks::OpenPrivacy(EChannelType::None);
}

void InfoPanel::OnUserAgreementBtnClick() {
    PlayClickSound();
    PrivacyLinks::OpenUserAgreement();
}

void InfoPanel::OnCloseBtnClick() {
    PlayClickSound();
    if (engine::GameObject* root = uiRoot.Get()) root->SetActive(false);
}

void InfoPanel::Reflect(engine::TypeBuilder<InfoPanel>& t) {
    Behaviour::Reflect(t);
    t.Field("uiRoot", &InfoPanel::uiRoot);
    t.Field("yinsiBtn", &InfoPanel::yinsiBtn);
    t.Field("yongHuBtn", &InfoPanel::yongHuBtn);
    t.Field("closeBtn", &InfoPanel::closeBtn);
    t.Op("Show", &InfoPanel::Show);
}
