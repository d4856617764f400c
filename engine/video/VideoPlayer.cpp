/*
 * Plays a video against its own clock, always trying to keep one decoded frame in hand. The
 * converted pixels are the picture on show, while the decoder already holds the next frame and its
 * time. Update advances the clock and shows held frames as they fall due; when none is left and
 * the last has had its time, ReachEnd loops or stops. Play, Pause and Stop only change this state.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-9; // frame times are sums of floats
}

// Resumes when paused and otherwise starts from the first frame. A failure leaves m_endPending
// set, so listeners hear of the end from the next Update and not from inside this call.
void VideoPlayer::Play() {
    if (m_playing) {
        m_paused = false;
        return;
    }
    m_endPending = false;
    if (!Open()) {
        m_endPending = true;
        return;
    }
    m_playing = true;
    m_paused = false;
    m_clock = 0;
    m_frame = -1;
    m_hasHeld = m_decoder.Next();
    if (!m_hasHeld) {
        const std::string why =
            m_decoder.lastError().empty() ? "no frame can be decoded" : m_decoder.lastError();
        Fail(clip ? clip->file().string() : url, why);
        m_decoder.Close();
        m_playing = false;
        m_endPending = true;
        return;
    }
    ShowHeld(); // the first frame shows at once
}

bool VideoPlayer::Open() {
    std::optional<std::filesystem::path> file;
    if (clip) {
        file = clip->file();
    } else if (url.empty()) {
        Fail("", "neither a clip nor a url is set");
        return false;
    } else if (!(file = VideoClip::ResolvePath(url))) {
        Fail(url, "no such file");
        return false;
    }
    std::string error;
    if (!m_decoder.Open(*file, error)) {
        Fail(file->string(), error);
        return false;
    }
    // A clip keeps its probed details, while a url is probed at each opening. If that fails, the
    // decoder's own estimate serves.
    if (clip) {
        m_info = clip->info();
    } else if (auto probed = VideoDecoder::Probe(*file, error)) {
        m_info = *probed;
    } else {
        m_info = m_decoder.info();
    }
    return true;
}

// The order matters: pixels, frame number and time must be taken before Next replaces the held
// frame. The number is the decoded count less one, so the first frame is 0.
void VideoPlayer::ShowHeld() {
    m_decoder.Convert();
    m_hasPicture = true;
    m_frame = m_decoder.framesDecoded() - 1;
    ++m_serial;
    const double step = m_info.frameRate > 0 ? 1 / m_info.frameRate : 1.0 / 30;
    m_endTime = m_decoder.framePts() + step;
    m_hasHeld = m_decoder.Next();
}

void VideoPlayer::Update() {
    if (m_endPending) {
        m_endPending = false;
        loopPointReached(this);
        return;
    }
    if (!m_playing || m_paused) return;
    // Unscaled time, so slowing or stopping game time does not affect the video.
    m_clock += double(Engine::Current().time().unscaledDeltaTime) * playbackSpeed;
    // A long step catches up: at 25 fps, going from 0 to 0.1 s shows the frames at 0.04 and 0.08
    // and keeps the one at 0.12.
    while (m_hasHeld && m_decoder.framePts() <= m_clock + kEpsilon)
        ShowHeld();
    if (!m_hasHeld && m_clock + kEpsilon >= m_endTime) ReachEnd();
}

void VideoPlayer::ReachEnd() {
    if (isLooping && m_decoder.Rewind()) {
        // Carries the overshoot into the next round: a clock of 10.03 with an end of 10.0 restarts
        // at 0.03.
        m_clock = std::max(0.0, m_clock - m_endTime);
        m_hasHeld = m_decoder.Next();
        if (m_hasHeld) {
            while (m_hasHeld && m_decoder.framePts() <= m_clock + kEpsilon)
                ShowHeld();
            loopPointReached(this);
            return;
        }
    }
    // The last picture stays; playing again starts from the first frame.
    m_playing = false;
    m_hasHeld = false;
    m_decoder.Close();
    // Called last, with the state settled, so a handler may call Play() again.
    loopPointReached(this);
}

void VideoPlayer::Pause() {
    if (m_playing) m_paused = true;
}

// Unlike reaching the end, this also drops the picture and any end notice still waiting.
void VideoPlayer::Stop() {
    m_playing = m_paused = false;
    m_hasPicture = m_hasHeld = m_endPending = false;
    m_decoder.Close();
    m_clock = 0;
    m_frame = -1;
}

void VideoPlayer::Fail(const std::string& file, const std::string& why) {
    // The same failure twice in a row is logged once, so repeated Play() calls do not flood the
    // log.
    if (m_reported == file + why) return;
    m_reported = file + why;
    Log::EngineF(LogLevel::Error, "video", "cannot play \"{}\": {}", file, why);
}

void VideoPlayer::OnEnable() {
    if (playOnAwake && (clip || !url.empty())) Play();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Reflect(TypeBuilder<VideoPlayer>& t) {
    Behaviour::Reflect(t);
    t.Field("clip", &VideoPlayer::clip);
    t.Field("url", &VideoPlayer::url);
    t.Field("playOnAwake", &VideoPlayer::playOnAwake);
    t.Field("isLooping", &VideoPlayer::isLooping);
    t.Field("playbackSpeed", &VideoPlayer::playbackSpeed);
    t.Getter("isPlaying", &VideoPlayer::isPlaying);
    t.Getter("frame", &VideoPlayer::frame);
    t.Getter("frameCount", &VideoPlayer::frameCount);
    t.Getter("time", &VideoPlayer::time);
    t.Op("Play", &VideoPlayer::Play);
    t.Op("Pause", &VideoPlayer::Pause);
    t.Op("Stop", &VideoPlayer::Stop);
}

} // namespace engine
