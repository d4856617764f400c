/*
 * Keeps one voice per playing or paused source, pairing it with the clip and settings last applied
 * and, when a device is open, its channel. BeginFrame adopts a device that finished opening and
 * advances the positions; EndFrame compares each source with its voice and applies what changed. A
 * sound ends through the device's report, or through the clock when its voice has no channel.
 * Voices live in a vector, so code that walks it gathers the ones to end and erases them
 * afterwards.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerDevice.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine, AudioBackendKind kind, DeviceOpening opening)
    : m_engine(engine) {
    if (kind != AudioBackendKind::Device) return;
    if (opening == DeviceOpening::InBackground)
        m_opening = std::async(std::launch::async, &AudioSystem::OpenDevice);
    else
        Adopt(OpenDevice());
}

AudioSystem::~AudioSystem() {
    if (m_opening.valid()) {
        // Left for the exit, a device still being opened is not waited for (probing may take a
        // while): its thread goes on until the process ends it. The future is let go unreleased,
        // as releasing it would wait.
        if (m_leaveOpen && m_opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            new std::future<Opened>(std::move(m_opening));
            return;
        }
        // When the device is not to be left open, get() blocks here until the worker is done.
        m_device = m_opening.get().device; // closed with the rest below
    }
    if (!m_device) return;
    for (auto& v : m_voices)
        if (v.channel >= 0) m_device->Halt(v.channel);
    if (m_leaveOpen) m_device->LeaveOpenAtExit();
}

// Can run on the worker thread, so it touches no member; the error travels with the result and
// Adopt logs it.
AudioSystem::Opened AudioSystem::OpenDevice() {
    Opened o;
    o.device = MixerDevice::Open(o.error);
    return o;
}

void AudioSystem::Adopt(Opened opened) {
    m_device = std::move(opened.device);
    if (!m_device) {
        Log::EngineF(LogLevel::Error, "audio", "no audio output ({}); sounds play silently", opened.error);
        return;
    }
    m_device->onFinished = [this](int channel) { OnDeviceFinished(channel); };
    // Sounds started while the device was opening go on from where the silent clock has them.
    std::vector<ObjectId> failed;
    // A voice that fails to start is only noted here, since ending it would erase from the vector
    // being walked.
    for (auto& v : m_voices) {
        AudioSource* s = v.source.Get();
        if (!s) continue;
        if (!StartOnDevice(v, s->m_time))
            failed.push_back(v.source.id());
        else if (s->m_paused)
            m_device->SetPaused(v.channel, true);
    }
    End(failed);
}

// Takes ids because each Drop shifts the voices, which would leave pointers to them wrong.
void AudioSystem::End(const std::vector<ObjectId>& sources) {
    for (ObjectId id : sources)
        for (auto& v : m_voices)
            if (v.source.id() == id) {
                // Fetched before Drop, which destroys the voice that v refers to.
                AudioSource* s = v.source.Get();
                Drop(v, true);
                Finish(s);
                break;
            }
}

// get() leaves the future invalid, so BeginFrame cannot adopt the same device again.
void AudioSystem::FinishOpening() {
    if (m_opening.valid()) Adopt(m_opening.get());
}

// The loader is registered even when a system exists already; that system is returned as it is,
// and `kind` and `opening` are then ignored.
AudioSystem& AudioSystem::Install(Engine& engine, AudioBackendKind kind, DeviceOpening opening) {
    AudioClip::RegisterLoader(engine.resources());
    if (auto* s = engine.GetSystem<AudioSystem>()) return *s;
    auto owned = std::make_unique<AudioSystem>(engine, kind, opening);
    AudioSystem& s = *owned;
    engine.AddSystem(std::move(owned));
    return s;
}

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<AudioSystem>()) return *s;
    return Install(engine, AudioBackendKind::Silent);
}

std::string AudioSystem::driverName() const {
    return m_device ? m_device->driver() : std::string();
}
bool AudioSystem::usingDummyFallback() const {
    return m_device && m_device->fellBack();
}
size_t AudioSystem::decodedBytes() const {
    return m_device ? m_device->decodedBytes() : 0;
}
int AudioSystem::mixerChannelsPlaying() const {
    return m_device ? m_device->playingChannels() : 0;
}
double AudioSystem::streamPosition() const {
    return m_device ? m_device->streamPosition() : -1.0;
}
float AudioSystem::streamVolume() const {
    return m_device ? m_device->streamVolume() : -1.f;
}
bool AudioSystem::streaming(const AudioSource& s) const {
    for (const auto& v : m_voices)
        if (v.source.id() == s.id()) return m_device && v.channel == MixerDevice::kStream;
    return false;
}

// 1.237 becomes 1.24, 0.02 becomes 0.05 and 7 becomes 3. As EndFrame compares rounded values, a
// change from 1 to 1.004 does not restart the sound.
float AudioSystem::EffectivePitch(float pitch) {
    if (!(pitch > 0.05f)) pitch = 0.05f; // also NaN
    return std::round(std::min(pitch, 3.f) * 100.f) / 100.f;
}

float AudioSystem::AppliedVolume(const AudioSource& s) {
    return s.mute ? 0.f : s.volume.value();
}

AudioSystem::Voice* AudioSystem::Find(const AudioSource& s) {
    for (auto& v : m_voices)
        if (v.source.id() == s.id()) return &v;
    return nullptr;
}

// After this call `v` and other pointers into m_voices must not be used. The id is copied first
// because erasing moves the elements. `halt` is false when the channel has already ended or never
// started.
void AudioSystem::Drop(Voice& v, bool halt) {
    if (halt && m_device && v.channel >= 0) m_device->Halt(v.channel);
    const ObjectId id = v.source.id();
    std::erase_if(m_voices, [id](const Voice& x) { return x.source.id() == id; });
}

void AudioSystem::Finish(AudioSource* s) {
    if (!s) return;
    s->m_playing = s->m_paused = false;
    s->m_time = 0;
}

// Without a device this succeeds and the channel stays -1, which leaves the voice to the silent
// clock. The old channel is passed in to be halted, and the new one may differ, for instance when
// a streamed clip moves to a mixer channel.
bool AudioSystem::StartOnDevice(Voice& v, double from) {
    if (!m_device) return true;
    v.channel = m_device->Start(*v.clip, from, v.loop, v.pitch, v.volume, v.channel);
    return v.channel >= 0;
}

// The start position is read before Finish resets it: SetTime(5) on a stopped 8 second clip starts
// at 5, while a playing or paused source starts at 0.
void AudioSystem::Play(AudioSource& s) {
    // A position set while stopped is where the sound starts; otherwise it starts over.
    const double from = s.m_playing ? 0.0 : std::min(s.m_time, s.clip ? double(s.clip->length()) : 0.0);
    if (Voice* old = Find(s)) Drop(*old, true);
    Finish(&s);
    if (!s.clip) return; // a channel without a clip is silent and not playing
    Voice v;
    v.source = Ref<AudioSource>(&s);
    v.clip = s.clip;
    v.volume = AppliedVolume(s);
    v.pitch = EffectivePitch(s.pitch);
    v.loop = s.loop;
    if (!StartOnDevice(v, from)) return; // undecodable: logged by the device
    s.m_playing = true;
    s.m_time = from;
    m_voices.push_back(std::move(v));
}

void AudioSystem::Stop(AudioSource& s) {
    if (Voice* v = Find(s)) Drop(*v, true);
    Finish(&s);
}

void AudioSystem::SetPaused(AudioSource& s, bool paused) {
    Voice* v = Find(s);
    if (!v) return;
    if (m_device && v->channel >= 0) m_device->SetPaused(v->channel, paused);
    s.m_paused = paused;
}

// Starting again yields a running channel, so a paused source has to be paused anew. If the start
// fails, the old sound is already halted and the source ends up stopped.
void AudioSystem::Seek(AudioSource& s, double seconds) {
    Voice* v = Find(s);
    if (!v) return;
    s.m_time = seconds;
    if (m_device && v->channel >= 0) {
        if (!StartOnDevice(*v, seconds)) {
            Drop(*v, false);
            Finish(&s);
            return;
        }
        if (s.m_paused) m_device->SetPaused(v->channel, true);
    }
}

void AudioSystem::BeginFrame() {
    if (m_opening.valid() && m_opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        Adopt(m_opening.get());
    const double dt = m_engine.time().unscaledDeltaTime;
    std::vector<AudioSource*> finished;
    for (auto& v : m_voices) {
        AudioSource* s = v.source.Get();
        if (!s || s->m_paused) continue;
        const double length = v.clip->length();
        // Position counts clip seconds: a 0.02 s frame at pitch 1.5 adds 0.03.
        s->m_time += dt * v.pitch;
        if (v.loop) {
            // Keeps the overshoot, so 10.01 in a 10 second clip becomes 0.01.
            if (length > 0) s->m_time = std::fmod(s->m_time, length);
        } else if (s->m_time >= length) {
            // The device reports its own end; the silent clock ends here.
            if (m_device && v.channel >= 0)
                s->m_time = length;
            else
                finished.push_back(s);
        }
    }
    for (AudioSource* s : finished) {
        if (Voice* v = Find(*s)) Drop(*v, false);
        Finish(s);
    }
}

// Voices whose source is gone, whose clip was swapped or whose restart failed are ended after the
// loop. A swapped clip does not start by itself; it needs a new Play.
void AudioSystem::EndFrame() {
    std::vector<ObjectId> stale;
    for (auto& v : m_voices) {
        AudioSource* s = v.source.Get();
        if (!s || s->clip != v.clip) { // a new clip replaces the sound
            stale.push_back(v.source.id());
            continue;
        }
        const float volume = AppliedVolume(*s);
        const float pitch = EffectivePitch(s->pitch);
        const bool timing = pitch != v.pitch || s->loop != v.loop;
        const bool level = volume != v.volume;
        // Stored before any restart, as StartOnDevice reads the settings from the voice; without a
        // device, the next BeginFrame picks up the new pitch and loop here.
        v.volume = volume;
        v.pitch = pitch;
        v.loop = s->loop;
        if (!m_device || v.channel < 0) continue;
        if (timing || (level && !m_device->SetVolume(v.channel, volume))) {
            // The mixer can change neither speed nor loop count of a running sound, nor make
            // the music stream louder than full: restart it at the same place with the new
            // settings.
            if (!StartOnDevice(v, s->m_time)) {
                stale.push_back(v.source.id());
                continue;
            }
            if (s->m_paused) m_device->SetPaused(v.channel, true);
        }
    }
    End(stale);
}

void AudioSystem::OnComponentDestroyed(Component* c) {
    auto* s = dynamic_cast<AudioSource*>(c);
    if (!s) return;
    if (Voice* v = Find(*s)) Drop(*v, true);
}

// The channel has already ended, so nothing is halted. Returning right after Drop matters, because
// the erase invalidates the loop.
void AudioSystem::OnDeviceFinished(int channel) {
    for (auto& v : m_voices)
        if (v.channel == channel) {
            AudioSource* s = v.source.Get();
            Drop(v, false);
            Finish(s);
            return;
        }
}

} // namespace engine
