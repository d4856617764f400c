#pragma once
// An engine per test with the tween system installed and the tween types registered.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTypes.h"

namespace tweentest {

class TweenTest : public ::testing::Test {
protected:
    TweenTest() {
        engine::RegisterTweenTypes();
        engine.scenes().CreateScene("test");
        system = &engine::TweenSystem::Install(engine);
        engine::Log::SetConsole(false);
    }
    ~TweenTest() override { engine::Log::SetConsole(true); }

    /// Runs frames at `fps` until game time has advanced by `seconds` (rounded to whole frames).
    void Run(float seconds, int fps = 30) {
        engine.StepFrames(int(std::lround(double(seconds) * fps)), 1.f / float(fps));
    }

    engine::Engine engine;
    engine::TweenSystem* system = nullptr;
};

} // namespace tweentest
