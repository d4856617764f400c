#pragma once
// The king's mission list, redrawn from the game data on every opening (not while open).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "ui/BasePanelUI.h"

namespace engine {
class Text;
}
class MissionPanelItem;

class MissionPanel : public BasePanelUI {
public:
    std::vector<engine::Ref<MissionPanelItem>> itemList; // entries in display order
    engine::Color noGetColor;                            // icon tint of an unfinished mission
    engine::Ref<engine::Text> missionTitle;

    using BasePanelUI::Show;
    /// Redraws every entry, labels the title, then shows the panel.
    void Show() override;
    void UpdateMissionList();

    static void Reflect(engine::TypeBuilder<MissionPanel>& t);
};
