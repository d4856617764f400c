/*
 * Passes playback requests on to the engine's AudioSystem, which writes the playing, paused and
 * time state back into the source. Enabling the component may start its clip and disabling it
 * stops the sound. Calls that would change nothing return before an AudioSystem is looked up.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::EngineF(LogLevel::Warning, "audio", "cannot play the disabled audio source on \"{}\"", name());
        return;
    }
    AudioSystem::Of(Engine::Current()).Play(*this);
}

// Uses GetSystem rather than Of, so stopping never installs an audio system. With no engine or no
// system left, the state is cleared here instead.
void AudioSource::Stop() {
    if (!m_playing && m_time == 0) return;
    if (Engine::HasCurrent())
        if (auto* s = Engine::Current().GetSystem<AudioSystem>()) return s->Stop(*this);
    m_playing = m_paused = false;
    m_time = 0;
}

void AudioSource::Pause() {
    if (!m_playing || m_paused) return;
    AudioSystem::Of(Engine::Current()).SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (!m_playing || !m_paused) return;
    AudioSystem::Of(Engine::Current()).SetPaused(*this, false);
}

// Without a clip the position clamps to 0. A paused source still has m_playing set, so it seeks
// too; on a stopped one the value waits for Play.
void AudioSource::SetTime(float seconds) {
    double t = std::clamp(double(seconds), 0.0, clip ? double(clip->length()) : 0.0);
    if (m_playing)
        AudioSystem::Of(Engine::Current()).Seek(*this, t);
    else
        m_time = t;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    Behaviour::Reflect(t);
    t.Field("clip", &AudioSource::clip);
    t.Field("loop", &AudioSource::loop);
    t.Field("volume", &AudioSource::volume);
    t.Field("mute", &AudioSource::mute);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Getter("isPlaying", &AudioSource::isPlaying);
    t.Property("time", &AudioSource::time, &AudioSource::SetTime, kState);
    t.Op("Play", &AudioSource::Play);
    t.Op("Stop", &AudioSource::Stop);
    t.Op("Pause", &AudioSource::Pause);
    t.Op("UnPause", &AudioSource::UnPause);
}

} // namespace engine
