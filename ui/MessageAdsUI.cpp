/*
 * Registers just what the base panel registers, as the class adds no fields.
 */
#include "ui/MessageAdsUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

void MessageAdsUI::Reflect(engine::TypeBuilder<MessageAdsUI>& t) {
    BasePanelUI::Reflect(t);
}
