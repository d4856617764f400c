#pragma once
// The sound device through SDL_mixer: opens it (falling back to SDL's dummy driver when
// there is none), decodes clips into the device's format once, and plays them on mixer
// channels. A streamed clip (AudioClip::streamed, the music) plays on the mixer's one music
// stream instead, read from its file as it plays; it is known by the channel kStream. The
// mixer reports finished channels and the stream's end on its audio thread; those reports
// only go onto engine::MainThread, and `onFinished` runs from there. Main thread otherwise.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

class MixerDevice {
public:
    /// Opens the device; nullptr with `error` set when not even the dummy driver opens, or
    /// when another engine holds the device.
    static std::unique_ptr<MixerDevice> Open(std::string& error);
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    /// The channel number of the music stream (no mixer channel has it).
    static constexpr int kStream = 256;

    /// The process ends right after this device goes: its destruction halts every sound but
    /// leaves the device open for the exit to close. Closing it would wait for SDL to play two
    /// more buffers (46 ms) on every quit; SDL must not be quit after it either.
    void LeaveOpenAtExit() { m_leaveOpen = true; }

    const std::string& driver() const { return m_driver; }
    bool fellBack() const { return m_fellBack; }
    int frequency() const { return m_frequency; }

    /// Plays `clip` from `from` seconds at `pitch` (speed factor) and `volume` (0…1, above 1
    /// amplifies) on
    /// `channel` (a free one when -1; the one given is halted first). A streamed clip at
    /// normal pitch and up to full volume goes onto the music stream when that is free (the
    /// stream can neither resample nor amplify). Returns the channel (kStream for the stream),
    /// or -1 when the clip cannot be decoded (logged once per file).
    int Start(const AudioClip& clip, double from, bool loop, float pitch, float volume, int channel = -1);
    /// Stops at once; no finish is reported.
    void Halt(int channel);
    void SetPaused(int channel, bool paused);
    /// False, and nothing changes, when the stream is asked to amplify: start the sound again.
    bool SetVolume(int channel, float volume);
    /// Channels the mixer is playing now, the music stream included.
    int playingChannels() const;
    /// Seconds into its clip the music stream is, as the mixer has it; -1 when nothing streams.
    double streamPosition() const;
    /// The music stream's volume as the mixer has it (0…1); -1 when nothing streams.
    float streamVolume() const;
    /// Bytes of decoded sound held: short clips for the run, long ones while they play.
    size_t decodedBytes() const;

    /// Multiplies 16-bit samples by `gain`, saturating at full scale.
    static void ApplyGain(int16_t* samples, size_t count, float gain);

    /// A channel ended by itself (not through Halt or Start); main thread.
    std::function<void(int channel)> onFinished;

private:
    struct Pcm;
    struct Slot;
    struct Stream;
    MixerDevice() = default;
    std::shared_ptr<Pcm> Decoded(const AudioClip& clip, float pitch);
    int FreeChannel();
    void Finished(int channel, uint32_t serial);
    static void OnChannelDone(int channel);
    static void OnStreamDone();
    int StartStream(const AudioClip& clip, double from, bool loop, float volume);
    void HaltStream();

    std::string m_driver;
    bool m_fellBack = false;
    bool m_leaveOpen = false;
    int m_frequency = 0;
    int m_channels = 0;
    uint32_t m_generation = 0;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::unique_ptr<Stream> m_stream;
    std::shared_ptr<Pcm> Cached(const std::string& file, int cents);
    void Keep(const std::string& file, int cents, const std::shared_ptr<Pcm>& pcm);
    // Decoded clips by file and pitch in cents; short ones are also held in m_keptPcm.
    std::map<std::pair<std::string, int>, std::weak_ptr<Pcm>> m_pcm;
    std::vector<std::shared_ptr<Pcm>> m_keptPcm;
    std::set<std::string> m_failed;
};

} // namespace engine
