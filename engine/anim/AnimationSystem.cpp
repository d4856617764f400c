/*
 * Advances animators once per frame and teaches the resource cache to load clips and controllers.
 * Animators are held by id and looked up again just before each use, so one destroyed during the
 * pass is skipped instead of being reached through a stale pointer.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/ResourceCache.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) {
    RegisterLoaders(engine.resources());
}

AnimationSystem* AnimationSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::RegisterLoaders(ResourceCache& resources) {
    // The loaders run after this call returns, so they capture the cache's address; nested assets
    // then load through the same cache.
    ResourceCache* cache = &resources;
    resources.RegisterLoader(
        typeid(AnimationClip), {".anim"},
        [cache](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            return AnimationClip::Load(*cache, file, error);
        });
    resources.RegisterLoader(
        typeid(AnimatorController), {".controller"},
        [cache](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            return AnimatorController::Load(*cache, file, error);
        });
}

void AnimationSystem::Update() {
    const float dt = Engine::Current().time().deltaTime;
    // A snapshot: events may create or destroy animators.
    const std::vector<ObjectId> ids = m_animators;
    // An animator added during the pass is not in the snapshot and first advances on the next
    // frame.
    for (ObjectId id : ids)
        if (auto* a = dynamic_cast<Animator*>(ObjectTable::Find(id)); a && a->isActiveAndEnabled())
            a->Advance(dt);
}

// A second Add of the same animator is ignored; a duplicate id would advance it twice per frame.
void AnimationSystem::Add(Animator* a) {
    if (std::find(m_animators.begin(), m_animators.end(), a->id()) == m_animators.end())
        m_animators.push_back(a->id());
}

void AnimationSystem::Remove(Animator* a) {
    std::erase(m_animators, a->id());
}

} // namespace engine
