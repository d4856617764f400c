#include "shell/InfoPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

void InfoPanel::Reflect(engine::TypeBuilder<InfoPanel>& t) {
    Behaviour::Reflect(t);
    t.Field("uiRoot", &InfoPanel::uiRoot);
    t.Field("yinsiBtn", &InfoPanel::yinsiBtn);
    t.Field("yongHuBtn", &InfoPanel::yongHuBtn);
    t.Field("closeBtn", &InfoPanel::closeBtn);
}
