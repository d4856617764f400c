/*
 * Draws one mission entry from the mission table and the player's progress. Init finds the row for
 * the entry's type, picks a suffix and an icon tint by whether the mission is finished, then
 * writes whichever of the icon and texts are present.
 */
#include "ui/MissionPanelItem.h"

#include <fmt/core.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "shell/Localization.h"
#include "ui/MissionPanel.h"

void MissionPanelItem::Init() {
    GameManager* gm = GameManager::Instance();
    const MissionData* row = gm->GetMissionDataByType(mt);
    if (!row) {
        engine::Log::Error(fmt::format("mission entry {}: the mission table has no {} mission", name(),
                                       engine::EnumName(mt)));
        return;
    }
    // A copy is kept, so the entry does not hold on to a pointer into the table.
    md = *row;

    std::string suffix;
    engine::Color tint = engine::Color::White();
    if (gm->IsMissionFinish(md.missionType)) {
        suffix = " (" + Localization::Instance()->GetStringOr("missionDone", "已完成") + ")";
    } else {
        MissionPanel* panel = gm->missionPanel.Get();
        // Falls back to the panel above this entry when the game manager has none set. If neither
        // is found, the icon stays white even though the mission is unfinished.
        if (!panel) panel = gameObject()->GetComponentInParent<MissionPanel>();
        if (panel) tint = panel->noGetColor;
        suffix = fmt::format(" ({}/{})", gm->GetMissionCurCount(md.missionType), md.needCount);
    }
    if (engine::Image* image = icon.Get()) image->color = tint;

    Localization* loc = Localization::Instance();
    // The target count is passed as the description's only argument: a needCount of 5 puts "5" in
    // its placeholder.
    if (engine::Text* desc = descText.Get())
        desc->text = loc->GetFormatString(md.missionDesc, {std::to_string(md.needCount)});
    if (engine::Text* label = nameText.Get()) label->text = loc->GetString(md.missionName) + suffix;
}

void MissionPanelItem::Reflect(engine::TypeBuilder<MissionPanelItem>& t) {
    Behaviour::Reflect(t);
    t.State("md", &MissionPanelItem::md);
    t.Field("nameText", &MissionPanelItem::nameText);
    t.Field("descText", &MissionPanelItem::descText);
    t.Field("icon", &MissionPanelItem::icon);
    t.Field("mt", &MissionPanelItem::mt);
    t.Op("Init", &MissionPanelItem::Init);
}
