// The scene and template builder with every game type registered and the game's resources
// behind it: any file text is built or refused whole with messages naming the file; what is
// built is then cloned and written back out, as the game does with templates and the
// automation driver does with objects.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/ProgramTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/RenderSystem.h"
#include "engine/video/VideoClip.h"

namespace {

engine::Engine* g_engine = nullptr;

void UseBuilt(const std::vector<engine::GameObject*>& roots) {
    std::vector<engine::GameObject*> copies;
    for (engine::GameObject* r : roots)
        copies.push_back(engine::SceneLoader::Clone(*g_engine, *r));
    (void)engine::ToJson(engine::SceneLoader::SaveScene(roots));
    (void)engine::ToJson(engine::SceneLoader::SaveScene(copies));
    for (engine::GameObject* c : copies)
        g_engine->DestroyImmediate(c);
    for (engine::GameObject* r : roots)
        g_engine->DestroyImmediate(r);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsole(false);
    RegisterProgramTypes();
    g_engine = new engine::Engine(engine::EngineConfig{.resourceDir = STONEDELVER_RESOURCE_DIR});
    engine::RenderSystem::RegisterLoaders(g_engine->resources());
    engine::AudioClip::RegisterLoader(g_engine->resources());
    engine::AnimationSystem::RegisterLoaders(g_engine->resources());
    engine::VideoClip::RegisterLoader(g_engine->resources());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = engine::ParseJson(text);
    if (!doc) return 0;
    size_t before = g_engine->objectCount();

    std::vector<engine::GameObject*> roots;
    std::string error;
    if (engine::SceneLoader::BuildScene(*g_engine, *doc, "fuzz.scene", roots, error)) {
        if (!error.empty()) __builtin_trap();
        UseBuilt(roots);
    } else if (error.empty() || !roots.empty()) {
        __builtin_trap(); // a refusal names its problems and keeps nothing
    }

    error.clear();
    if (engine::GameObject* t = engine::SceneLoader::BuildTemplate(*g_engine, *doc, "fuzz.prefab", error))
        UseBuilt({t});
    else if (error.empty())
        __builtin_trap();

    // Templates the files named stay cached; everything else is gone again.
    static size_t s_cachedHigh = 0;
    size_t after = g_engine->objectCount();
    if (after > before) s_cachedHigh += after - before;
    if (s_cachedHigh > 100000) __builtin_trap();
    return 0;
}
