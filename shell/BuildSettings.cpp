/*
 * Registers the build values by name and leaves reading and overriding them to SettingsLayers,
 * instantiated for this type. Get returns a value of its own, so a caller that keeps it does not
 * see an override set later and has to call Get again.
 */
#include "shell/BuildSettings.h"

#include <utility>

#include "foundation/SettingsLayers.h"

void BuildSettings::Reflect(engine::TypeBuilder<BuildSettings>& t) {
    t.Field("isDebug", &BuildSettings::isDebug);
    t.Field("showVersion", &BuildSettings::showVersion);
    t.Field("identifier", &BuildSettings::identifier);
    t.Field("curVersion", &BuildSettings::curVersion);
    t.Field("gameType", &BuildSettings::gameType);
    t.Field("channelType", &BuildSettings::channelType);
    t.Field("boot", &BuildSettings::boot);
    t.Field("ageTipUrl", &BuildSettings::ageTipUrl);
}

BuildSettings BuildSettings::Get() {
    return SettingsLayers<BuildSettings>::Read();
}

bool BuildSettings::SetOverride(std::string_view field, std::string value) {
    return SettingsLayers<BuildSettings>::SetOverride(field, std::move(value));
}

void BuildSettings::ClearOverrides() {
    SettingsLayers<BuildSettings>::ClearOverrides();
}
