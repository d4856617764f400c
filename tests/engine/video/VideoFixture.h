#pragma once
// An engine per test with resources from tests/data/video (Video/tiny.webm: 32x18, 10
// frames at 10 frames per second; Video/tiny.mp4: the same in MPEG-4 part 2).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoTypes.h"
#include "tests/support/TempDataDir.h"

namespace videotest {

inline std::filesystem::path DataDir() {
    return std::filesystem::path(STONEDELVER_TEST_DATA_DIR) / "video";
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class VideoTest : public ::testing::Test {
protected:
    VideoTest()
        : engine(engine::EngineConfig{.resourceDir = DataDir()}) {
        engine::Log::SetConsole(false);
        engine::RegisterVideoTypes();
        engine::VideoClip::RegisterLoader(engine.resources());
        engine.scenes().CreateScene("test");
    }
    ~VideoTest() override { engine::Log::SetConsole(true); }

    engine::Engine engine;
};

} // namespace videotest
