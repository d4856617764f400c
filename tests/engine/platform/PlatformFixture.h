#pragma once
// An engine running as Android with its own data folder; the simulated Android side starts
// fresh for every test.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AndroidSim.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/render/RenderTypes.h"
#include "tests/support/TempDataDir.h"

namespace platformtest {

inline engine::EngineConfig AndroidConfig(const std::filesystem::path& dataDir) {
    engine::EngineConfig c;
    c.dataDir = dataDir;
    c.screenWidth = 480;
    c.screenHeight = 270;
    c.platform = engine::RuntimePlatform::Android;
    return c;
}

class PlatformTest : public ::testing::Test {
protected:
    PlatformTest() {
        engine::RegisterRenderTypes();
        engine::RegisterPlatformTypes();
        engine::AndroidSim::Reset();
        engine::Log::SetConsole(false);
        e.scenes().CreateScene("t");
    }
    ~PlatformTest() override { engine::AndroidSim::Reset(); }

    testsupport::TempDataDir dir{"platform"};
    engine::Engine e{AndroidConfig(dir.path)};
    engine::LogCapture log;
};

} // namespace platformtest
