#pragma once
// Boot-scene component: the intro movie over the whole screen (a touch, click or key skips
// it), then mainScene replaces the boot scene. The movie call blocks the frame it runs in.
#include <string>

#include "engine/core/Component.h"

class SplashVideo : public engine::Behaviour {
public:
    std::string videoUrl = "Video/Intro"; // as MoviePlayer::PlayFullScreen takes it
    std::string mainScene = "Game";

    /// Plays the movie over white, cut to fill the screen with its aspect kept, and loads
    /// mainScene when it has ended, was skipped or could not be played (logged).
    void Start() override;

    static void Reflect(engine::TypeBuilder<SplashVideo>& t);
};
