/*
 * Registers the channel's settings by name and hands reading and overriding to SettingsLayers.
 * Get() returns a copy, so callers keep the values they fetched until they ask again. Reading and
 * overriding are given the same predicate, so both work by one rule on which fields may be
 * replaced.
 */
#include "services/PavoSettings.h"

#include <utility>

#include "foundation/SettingsLayers.h"

namespace {

// Tells field types apart by the address of their descriptor. The four per-title tables are maps
// and are refused; the text and timeout fields pass.
bool Overridable(const engine::FieldInfo& f) {
    return f.type != &engine::DescOf<std::map<int, std::string>>();
}

} // namespace

void PavoSettings::Reflect(engine::TypeBuilder<PavoSettings>& t) {
    t.Field("checkUpdateUrl", &PavoSettings::checkUpdateUrl);
    t.Field("activityKeyUrl", &PavoSettings::activityKeyUrl);
    t.Field("updateSignKey", &PavoSettings::updateSignKey);
    t.Field("updateSignChars", &PavoSettings::updateSignChars);
    t.Field("giftSignPrefix", &PavoSettings::giftSignPrefix);
    t.Field("giftSignSeparator", &PavoSettings::giftSignSeparator);
    t.Field("giftSignSuffix", &PavoSettings::giftSignSuffix);
    t.Field("connectTimeoutMs", &PavoSettings::connectTimeoutMs);
    t.Field("checkUpdateTimeoutMs", &PavoSettings::checkUpdateTimeoutMs);
    t.Field("activityKeyTimeoutMs", &PavoSettings::activityKeyTimeoutMs);
    t.Field("pavoGameIds", &PavoSettings::pavoGameIds);
    t.Field("pavoGameUrls", &PavoSettings::pavoGameUrls);
    t.Field("pavoForumUrls", &PavoSettings::pavoForumUrls);
    t.Field("pavoGameSecrets", &PavoSettings::pavoGameSecrets);
}

PavoSettings PavoSettings::Get() {
    return SettingsLayers<PavoSettings>::Read(Overridable);
}

bool PavoSettings::SetOverride(std::string_view field, std::string value) {
    return SettingsLayers<PavoSettings>::SetOverride(field, std::move(value), Overridable);
}

void PavoSettings::ClearOverrides() {
    SettingsLayers<PavoSettings>::ClearOverrides();
}
