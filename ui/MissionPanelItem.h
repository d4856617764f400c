#pragma once
// One entry of the mission list: a mission's name with its progress " (3/5)" or the mark
// " (已完成)", its description with the target filled in, and an icon that is white once the
// mission is finished and tinted with the panel's noGetColor before.
#include "engine/core/Component.h"
#include "gameplay/GameData.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class MissionPanelItem : public engine::Behaviour {
private:
    MissionData md; // looked up at each refresh

public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> descText;
    engine::Ref<engine::Image> icon;
    MissionType mt = MissionType::Weapon;

    /// Redraws the entry from the first mission of type `mt`; without one it logs an error
    /// and keeps what it showed.
    void Init();

    static void Reflect(engine::TypeBuilder<MissionPanelItem>& t);
};
