#pragma once
// A list entry for one of the maker's titles (template "UI/Item/VomoGameItem", cloned by
// UIManager::GetGameItem and filled with Init). A click opens the title's store page for the
// build's channel, or, with isPavo on a channel other than Apple's and Google's, the title
// inside the game-box app.
#include "engine/core/Component.h"
#include "shell/EGameType.h"
#include "shell/VomoGameData.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

class VomoGameItem : public engine::Behaviour {
public:
    bool isPavo = false;

private:
    EGameType gameType = EGameType::None; // kept for scene data; nothing reads it
    VomoGameData data;
    bool m_hasData = false; // Init ran

public:
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> introduce;
    engine::Ref<engine::Text> adText; // the advertisement mark, in the device's language

    /// Wires the click.
    void Start() override;
    /// Shows `_data`'s name, introduction and icon (a missing icon is logged and left empty).
    void Init(const VomoGameData& _data);
    /// What a click does; before Init it only logs "data is null".
    void OnClick();

    static void Reflect(engine::TypeBuilder<VomoGameItem>& t);
};
