/*
 * Fills a list entry from a title's record and turns a click on it into opening that title. Init
 * copies the record and sets m_hasData, by which OnClick tells a filled entry from a bare one.
 * Where a click leads depends on Main's channelType and on isPavo, both read at the moment of the
 * click.
 */
#include "shell/VomoGameItem.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/Main.h"
#include "shell/PavoAppLink.h"
#include "ui/UIManager.h"

namespace {

bool DeviceSpeaksChinese() {
    using engine::SystemLanguage;
    const SystemLanguage l = engine::Application::systemLanguage();
    return l == SystemLanguage::Chinese || l == SystemLanguage::ChineseSimplified ||
           l == SystemLanguage::ChineseTraditional;
}

} // namespace

void VomoGameItem::Start() {
    engine::BindClick(btn.Get(), this, &VomoGameItem::OnClick);
}

void VomoGameItem::Init(const VomoGameData& _data) {
    // The entry keeps its own copy, so OnClick can pass a pointer to it without relying on the
    // caller's record.
    data = _data;
    m_hasData = true;
    if (engine::Text* t = name.Get()) t->text = data.name;
    if (engine::Text* t = introduce.Get()) t->text = data.introduce;
    if (engine::Image* image = icon.Get()) {
        image->sprite = UIManager::Instance()->GetGameIcon(data.iconName);
        // Without a sprite an image draws a flat box; leave the place empty instead.
        image->SetEnabled(image->sprite != nullptr);
    }
    if (engine::Text* t = adText.Get()) t->text = DeviceSpeaksChinese() ? "广告" : "AD";
}

void VomoGameItem::OnClick() {
    Main* main = Main::Instance();
    const EChannelType channel = main->channelType;
    const bool storeChannel = channel == EChannelType::AppleStore || channel == EChannelType::GooglePlay;
    if (!storeChannel && isPavo) {
        // OpenTitle gets just the game type, so an unfilled entry stops here; its default record
        // would ask for EGameType::None.
        if (!m_hasData) {
            engine::Log::Error("data is null");
            return;
        }
        PavoAppLink::OpenTitle(data.gameType);
        return;
    }
    // Before Init the pointer is null instead of pointing at a default record, which keeps missing
    // data recognisable.
    main->OpenGameOnMarket(m_hasData ? &data : nullptr, false);
}

void VomoGameItem::Reflect(engine::TypeBuilder<VomoGameItem>& t) {
    Behaviour::Reflect(t);
    t.Field("isPavo", &VomoGameItem::isPavo);
    t.State("gameType", &VomoGameItem::gameType);
    t.State("data", &VomoGameItem::data);
    t.Field("btn", &VomoGameItem::btn);
    t.Field("icon", &VomoGameItem::icon);
    t.Field("name", &VomoGameItem::name);
    t.Field("introduce", &VomoGameItem::introduce);
    t.Field("adText", &VomoGameItem::adText);
    t.Op("OnClick", &VomoGameItem::OnClick);
}
