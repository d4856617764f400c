// The full-screen movie on the render system: its frames take the scene's place in the frame
// picture, fitted between bands, unless a presenter of the player's own takes them.
#include <cstdint>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/video/MoviePlayer.h"
#include "tests/engine/video/VideoFixture.h"

using namespace engine;

namespace {

/// A 100 × 100 screen over a green scene, frames drawn on demand.
class MovieOnScreenTest : public videotest::VideoTest {
protected:
    MovieOnScreenTest() {
        RegisterRenderTypes();
        engine.screen().width = 100;
        engine.screen().height = 100;
        auto* go = GameObject::Create("Camera");
        go->transform()->SetPosition({0, 0, -10});
        go->AddComponent<Camera>()->backgroundColor = {0, 1, 0, 1};
    }
    ~MovieOnScreenTest() override { MoviePlayer::SetHost({}); }

    RenderSystem& render = RenderSystem::Install(engine, {.drawEveryFrame = false});
};

TEST_F(MovieOnScreenTest, TheMovieEndsOnItsLastFrameBetweenBands) {
    const Color band{0.2f, 0.4f, 0.6f, 1};
    auto r = MoviePlayer::PlayFullScreen("Video/tiny.webm", band, MovieControlMode::Hidden,
                                         MovieScalingMode::AspectFit);
    ASSERT_EQ(r.end, MovieEnd::Finished);
    auto f = render.CaptureFrame();
    // 32 × 18 fitted to 100 × 56: rows 22 to 77 show the movie.
    int picture = 0;
    for (int y = 0; y < 100; ++y) {
        bool inBand = y < 22 || y >= 78;
        for (int x = 0; x < 100; x += 3) {
            bool isBand = f->GetPixel(x, y) == band;
            if (inBand) {
                EXPECT_TRUE(isBand) << x << "," << y;
            } else {
                picture += !isBand;
            }
        }
    }
    EXPECT_GT(picture, 56 * 30); // most of the picture differs from the bands
}

TEST_F(MovieOnScreenTest, APresenterOfThePlayersOwnTakesTheFramesInsteadOfTheRenderSystem) {
    int presented = 0;
    MoviePlayer::SetPresenter([&](const uint8_t*, int, int, Color, MovieScalingMode) { ++presented; });
    auto r = MoviePlayer::PlayFullScreen("Video/tiny.webm", Color::White(), MovieControlMode::Hidden,
                                         MovieScalingMode::AspectFit);
    ASSERT_EQ(r.end, MovieEnd::Finished);
    EXPECT_EQ(presented, 10);
    EXPECT_EQ(render.frameChanges(), 0u);
    EXPECT_EQ(render.CaptureFrame()->GetPixel(50, 5), (Color{0, 1, 0, 1})); // the scene, not the movie
}

} // namespace
