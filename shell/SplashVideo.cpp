/*
 * Shows the intro movie and then loads the next scene. Start does both in a row: PlayFullScreen
 * returns only when the movie is over, so LoadScene can simply follow it without a callback.
 */
#include "shell/SplashVideo.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/video/MoviePlayer.h"

void SplashVideo::Start() {
    engine::MoviePlayer::PlayFullScreen(videoUrl, engine::Color::White(),
                                        engine::MovieControlMode::CancelOnInput,
                                        engine::MovieScalingMode::AspectFill);
    engine::Engine::Current().scenes().LoadScene(mainScene);
}

void SplashVideo::Reflect(engine::TypeBuilder<SplashVideo>& t) {
    Behaviour::Reflect(t);
    t.Field("videoUrl", &SplashVideo::videoUrl);
    t.Field("mainScene", &SplashVideo::mainScene);
}
