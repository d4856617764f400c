/*
 * Shows a timed tip by restarting the slide, writing the text, fitting the pill to it and
 * scheduling the hide. Since one instance is reused, each call first undoes what the previous tip
 * left behind: the slide's progress, the grown height and the pending hide.
 */
#include "ui/MessageTipUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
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
    if (engine::Text* label = content.Get()) {
        label->text = tip;
        // English runs longer than Chinese: the pill grows rather than cutting the text off.
        auto* pill = dynamic_cast<engine::RectTransform*>(label->transform()->parent());
        auto* inner = dynamic_cast<engine::RectTransform*>(label->transform());
        if (pill && inner) {
            // The height is recorded on the first tip only, with -1 meaning not yet recorded.
            // Restoring it before measuring keeps growth from adding up over successive tips.
            if (m_baseHeight < 0) m_baseHeight = pill->sizeDelta.y;
            pill->sizeDelta.y = m_baseHeight;
            constexpr float kLinePadding = 24; // around a grown text, as the pill's ends give one line
            // With a preferred height of 60 in a label 40 high, need is 20, then 44 with padding,
            // so a pill of 80 becomes 124. A text that fits gives zero or less and leaves 80.
            float need = label->preferredHeight() - inner->rect().height;
            if (need > 0) need += kLinePadding;
            if (need > 0) pill->sizeDelta.y = m_baseHeight + need;
        }
    }
    // Without this, the hide scheduled by an earlier tip would cut the new one short.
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
