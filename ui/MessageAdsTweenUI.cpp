/*
 * Prepares a slide between two world positions without starting it. Init places the prompt and
 * hands both ends to the tween, and BtnEvent connects the ad button.
 */
#include "ui/MessageAdsTweenUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Graphic.h"

void MessageAdsTweenUI::Init() {
    BasePanelUI::Init();
    // Done outside the tween check, so a prompt without a tween still stands at its start
    // position.
    transform()->SetPosition(fromPos);
    if (engine::TweenPosition* tween = tweenPosition.Get()) {
        // The two ends are world positions, whatever the tween's parent is.
        tween->worldSpace = true;
        // The panel's own fields replace whatever ends were set on the tween itself, so positions
        // have to be edited on the panel.
        tween->from = fromPos;
        tween->to = toPos;
        tween->SetEnabled(false);
    }
}

void MessageAdsTweenUI::BtnEvent() {
    BasePanelUI::BtnEvent();
    engine::BindClick(adsBtn.Get(), this, &MessageAdsTweenUI::OnAdsBtnClick);
}

// No advertisement is behind the prompt yet.
void MessageAdsTweenUI::OnAdsBtnClick() {}

void MessageAdsTweenUI::Reflect(engine::TypeBuilder<MessageAdsTweenUI>& t) {
    BasePanelUI::Reflect(t);
    t.Field("fromPos", &MessageAdsTweenUI::fromPos);
    t.Field("toPos", &MessageAdsTweenUI::toPos);
    t.Field("adsBtn", &MessageAdsTweenUI::adsBtn);
    t.Field("tweenPosition", &MessageAdsTweenUI::tweenPosition);
    t.Op("OnAdsBtnClick", &MessageAdsTweenUI::OnAdsBtnClick);
}
