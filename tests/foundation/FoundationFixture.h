#pragma once
// An engine per test over tests/data/foundation, with the tween system and the foundation's
// types, an empty in-memory settings store and a pinned clock.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTypes.h"
#include "foundation/FoundationTypes.h"
#include "foundation/LinkSettings.h"
#include "foundation/Util.h"

namespace foundationtest {

inline engine::EngineConfig TestConfig() {
    engine::EngineConfig c;
    c.resourceDir = STONEDELVER_TEST_DATA_DIR "/foundation";
    return c;
}

class FoundationTest : public ::testing::Test {
protected:
    FoundationTest()
        : engine(TestConfig()) {
        engine::RegisterTweenTypes();
        RegisterFoundationTypes();
        engine.scenes().CreateScene("test");
        engine::TweenSystem::Install(engine);
        engine::Prefs::DeleteAll();
        engine::Log::SetConsole(false);
        LinkSettings::ClearOverrides();
    }
    ~FoundationTest() override {
        Util::SetClock(nullptr);
        Util::SetPavoChannelQuery(nullptr);
        LinkSettings::ClearOverrides();
        engine::Log::SetConsole(true);
    }

    static void PinToday(int y, int m, int d) {
        Util::SetClock([=] { return DateTime{y, m, d, 12, 0, 0, 0, DateTimeKind::Local}; });
    }
    /// Runs frames at `fps` until game time has advanced by `seconds` (rounded to whole frames).
    void Run(float seconds, int fps = 30) {
        engine.StepFrames(int(std::lround(double(seconds) * fps)), 1.f / float(fps));
    }

    engine::Engine engine;
};

} // namespace foundationtest
