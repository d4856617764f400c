#pragma once
// Plays the engine's audio sources. Two backends:
//   Device  SDL_mixer on the machine's sound device, one mixer channel per playing source (a
//           long clip streams on the mixer's music stream instead, see MixerDevice);
//           when no device can be opened it switches to SDL's "dummy" driver by itself
//           (one log line) and plays on. A sound ends when the mixer says so.
//   Silent  no SDL at all: a clock per source in frame time, so a clip plays for exactly
//           its length (scaled by pitch) and a looping one goes on. For headless runs.
// A Device system may open its device on a worker thread (the window's start does not wait on
// probing a sound device): until it is open the sounds run on the silent clock, and once it is
// they go on on the device from where that clock has them.
// Both keep each source's position from the frames' real (unscaled) time, as a sound
// device does, so pausing game time does not hold the sounds.
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class AudioClip;
class AudioSource;
class MixerDevice;

enum class AudioBackendKind { Silent, Device };
/// When a Device system opens its device: in its constructor, or on a worker thread.
enum class DeviceOpening { Now, InBackground };

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine, AudioBackendKind kind, DeviceOpening opening = DeviceOpening::Now);
    ~AudioSystem() override;

    /// Adds the audio system to `engine` (or returns the one it has) and makes its
    /// resource cache load AudioClip assets. Call once after creating the engine, before
    /// scenes load. A Device system whose device cannot be opened at all runs Silent.
    static AudioSystem& Install(Engine& engine, AudioBackendKind kind,
                                DeviceOpening opening = DeviceOpening::Now);
    /// The engine's audio system; a Silent one is installed when there is none yet.
    static AudioSystem& Of(Engine& engine);

    /// The process ends once this system goes: the device is halted but left open for the
    /// exit to close (see MixerDevice::LeaveOpenAtExit), and one still being opened in the
    /// background is not waited for; SDL must not be quit after it.
    void LeaveDeviceOpenAtExit() { m_leaveOpen = true; }
    /// A device is being opened in the background (the sounds are on the silent clock meanwhile).
    bool deviceOpening() const { return m_opening.valid(); }
    /// Waits for a device being opened in the background and moves the sounds onto it; at once
    /// otherwise. Frames do this by themselves once the device is open.
    void FinishOpening();

    AudioBackendKind kind() const { return m_device ? AudioBackendKind::Device : AudioBackendKind::Silent; }
    /// SDL's audio driver ("alsa", "dummy" ...); empty when silent.
    std::string driverName() const;
    /// No sound device could be opened and SDL's dummy driver took over.
    bool usingDummyFallback() const;
    /// Sources playing or paused.
    size_t voiceCount() const { return m_voices.size(); }
    /// Mixer channels sounding now, as the mixer sees it; 0 when silent.
    int mixerChannelsPlaying() const;
    /// Bytes of decoded sound the device holds (see MixerDevice::decodedBytes); 0 when silent.
    size_t decodedBytes() const;
    /// `s` plays on the device's music stream (a long clip, read from its file as it plays).
    bool streaming(const AudioSource& s) const;
    /// Seconds into its clip the music stream is, as the mixer has it; -1 when nothing streams.
    double streamPosition() const;
    /// The music stream's volume as the mixer has it (0…1); -1 when nothing streams.
    float streamVolume() const;

    // Called by AudioSource.
    void Play(AudioSource& source);
    void Stop(AudioSource& source);
    void SetPaused(AudioSource& source, bool paused);
    void Seek(AudioSource& source, double seconds);

    void BeginFrame() override;
    void EndFrame() override;
    void OnComponentDestroyed(Component* c) override;

    /// The pitch actually applied: 0.05…3 in steps of 0.01 (the device resamples per step).
    static float EffectivePitch(float pitch);

private:
    struct Voice {
        Ref<AudioSource> source;
        std::shared_ptr<AudioClip> clip;
        int channel = -1; // mixer channel; -1 when silent
        float volume = 1; // as applied: volume, 0 when muted
        float pitch = 1;
        bool loop = false;
    };
    Voice* Find(const AudioSource& s);
    void Drop(Voice& v, bool halt);
    void Finish(AudioSource* s);
    void OnDeviceFinished(int channel);
    static float AppliedVolume(const AudioSource& s);
    bool StartOnDevice(Voice& v, double from);
    struct Opened {
        std::unique_ptr<MixerDevice> device;
        std::string error;
    };
    static Opened OpenDevice();
    void Adopt(Opened opened);
    /// Stops the voices of these sources and marks the sources stopped.
    void End(const std::vector<ObjectId>& sources);

    Engine& m_engine;
    std::unique_ptr<MixerDevice> m_device;
    std::future<Opened> m_opening;
    bool m_leaveOpen = false;
    std::vector<Voice> m_voices;
};

} // namespace engine
