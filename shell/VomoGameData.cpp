/*
 * Lists the fields of a title's record for the engine's reflection, each under its member's own
 * name; a field added to the struct stays unknown to reflection until it gets a line here.
 */
#include "shell/VomoGameData.h"

#include "engine/core/Reflection.h"

void VomoGameData::Reflect(engine::TypeBuilder<VomoGameData>& t) {
    t.Field("gameType", &VomoGameData::gameType);
    t.Field("name", &VomoGameData::name);
    t.Field("introduce", &VomoGameData::introduce);
    t.Field("appleId", &VomoGameData::appleId);
    t.Field("androidUrl", &VomoGameData::androidUrl);
    t.Field("android_TAP_URL", &VomoGameData::android_TAP_URL);
    t.Field("android_Pavo_URL", &VomoGameData::android_Pavo_URL);
    t.Field("android_COOL_URL", &VomoGameData::android_COOL_URL);
    t.Field("iconName", &VomoGameData::iconName);
    t.Field("imagePath", &VomoGameData::imagePath);
}
