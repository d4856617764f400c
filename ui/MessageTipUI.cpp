#include "ui/MessageTipUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void MessageTipUI::ShowTip(const std::string& tip, float _hideTime) {
    if (engine::TweenPosition* tween = tweenPos.Get()) {
        tween->ResetToBeginning();
        tween->duration = _hideTime;
        tween->PlayForward();
    }
    Show();
    if (engine::Text* label = content.Get()) label->text = tip;
    CancelInvoke();
    Invoke("Hide", _hideTime);
}

void MessageTipUI::Reflect(engine::TypeBuilder<MessageTipUI>& t) {
    BasePanelUI::Reflect(t);
    t.Field("bgImage", &MessageTipUI::bgImage);
    t.Field("content", &MessageTipUI::content);
    t.Field("tweenPos", &MessageTipUI::tweenPos);
    t.Op("ShowTip", &MessageTipUI::ShowTip);
}
