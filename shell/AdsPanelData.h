#pragma once
// One page of the promotion panel: what its button does and its full-screen picture.
#include <string>

#include "engine/core/ReflectionFwd.h"
#include "shell/EGameType.h"
#include "shell/ETipType.h"

struct AdsPanelData {
    ETipType tipType = ETipType::OPEN_URL;
    EGameType gameType = EGameType::None; // the title promoted; None for another kind of page
    std::string appID;                    // Android package, for APP_STORE
    std::string url;                      // address, for OPEN_URL and QUN
    std::string imagePath;                // resource path of the picture

    AdsPanelData() = default;
    /// `imageName` is a file under "UI/Art/AdsImage/"; the path keeps that folder in front.
    AdsPanelData(ETipType _tipType, EGameType _gameType, std::string _appID, std::string _url,
                 const std::string& imageName);

    static void Reflect(engine::TypeBuilder<AdsPanelData>& t);
};
