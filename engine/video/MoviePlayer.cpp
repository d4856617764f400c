/*
 * Plays a movie in a blocking loop: decode a frame, wait for its time if the host is real-time,
 * draw it, pump window events, then look for a skip. The setters edit one shared host record, and
 * a running movie works from a copy of it taken at its start. Drawing goes to the host's presenter
 * or, failing that, to the engine's current screen. The outcome comes back as a MovieResult rather
 * than as an exception or callback.
 */
#include "engine/video/MoviePlayer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/FullScreenPresenter.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

namespace {
MovieHost g_host;
// Raised once the file has opened and lowered before the return, so a movie that fails to open
// never sets it.
bool g_playing = false;

// Reads what the event pump has just put into the engine's input, so it has to run after the pump.
// Without a current engine there is no input and nothing skips.
bool SkipRequested(MovieControlMode controls) {
    if (!Engine::HasCurrent()) return false;
    InputState& in = Engine::Current().input();
    bool skip = false;
    // Hidden does not return early: the presses still have to be dropped by BeginFrame below.
    if (controls == MovieControlMode::Hidden) {
        skip = false;
    } else if (controls == MovieControlMode::CancelOnInput) {
        // A touch counts only in its Began phase, so a finger that merely rests or moves does not
        // skip.
        skip = in.down.any() ||
               std::any_of(in.mouseDown.begin(), in.mouseDown.end(), [](bool b) { return b; }) ||
               std::any_of(in.touches.begin(), in.touches.end(),
                           [](const Touch& t) { return t.phase == TouchPhase::Began; });
    } else {
        skip = in.down.test(size_t(KeyCode::Escape));
    }
    // Presses during the movie belong to it: they must not also reach the game.
    in.BeginFrame();
    return skip;
}

void PresentFrame(const MovieHost& host, VideoDecoder& decoder, Color background, MovieScalingMode scaling) {
    // The host's presenter gets the scaling mode and fits the picture itself, while the engine's
    // screen gets a finished rectangle. Conversion waits until a receiver is known, which spares
    // its cost when there is none.
    if (host.present) {
        decoder.Convert();
        host.present(decoder.pixels(), decoder.width(), decoder.height(), background, scaling);
        return;
    }
    FullScreenPresenter* screen = FullScreenPresenter::Current();
    if (!screen) return;
    decoder.Convert();
    const Rect dest = MovieDestination(decoder.width(), decoder.height(), screen->screenWidth(),
                                       screen->screenHeight(), scaling);
    screen->PresentImage(decoder.pixels(), decoder.width(), decoder.height(), background, dest);
}
} // namespace

void MoviePlayer::SetPresenter(MoviePresenter present) {
    g_host.present = std::move(present);
}
void MoviePlayer::SetEventPump(std::function<bool()> pumpEvents) {
    g_host.pumpEvents = std::move(pumpEvents);
}
void MoviePlayer::SetRealTime(bool realTime) {
    g_host.realTime = realTime;
}
void MoviePlayer::SetHost(MovieHost host) {
    g_host = std::move(host);
}
const MovieHost& MoviePlayer::host() {
    return g_host;
}
bool MoviePlayer::isPlaying() {
    return g_playing;
}

MovieResult MoviePlayer::PlayFullScreen(const std::string& path, Color background, MovieControlMode controls,
                                        MovieScalingMode scaling) {
    MovieResult result;
    VideoDecoder decoder;
    std::string error;
    auto file = VideoClip::ResolvePath(path);
    if (!file) error = "no such file";
    // Dropping the path sends a failed open through the same log line and return as a missing
    // file, with the result still at its default of Failed and 0 frames.
    if (file && !decoder.Open(*file, error)) file.reset();
    if (!file) {
        Log::EngineF(LogLevel::Error, "video", "cannot play the movie \"{}\": {}", path, error);
        return result;
    }
    g_playing = true;
    const MovieHost host = g_host; // a presenter may replace the host while it runs
    // A frame carries only its start time, so this is the length assumed for it: 0.04 s at 25 fps,
    // 1/30 s when the rate is unknown.
    const double step = decoder.info().frameRate > 0 ? 1 / decoder.info().frameRate : 1.0 / 30;
    const auto start = std::chrono::steady_clock::now();
    result.end = MovieEnd::Finished;
    while (decoder.Next()) {
        ++result.frames;
        // At 25 fps the third frame starts at 0.08, so 0.12 s are covered.
        result.seconds = decoder.framePts() + step;
        // The wait is until a time counted from the start, not for an interval, so decoding time
        // does not add up. A late frame returns from it at once and is still drawn.
        if (host.realTime)
            std::this_thread::sleep_until(start +
                                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(decoder.framePts())));
        PresentFrame(host, decoder, background, scaling);
        if (host.pumpEvents && !host.pumpEvents()) {
            result.end = MovieEnd::Quit;
            if (Engine::HasCurrent()) Engine::Current().application().quitRequested = true;
            break;
        }
        if (SkipRequested(controls)) {
            result.end = MovieEnd::Skipped;
            break;
        }
    }
    // The loop body never ran, so the end still says Finished and has to be corrected.
    if (result.frames == 0) {
        result.end = MovieEnd::Failed;
        Log::EngineF(LogLevel::Error, "video", "cannot play the movie \"{}\": {}", path,
                     decoder.lastError().empty() ? "no frame can be decoded" : decoder.lastError());
    }
    g_playing = false;
    return result;
}

// A 1920x1080 frame on a 1024x768 screen has sx 0.533 and sy 0.711. AspectFit takes the smaller
// and gives 1024x576 at (0, 96); AspectFill takes the larger and gives about 1365x768 at x -171.
Rect MovieDestination(int frameW, int frameH, int screenW, int screenH, MovieScalingMode scaling) {
    const float fw = float(frameW), fh = float(frameH), sw = float(screenW), sh = float(screenH);
    float w = fw, h = fh;
    // A frame with a zero side keeps its size in every mode, which avoids dividing by zero.
    if (fw > 0 && fh > 0) {
        switch (scaling) {
        case MovieScalingMode::None:
            break;
        case MovieScalingMode::AspectFit:
        case MovieScalingMode::AspectFill: {
            const float sx = sw / fw, sy = sh / fh;
            const float s = scaling == MovieScalingMode::AspectFit ? std::min(sx, sy) : std::max(sx, sy);
            w = fw * s;
            h = fh * s;
            break;
        }
        case MovieScalingMode::Fill:
            w = sw;
            h = sh;
            break;
        }
    }
    return {(sw - w) / 2, (sh - h) / 2, w, h};
}

} // namespace engine
