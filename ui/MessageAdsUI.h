#pragma once
// An advertisement prompt with only the base behaviour (its close button hides it). Nothing
// in the game opens it yet.
#include "engine/core/Component.h"
#include "ui/BasePanelUI.h"

class MessageAdsUI : public BasePanelUI {
public:
    static void Reflect(engine::TypeBuilder<MessageAdsUI>& t);
};
