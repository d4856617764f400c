#pragma once
// The full-screen movie: PlayFullScreen blocks, running its own loop until the movie ends
// or is skipped, while the engine does not step. Frames go to the host's presenter when one
// is set, otherwise to the render system (FullScreenPresenter::Current); without either they
// are only decoded, as fast as the decoder goes. An audio track is not played.
//
// Controls (desktop stand-ins for the phone's movie controls):
//   Full, Minimal   Escape skips (the "Done" control).
//   CancelOnInput   any key, mouse button or touch skips.
//   Hidden          nothing skips.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/ReflectionFwd.h"

namespace engine {

enum class MovieControlMode { Full, Minimal, CancelOnInput, Hidden };
enum class MovieScalingMode { None, AspectFit, AspectFill, Fill };

enum class MovieEnd { Finished, Skipped, Failed, Quit };

struct MovieResult {
    MovieEnd end = MovieEnd::Failed;
    int frames = 0;     // frames decoded
    double seconds = 0; // movie time covered
};

/// Draws one movie frame over the whole screen: RGBA pixels (rows top to bottom) of
/// `width` x `height`, the colour around the picture, and how to fit it (see
/// MovieDestination). Called once per frame, at the frame's time when the host is real-time.
using MoviePresenter = std::function<void(const uint8_t* rgba, int width, int height, Color background,
                                          MovieScalingMode scaling)>;

struct MovieHost {
    MoviePresenter present;
    /// Feeds window events into the current engine's input; false when the window closes
    /// (the movie stops and the application is asked to quit).
    std::function<bool()> pumpEvents;
    /// Paces frames by their timestamps (a window); otherwise as fast as decoding goes.
    bool realTime = false;
};

class MoviePlayer {
public:
    /// Plays the movie at `path` (as VideoClip::ResolvePath takes it) and returns when it
    /// has ended, was skipped, or at once when it cannot be played (logged with the path).
    static MovieResult PlayFullScreen(const std::string& path, Color background, MovieControlMode controls,
                                      MovieScalingMode scaling);

    /// A presenter set here takes the frames in the render system's place; the program sets
    /// the event pump and pacing. Each setter changes only its part; SetHost replaces all three.
    static void SetPresenter(MoviePresenter present);
    static void SetEventPump(std::function<bool()> pumpEvents);
    static void SetRealTime(bool realTime);
    static void SetHost(MovieHost host);
    static const MovieHost& host();
    /// True while PlayFullScreen runs.
    static bool isPlaying();
};

/// Where a frame of `frameW` x `frameH` lands on a `screenW` x `screenH` screen, centred,
/// in screen pixels: None keeps its size, AspectFit fits inside, AspectFill covers the
/// screen (the parts outside are cut off), Fill stretches to the screen.
Rect MovieDestination(int frameW, int frameH, int screenW, int screenH, MovieScalingMode scaling);

} // namespace engine

SD_REFLECT_ENUM(engine::MovieControlMode, Full, Minimal, CancelOnInput, Hidden)
SD_REFLECT_ENUM(engine::MovieScalingMode, None, AspectFit, AspectFill, Fill)
