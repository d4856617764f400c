/*
 * Hands the link fields to SettingsLayers, which does the reading and overriding. Get builds a
 * fresh object on each call, so a copy obtained earlier does not see a later SetOverride.
 */
#include "foundation/LinkSettings.h"

#include <utility>

#include "foundation/SettingsLayers.h"

// The text given here is the key for overrides and environment names: "qqGroupUrl" becomes
// STONEDELVER_QQ_GROUP_URL.
void LinkSettings::Reflect(engine::TypeBuilder<LinkSettings>& t) {
    t.Field("marketHost", &LinkSettings::marketHost);
    t.Field("qqGroupUrl", &LinkSettings::qqGroupUrl);
    t.Field("pavoDeveloperUrl", &LinkSettings::pavoDeveloperUrl);
    t.Field("tapTapDeveloperUrl", &LinkSettings::tapTapDeveloperUrl);
    t.Field("privacyUrl", &LinkSettings::privacyUrl);
    t.Field("userAgreementUrl", &LinkSettings::userAgreementUrl);
    t.Field("privacyUrlGoogle", &LinkSettings::privacyUrlGoogle);
}

LinkSettings LinkSettings::Get() {
    return SettingsLayers<LinkSettings>::Read();
}

bool LinkSettings::SetOverride(std::string_view field, std::string value) {
    return SettingsLayers<LinkSettings>::SetOverride(field, std::move(value));
}

void LinkSettings::ClearOverrides() {
    SettingsLayers<LinkSettings>::ClearOverrides();
}
