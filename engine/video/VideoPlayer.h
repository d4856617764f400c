#pragma once
// Plays a video into a picture of its own: framePixels() holds the current frame as RGBA
// (width() x height(), rows top to bottom), which a UI raw image or the render system
// draws, re-uploading it when frameSerial() changes. Frames follow the frames' real
// (unscaled) time, decoded in the component's Update. An audio track is not played.
//
// A file that is missing or cannot be decoded is logged once and the player ends at
// once: loopPointReached fires on its next Update, as it does at the end of every pass.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class VideoPlayer : public Behaviour {
public:
    /// The video to play; when unset, `url` names the file.
    std::shared_ptr<VideoClip> clip;
    /// A file path: absolute, or relative to resources/ (the extension may be left off).
    std::string url;
    /// Starts each time the component becomes enabled and active.
    bool playOnAwake = true;
    /// Starts over at the end (loopPointReached still fires at each end).
    bool isLooping = false;
    /// Speed factor of the playback clock.
    float playbackSpeed = 1;

    /// Reached the end of the video (each pass when looping); also when it cannot play.
    MulticastDelegate<void(VideoPlayer*)> loopPointReached;

    /// Starts from the first frame, or resumes when paused; nothing when already playing.
    void Play();
    void Pause();
    /// Stops, rewinds and drops the picture.
    void Stop();
    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_playing && m_paused; }
    /// Index of the frame in the picture within the current pass; -1 before the first.
    int64_t frame() const { return m_frame; }
    /// Frames in the video (0 until known).
    int frameCount() const { return m_info.frameCount; }
    /// Seconds into the current pass.
    double time() const { return m_clock; }

    /// The picture, or nullptr when there is none.
    const uint8_t* framePixels() const { return m_hasPicture ? m_decoder.pixels() : nullptr; }
    int width() const { return m_hasPicture ? m_decoder.width() : 0; }
    int height() const { return m_hasPicture ? m_decoder.height() : 0; }
    /// Grows by one with every new picture (also across loops).
    uint64_t frameSerial() const { return m_serial; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(TypeBuilder<VideoPlayer>& t);

private:
    bool Open();
    void ShowHeld();
    void ReachEnd();
    void Fail(const std::string& file, const std::string& why);

    VideoDecoder m_decoder;
    VideoInfo m_info;
    bool m_playing = false;
    bool m_paused = false;
    bool m_hasPicture = false;
    bool m_hasHeld = false; // a decoded frame waits for its time
    bool m_endPending = false;
    double m_clock = 0;
    double m_endTime = 0;
    int64_t m_frame = -1;
    uint64_t m_serial = 0;
    std::string m_reported; // the file whose failure was logged
};

} // namespace engine
