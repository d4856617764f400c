/*
 * Names the settings file's fields for the engine's reflection and loads the file as an asset.
 * VomoGameSettings nests the other two types: games is a list of VomoGameEntry, promotionPage a
 * single PromotionPageEntry. Load registers the outer type and then asks the running engine's
 * resource cache for the asset.
 */
#include "shell/VomoGameSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/ResourceCache.h"

// The quoted names are the keys of the JSON file, so renaming one here means renaming it in the
// file too.
void VomoGameEntry::Reflect(engine::TypeBuilder<VomoGameEntry>& t) {
    t.Field("gameType", &VomoGameEntry::gameType);
    t.Field("nameCN", &VomoGameEntry::nameCN);
    t.Field("introduceCN", &VomoGameEntry::introduceCN);
    t.Field("nameEN", &VomoGameEntry::nameEN);
    t.Field("introduceEN", &VomoGameEntry::introduceEN);
    t.Field("appleId", &VomoGameEntry::appleId);
    t.Field("androidUrl", &VomoGameEntry::androidUrl);
    t.Field("tapUrl", &VomoGameEntry::tapUrl);
    t.Field("coolApkUrl", &VomoGameEntry::coolApkUrl);
    t.Field("pavoUrl", &VomoGameEntry::pavoUrl);
    t.Field("iconName", &VomoGameEntry::iconName);
    t.Field("appleStoreOnly", &VomoGameEntry::appleStoreOnly);
}

void PromotionPageEntry::Reflect(engine::TypeBuilder<PromotionPageEntry>& t) {
    t.Field("tipType", &PromotionPageEntry::tipType);
    t.Field("gameType", &PromotionPageEntry::gameType);
    t.Field("appID", &PromotionPageEntry::appID);
    t.Field("url", &PromotionPageEntry::url);
    t.Field("imageName", &PromotionPageEntry::imageName);
}

void VomoGameSettings::Reflect(engine::TypeBuilder<VomoGameSettings>& t) {
    t.Field("games", &VomoGameSettings::games);
    t.Field("promotionPage", &VomoGameSettings::promotionPage);
}

std::shared_ptr<VomoGameSettings> VomoGameSettings::Load() {
    // Checked first because the resource cache used below belongs to the current engine.
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::TypeOf<VomoGameSettings>(); // the loader reads settings assets of registered types only
    return engine::Engine::Current().resources().Load<VomoGameSettings>(kResourcePath);
}
