#pragma once
// A short-lived tip: a text that slides in (the position tween's start and end come from the
// template) and hides itself after the given time. Opened with UIManager::GetPanel
// <MessageTipUI>("MessageTipUI") and ShowTip; the one instance serves every tip.
#include <string>

#include "engine/core/Component.h"
#include "ui/BasePanelUI.h"

namespace engine {
class Image;
class Text;
class TweenPosition;
} // namespace engine

class MessageTipUI : public BasePanelUI {
public:
    engine::Ref<engine::Image> bgImage; // not touched by code
    engine::Ref<engine::Text> content;
    engine::Ref<engine::TweenPosition> tweenPos;

    /// Shows `tip`, restarting the slide over `_hideTime` seconds, and hides it `_hideTime`
    /// seconds from now (a tip shown again postpones the hide to the full new time). A text
    /// longer than one line grows the pill around the text's parent by whole lines.
    void ShowTip(const std::string& tip, float _hideTime);

    static void Reflect(engine::TypeBuilder<MessageTipUI>& t);

private:
    float m_baseHeight = -1; // the pill's height as the template made it
};
