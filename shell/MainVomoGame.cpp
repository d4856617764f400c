// Main's cross-promotion list and the store-link rule.
#include <algorithm>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/Util.h"
#include "shell/Main.h"
#include "shell/VomoGameSettings.h"

namespace {

bool DeviceSpeaksChinese() {
    using engine::SystemLanguage;
    const SystemLanguage l = engine::Application::systemLanguage();
    return l == SystemLanguage::Chinese || l == SystemLanguage::ChineseSimplified ||
           l == SystemLanguage::ChineseTraditional;
}

/// The link of `data` that a build of `channel` opens.
const std::string& LinkFor(const VomoGameData& data, EChannelType channel, bool isPavo) {
    switch (channel) {
    case EChannelType::GooglePlay:
        return data.androidUrl;
    case EChannelType::Pavo:
        return data.android_Pavo_URL;
    case EChannelType::CoolApk:
        return isPavo ? data.android_Pavo_URL : data.android_COOL_URL;
    default:
        return isPavo ? data.android_Pavo_URL : data.android_TAP_URL;
    }
}

} // namespace

VomoGameData Main::CreateVomoGameData(const std::string& nameCN, const std::string& introduceCN,
                                      const std::string& nameEN, const std::string& introduceEN,
                                      const std::string& appleId, const std::string& androidUrl,
                                      const std::string& tapUrl, const std::string& coolApkUrl,
                                      const std::string& pavoUrl, const std::string& iconFileName,
                                      EGameType _gameType) {
    // The device's language, not the game's: the list is made once, before any choice applies.
    const bool chinese = DeviceSpeaksChinese();
    VomoGameData d;
    d.gameType = _gameType;
    d.name = chinese ? nameCN : nameEN;
    d.introduce = chinese ? introduceCN : introduceEN;
    d.appleId = appleId;
    d.androidUrl = androidUrl;
    d.android_TAP_URL = tapUrl;
    d.android_COOL_URL = coolApkUrl;
    d.android_Pavo_URL = pavoUrl;
    d.iconName = iconFileName;
    return d;
}

void Main::InitVomoGameData() {
    // The channel is known from here on; the toolbox's MoreGame asks it through this object.
    engine::Ref<Main> self(this);
    Util::SetPavoChannelQuery([self] {
        const Main* main = self.Get();
        return main && main->channelType == EChannelType::Pavo;
    });

    vomoGameDataList.clear();
    auto settings = VomoGameSettings::Load();
    if (!settings) {
        // The consent dialog still needs this title's name.
        engine::Log::Error("cross-promotion list: no settings \"" +
                           std::string(VomoGameSettings::kResourcePath) + "\"; only this game is listed");
        vomoGameDataList.push_back(CreateVomoGameData("深岩行者", "", "Stonedelver", "", "", "", "", "", "",
                                                      "", EGameType::Stonedelver));
        return;
    }
    for (const VomoGameEntry& e : settings->games) {
        if (e.appleStoreOnly && channelType != EChannelType::AppleStore) continue;
        vomoGameDataList.push_back(CreateVomoGameData(e.nameCN, e.introduceCN, e.nameEN, e.introduceEN,
                                                      e.appleId, e.androidUrl, e.tapUrl, e.coolApkUrl,
                                                      e.pavoUrl, e.iconName, e.gameType));
    }
}

const VomoGameData* Main::GetVomoGameData(EGameType _gameType) const {
    auto it = std::find_if(vomoGameDataList.begin(), vomoGameDataList.end(),
                           [_gameType](const VomoGameData& d) { return d.gameType == _gameType; });
    return it == vomoGameDataList.end() ? nullptr : &*it;
}

const VomoGameData* Main::GetCurVomoGameData() {
    const VomoGameData* found = GetVomoGameData(gameType);
    curGameData = found ? *found : VomoGameData{};
    return found;
}

const VomoGameData* Main::GetRandomVomoGameData() const {
    // Drawing only among the other titles gives each of them the same chance as drawing from
    // the whole list until another title comes up, and ends even when there is none.
    std::vector<const VomoGameData*> others;
    for (const VomoGameData& d : vomoGameDataList)
        if (d.gameType != gameType) others.push_back(&d);
    if (others.empty()) {
        engine::Log::Error("GetRandomVomoGameData: the list holds no other title");
        return nullptr;
    }
    return others[size_t(engine::Random::Range(0, int(others.size())))];
}

void Main::OpenGameOnMarket(const VomoGameData* data, bool isPavo) {
    if (!data) {
        engine::Log::Error("data is null");
        return;
    }
    // Handed over unchanged; the platform's opener refuses an empty address with a log line.
    engine::Application::OpenURL(LinkFor(*data, channelType, isPavo));
}

void Main::OpenCurGameOnMarket(bool isPavo) {
    OpenGameOnMarket(GetCurVomoGameData(), isPavo);
}
