#pragma once
// The cross-promotion data as a settings asset (resources/Settings/VomoGames.asset, JSON
// through the reflected fields): every title of the maker with both languages' names and
// introductions and its store links, in the order the list shows them, and the title page of
// the promotion panel. Main builds its list from `games`; the panel manager its first page
// from `promotionPage`.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/ReflectionFwd.h"
#include "shell/EGameType.h"
#include "shell/ETipType.h"

/// One title as the settings file holds it (both languages).
struct VomoGameEntry {
    EGameType gameType = EGameType::None;
    std::string nameCN;
    std::string introduceCN;
    std::string nameEN;
    std::string introduceEN;
    std::string appleId;
    std::string androidUrl;      // Google Play
    std::string tapUrl;          // TapTap
    std::string coolApkUrl;      // CoolApk
    std::string pavoUrl;         // the game-box site
    std::string iconName;        // file under "UI/Art/ICON/"
    bool appleStoreOnly = false; // listed only in the Apple store's build

    static void Reflect(engine::TypeBuilder<VomoGameEntry>& t);
};

/// The promotion panel's page for another title.
struct PromotionPageEntry {
    ETipType tipType = ETipType::OPEN_URL;
    EGameType gameType = EGameType::None;
    std::string appID;
    std::string url;
    std::string imageName; // file under "UI/Art/AdsImage/"

    static void Reflect(engine::TypeBuilder<PromotionPageEntry>& t);
};

class VomoGameSettings : public engine::Asset {
public:
    static constexpr const char* kResourcePath = "Settings/VomoGames";

    std::vector<VomoGameEntry> games;
    PromotionPageEntry promotionPage;

    /// The file through the resource loader; nullptr (the loader logs why) when it is missing
    /// or refused, or when no engine runs.
    static std::shared_ptr<VomoGameSettings> Load();

    static void Reflect(engine::TypeBuilder<VomoGameSettings>& t);
};
