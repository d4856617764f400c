#pragma once
// The addresses the toolbox opens, as settings: resources/Settings/LinkSettings.asset
// (JSON, one field per address), then the environment (STONEDELVER_ + the field name in
// upper snake case, e.g. STONEDELVER_QQ_GROUP_URL), then overrides set by the program (its
// command line). Fields missing from the file keep the defaults below.
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/ReflectionFwd.h"

class LinkSettings : public engine::Asset {
public:
    static constexpr const char* kResourcePath = "Settings/LinkSettings";

    /// Android store host; a details page is marketHost + "details?id=" + package.
    std::string marketHost = "https://play.google.com/store/apps/";
    /// The players' QQ group: the group-join address with the group's key.
    std::string qqGroupUrl = "https://qm.qq.com/cgi-bin/qm/qr?k=stonedelver";
    /// The maker's page on the game-box site (shown on the Pavo channel).
    std::string pavoDeveloperUrl = "https://www.pavogame.com/developer/vomogame";
    /// The maker's developer page on TapTap (every other channel).
    std::string tapTapDeveloperUrl = "https://www.taptap.cn/developer/vomogame";
    std::string privacyUrl = "https://www.vomogame.com/stonedelver/privacy.html";
    std::string userAgreementUrl = "https://www.vomogame.com/stonedelver/agreement.html";
    std::string privacyUrlGoogle = "https://www.vomogame.com/stonedelver/privacy_en.html";

    /// The settings in force: the file (when the engine has one), the environment, overrides.
    static LinkSettings Get();
    /// Overrides one field by name for the rest of the run; false for an unknown name.
    static bool SetOverride(std::string_view field, std::string value);
    static void ClearOverrides();

    static void Reflect(engine::TypeBuilder<LinkSettings>& t);
};
