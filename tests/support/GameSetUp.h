#pragma once
// What the game's test fixtures set up alike: the engine services the game code relies on,
// a Localization and a GameManager made the way a scene makes them, and the clips
// SoundManager is playing. Header only, like everything under tests/support.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ResourceCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameplayTypes.h"
#include "shell/Localization.h"
#include "shell/SoundManager.h"

namespace testsupport {

/// The game's types registered, the silent audio system, the tween facility and the sprite
/// loaders: what a game test's engine needs before its scene.
inline void InstallGameServices(engine::Engine& e) {
    RegisterGameTypes();
    engine::AudioSystem::Install(e, engine::AudioBackendKind::Silent);
    engine::TweenSystem::Install(e);
    engine::RenderSystem::RegisterLoaders(e.resources());
}

/// A Localization with `languages`, created the way a scene creates it (fields first, then
/// activated) and recorded as the instance.
inline Localization* MakeLocalization(std::vector<std::shared_ptr<engine::TextAsset>> languages) {
    engine::GameObject* go = engine::GameObject::Create("Localization");
    go->SetActive(false);
    auto* loc = go->AddComponent<Localization>();
    loc->languages = std::move(languages);
    go->SetActive(true);
    Localization::SetInstance(loc);
    return loc;
}

/// A GameManager created like the scene's: `fill` sets its fields while its object is
/// inactive, then it is recorded as the instance, activated and started by one frame of `e`.
inline GameManager* StartGameManager(engine::Engine& e, const std::function<void(GameManager&)>& fill) {
    engine::GameObject* go = engine::GameObject::Create("GameManager");
    go->SetActive(false);
    GameManager* gm = go->AddComponent<GameManager>();
    if (fill) fill(*gm);
    GameManager::SetInstance(gm);
    go->SetActive(true);
    e.StepFrames(1);
    return gm;
}

/// Names of the clips SoundManager's effect channels are playing, in channel order.
inline std::vector<std::string> PlayingEffects() {
    std::vector<std::string> out;
    for (auto& ref : SoundManager::Instance()->audioChannels)
        if (engine::AudioSource* ch = ref.Get(); ch && ch->isPlaying())
            out.push_back(ch->clip ? ch->clip->name() : "");
    return out;
}

} // namespace testsupport
