#pragma once
// An engine per test with resources from tests/data/audio and the audio system installed.
#include <gtest/gtest.h>

#include <cstdint>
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

inline std::string Le(uint64_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s.push_back(char((v >> (8 * i)) & 0xff));
    return s;
}

/// A PCM WAV file written by hand; `extra` chunks (e.g. LIST) go between fmt and data.
inline std::string Wav(int rate, int channels, int frames, const std::string& extra = {}) {
    const int block = 2 * channels;
    std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(uint64_t(channels), 2) + Le(uint64_t(rate), 4) +
                      Le(uint64_t(rate * block), 4) + Le(uint64_t(block), 2) + Le(16, 2);
    std::string data = "data" + Le(uint64_t(frames * block), 4) + std::string(size_t(frames * block), '\0');
    std::string body = "WAVE" + fmt + extra + data;
    return "RIFF" + Le(body.size(), 4) + body;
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
