#pragma once
// Advances the animators. Added to the engine once, before the RenderSystem so that a
// frame is drawn with the poses of that frame:
//     engine.AddSystem(std::make_unique<engine::AnimationSystem>(engine));
// Its constructor also registers the loaders of ".anim" clips and ".controller" files with
// the engine's resource cache (scenes naming them load after that).
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Animator;
class ResourceCache;

class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine);
    /// The system of the current engine, or nullptr when none was added.
    static AnimationSystem* Current();
    static void RegisterLoaders(ResourceCache& resources);

    /// After Update, before LateUpdate: every active, enabled animator runs the frame's deltaTime.
    void Update() override;

    void Add(Animator* a);
    void Remove(Animator* a);

private:
    std::vector<ObjectId> m_animators;
};

} // namespace engine
