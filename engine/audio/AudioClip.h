#pragma once
// A sound loaded by resource path ("Sound/BtnClick1" from .ogg or .wav). Loading reads only
// the file's headers, so clips load headless without any audio library; the audio device
// decodes the samples when a clip is first played, or streams them from the file while a
// long one (music) plays.
#include <filesystem>
#include <string>

#include "engine/core/Asset.h"

namespace engine {

class ResourceCache;

class AudioClip : public Asset {
public:
    /// Seconds of sound at normal pitch.
    float length() const { return m_frequency > 0 ? float(double(m_samples) / m_frequency) : 0.f; }
    /// Sample frames per second.
    int frequency() const { return m_frequency; }
    int channels() const { return m_channels; }
    /// Sample frames in the clip.
    int64_t samples() const { return m_samples; }
    /// Streamed from its file as it plays rather than decoded whole: a long Ogg clip (the
    /// music loops: a minute is 10 MB decoded; the effects last under a second). WAV files are
    /// not: their file is their samples already, and SDL_mixer 2.6 moves a WAV stream only to
    /// whole seconds.
    bool streamed() const { return m_ogg && length() >= kStreamedSeconds; }
    static constexpr float kStreamedSeconds = 10.f;
    /// The file the clip was read from.
    const std::filesystem::path& file() const { return m_file; }

    /// Reads the headers of a WAV or Ogg (Vorbis, Opus) file; nullptr with `error` set when
    /// the file is missing, of another kind or damaged.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file, std::string& error);
    /// Makes `cache` load AudioClip assets from .ogg and .wav files.
    static void RegisterLoader(ResourceCache& cache);

private:
    std::filesystem::path m_file;
    int m_frequency = 0;
    int m_channels = 0;
    int64_t m_samples = 0;
    bool m_ogg = false;
};

} // namespace engine
