#pragma once
// An engine per test with resources from tests/data/audio and the audio system installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"
#include "tests/support/TempDataDir.h"

namespace audiotest {

inline std::filesystem::path DataDir() {
    return std::filesystem::path(STONEDELVER_TEST_DATA_DIR) / "audio";
}

class AudioTest : public ::testing::Test {
protected:
    explicit AudioTest(engine::AudioBackendKind kind = engine::AudioBackendKind::Silent)
        : engine(engine::EngineConfig{.resourceDir = DataDir()}) {
        engine::Log::SetConsole(false);
        engine::RegisterAudioTypes();
        engine.scenes().CreateScene("test");
        kind_ = kind;
    }
    void SetUp() override { audio = &engine::AudioSystem::Install(engine, kind_); }
    ~AudioTest() override { engine::Log::SetConsole(true); }

    /// A source on a new object with the clip at `path` (null when it does not load).
    engine::AudioSource* Source(const std::string& path, bool loop = false) {
        auto* s = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        s->clip = engine.resources().Load<engine::AudioClip>(path);
        s->loop = loop;
        return s;
    }

    engine::Engine engine;
    engine::AudioSystem* audio = nullptr;

private:
    engine::AudioBackendKind kind_;
};

} // namespace audiotest
