#pragma once
// Plays one clip at a time, like a channel of a mixing desk. Its playback runs in the
// engine's AudioSystem (a silent clock when there is no sound device); the source keeps
// the state game code reads. Changes to volume, mute, pitch and loop take effect on a
// playing sound at the end of the frame.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/UnitFloat.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    /// Starts over at the end instead of stopping.
    bool loop = false;
    /// 0…1; larger values are taken as 1.
    VolumeFloat volume = 1.f; // above 1 amplifies
    /// Plays on silently (still counts as playing).
    bool mute = false;
    /// Speed and pitch factor: 1 normal, 0.5 an octave lower and twice as long. 0…3.
    float pitch = 1.f;
    /// Starts playing each time the source becomes enabled and active, when it has a clip.
    bool playOnAwake = true;

    /// Plays the clip from its start (again, when it was playing or paused), or from the
    /// position SetTime gave it while stopped. Without a clip, or on a disabled or inactive
    /// source, nothing plays.
    void Play();
    /// Stops and rewinds.
    void Stop();
    /// Holds the sound where it is; isPlaying() turns false until UnPause().
    void Pause();
    void UnPause();
    /// Sounding now (muted sounds count). False when paused, stopped or finished.
    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_playing && m_paused; }
    /// Position in the clip, in seconds; 0 when stopped.
    float time() const { return float(m_time); }
    /// Moves the position (clamped to the clip); a playing sound continues from there.
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<AudioSource>& t);

private:
    friend class AudioSystem;
    bool m_playing = false;
    bool m_paused = false;
    double m_time = 0;
};

} // namespace engine
