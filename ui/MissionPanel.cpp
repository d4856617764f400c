/*
 * Refreshes a fixed set of entries and the title just before the panel appears. Each entry fetches
 * its own mission data in Init and takes the unfinished tint from this panel, so the panel handles
 * no mission data itself.
 */
#include "ui/MissionPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "shell/Localization.h"
#include "ui/MissionPanelItem.h"

void MissionPanel::Show() {
    UpdateMissionList();
    if (engine::Text* title = missionTitle.Get())
        title->text = Localization::Instance()->GetString("missionTitle");
    BasePanelUI::Show();
}

// Empty references are skipped, so a gap in the list does not stop the entries after it.
void MissionPanel::UpdateMissionList() {
    for (auto& ref : itemList)
        if (MissionPanelItem* entry = ref.Get()) entry->Init();
}

void MissionPanel::Reflect(engine::TypeBuilder<MissionPanel>& t) {
    BasePanelUI::Reflect(t);
    t.Field("itemList", &MissionPanel::itemList);
    t.Field("noGetColor", &MissionPanel::noGetColor);
    t.Field("missionTitle", &MissionPanel::missionTitle);
    t.Op("UpdateMissionList", &MissionPanel::UpdateMissionList);
}
