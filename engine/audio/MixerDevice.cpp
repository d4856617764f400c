#include "engine/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {
// SDL_mixer and the decoders and synthesizers it brings are opened with the sound device, on
// the thread that opens it (a window's start does not wait for them; a headless run never
// opens them).
#define STONEDELVER_MIXER_FUNCTIONS(X)                                                                       \
    X(Mix_Init)                                                                                              \
    X(Mix_Quit)                                                                                              \
    X(Mix_OpenAudio)                                                                                         \
    X(Mix_CloseAudio)                                                                                        \
    X(Mix_QuerySpec)                                                                                         \
    X(Mix_AllocateChannels)                                                                                  \
    X(Mix_ChannelFinished)                                                                                   \
    X(Mix_HookMusicFinished)                                                                                 \
    X(Mix_RegisterEffect)                                                                                    \
    X(Mix_LoadWAV)                                                                                           \
    X(Mix_FreeChunk)                                                                                         \
    X(Mix_PlayChannel)                                                                                       \
    X(Mix_HaltChannel)                                                                                       \
    X(Mix_Pause)                                                                                             \
    X(Mix_Resume)                                                                                            \
    X(Mix_Playing)                                                                                           \
    X(Mix_Volume)                                                                                            \
    X(Mix_LoadMUS)                                                                                           \
    X(Mix_FreeMusic)                                                                                         \
    X(Mix_FadeInMusicPos)                                                                                    \
    X(Mix_HaltMusic)                                                                                         \
    X(Mix_PauseMusic)                                                                                        \
    X(Mix_ResumeMusic)                                                                                       \
    X(Mix_PlayingMusic)                                                                                      \
    X(Mix_VolumeMusic)                                                                                       \
    X(Mix_GetMusicPosition)
STONEDELVER_MIXER_FUNCTIONS(STONEDELVER_LIBRARY_POINTER)

/// Opens SDL_mixer once; empty when it can be used, else why not.
const std::string& LoadMixer() {
    static const std::string error = [] {
        SharedLibrary library("libSDL2_mixer-2.0.so.0", "the sound library");
        STONEDELVER_MIXER_FUNCTIONS(STONEDELVER_LIBRARY_FIND)
        return library.error();
    }();
    return error;
}

constexpr int kMaxChannels = 256;
constexpr int kChannelBatch = 8;
// Read by the audio thread when a channel ends: which start of the channel ended.
std::array<std::atomic<uint32_t>, kMaxChannels> g_serial{};
// The same for the music stream.
std::atomic<uint32_t> g_streamSerial{0};
static_assert(MixerDevice::kStream >= kMaxChannels);
// Reports queued by a device that is gone carry an old generation and are dropped.
std::atomic<uint32_t> g_generation{0};
MixerDevice* g_live = nullptr; // main thread only
bool g_dummyForced = false;

bool OpenMixer(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

int MixVolume(float v) {
    return int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}
} // namespace

struct MixerDevice::Pcm {
    // Interleaved signed 16-bit frames in the device's layout: the mixer's own decoded chunk
    // (kept, not copied: a minute of music is 10 MB), or resampled frames in `resampled`.
    Mix_Chunk* decoded = nullptr;
    std::vector<Uint8> resampled;
    size_t frames = 0;
    Pcm() = default;
    Pcm(const Pcm&) = delete;
    Pcm& operator=(const Pcm&) = delete;
    ~Pcm() {
        if (decoded) Mix_FreeChunk(decoded);
    }
    Uint8* data() { return decoded ? decoded->abuf : resampled.data(); }
    size_t size() const { return decoded ? decoded->alen : resampled.size(); }
};

namespace {
// Decoded sounds up to this size stay for the run (the game's effects, played again and again);
// longer ones (music) only while a channel plays them.
constexpr size_t kKeptPcmBytes = size_t(1) << 20;
} // namespace

struct MixerDevice::Stream {
    Mix_Music* music = nullptr; // read from the file as it plays; freed when it stops
    uint32_t serial = 0;
};

struct MixerDevice::Slot {
    bool used = false;
    uint32_t serial = 0;
    std::shared_ptr<Pcm> pcm;
    Mix_Chunk chunk{};          // a view into pcm; never freed by the mixer
    bool loopAfter = false;     // started mid-clip: the whole clip loops once this part ends
    std::atomic<float> gain{1}; // above 1: applied by GainEffect on the audio thread
};

namespace {
// SDL_mixer's channel volume stops at 1; louder sources are scaled in a channel effect.
void GainEffect(int, void* stream, int len, void* udata) {
    float g = static_cast<std::atomic<float>*>(udata)->load(std::memory_order_relaxed);
    if (g > 1.f) MixerDevice::ApplyGain(static_cast<int16_t*>(stream), size_t(len) / 2, g);
}
} // namespace

void MixerDevice::ApplyGain(int16_t* samples, size_t count, float gain) {
    for (size_t i = 0; i < count; ++i)
        samples[i] = int16_t(std::clamp(std::lround(samples[i] * gain), -32768L, 32767L));
}

std::unique_ptr<MixerDevice> MixerDevice::Open(std::string& error) {
    if (g_live) {
        error = "the sound device is held by another engine";
        return nullptr;
    }
    if (error = LoadMixer(); !error.empty()) return nullptr;
    std::string first;
    bool fellBack = g_dummyForced;
    if (!OpenMixer(first)) {
        Log::EngineF(LogLevel::Warning, "audio", "no sound device ({}); using SDL's dummy audio driver",
                     first);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string second;
        if (!OpenMixer(second)) {
            error = first + "; dummy driver: " + second;
            return nullptr;
        }
        fellBack = g_dummyForced = true;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS);
    auto d = std::unique_ptr<MixerDevice>(new MixerDevice());
    Uint16 format = 0;
    Mix_QuerySpec(&d->m_frequency, &format, &d->m_channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    d->m_driver = driver ? driver : "";
    d->m_fellBack = fellBack;
    d->m_generation = ++g_generation;
    Mix_AllocateChannels(0);
    d->m_stream = std::make_unique<Stream>();
    g_live = d.get();
    Mix_ChannelFinished(&MixerDevice::OnChannelDone);
    Mix_HookMusicFinished(&MixerDevice::OnStreamDone);
    return d;
}

MixerDevice::~MixerDevice() {
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    ++g_generation;
    Mix_HaltChannel(-1);
    HaltStream();
    // The decoded chunks go back to the mixer while it is still open.
    m_slots.clear();
    m_keptPcm.clear();
    m_pcm.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_live = nullptr;
}

void MixerDevice::OnChannelDone(int channel) {
    // Audio thread (or inside Mix_HaltChannel): only hand the report to the main thread.
    if (channel < 0 || channel >= kMaxChannels) return;
    const uint32_t serial = g_serial[size_t(channel)].load();
    const uint32_t generation = g_generation.load();
    MainThread::Post([generation, channel, serial] {
        if (g_live && g_live->m_generation == generation) g_live->Finished(channel, serial);
    });
}

void MixerDevice::OnStreamDone() {
    // Audio thread (or inside Mix_HaltMusic), as above.
    const uint32_t serial = g_streamSerial.load();
    const uint32_t generation = g_generation.load();
    MainThread::Post([generation, serial] {
        if (g_live && g_live->m_generation == generation) g_live->Finished(kStream, serial);
    });
}

std::shared_ptr<MixerDevice::Pcm> MixerDevice::Decoded(const AudioClip& clip, float pitch) {
    const std::string file = clip.file().string();
    if (m_failed.count(file)) return nullptr;
    const int cents = int(std::lround(pitch * 100));
    if (auto pcm = Cached(file, cents)) return pcm;

    std::shared_ptr<Pcm> base = Cached(file, 100);
    if (!base) {
        Mix_Chunk* c = Mix_LoadWAV(file.c_str());
        if (!c) {
            m_failed.insert(file);
            Log::EngineF(LogLevel::Error, "audio", "cannot decode \"{}\": {}", file, Mix_GetError());
            return nullptr;
        }
        base = std::make_shared<Pcm>();
        base->decoded = c;
        base->frames = c->alen / size_t(2 * m_channels);
        Keep(file, 100, base);
    }
    if (cents == 100) return base;

    // Linear resampling: speed and pitch change together, as on a tape.
    const double step = cents / 100.0;
    const size_t n = base->frames;
    const size_t outFrames = n ? std::max<size_t>(1, size_t(double(n) / step)) : 0;
    auto out = std::make_shared<Pcm>();
    out->frames = outFrames;
    out->resampled.resize(outFrames * size_t(2 * m_channels));
    const auto* src = reinterpret_cast<const int16_t*>(base->data());
    auto* dst = reinterpret_cast<int16_t*>(out->resampled.data());
    const size_t ch = size_t(m_channels);
    for (size_t i = 0; i < outFrames; ++i) {
        const double pos = double(i) * step;
        const size_t i0 = std::min(size_t(pos), n - 1);
        const size_t i1 = std::min(i0 + 1, n - 1);
        const double f = pos - double(i0);
        for (size_t c = 0; c < ch; ++c)
            dst[i * ch + c] = int16_t(std::lround(src[i0 * ch + c] * (1 - f) + src[i1 * ch + c] * f));
    }
    Keep(file, cents, out);
    return out;
}

std::shared_ptr<MixerDevice::Pcm> MixerDevice::Cached(const std::string& file, int cents) {
    auto it = m_pcm.find({file, cents});
    if (it == m_pcm.end()) return nullptr;
    if (auto pcm = it->second.lock()) return pcm;
    m_pcm.erase(it);
    return nullptr;
}

void MixerDevice::Keep(const std::string& file, int cents, const std::shared_ptr<Pcm>& pcm) {
    m_pcm[{file, cents}] = pcm;
    if (pcm->size() <= kKeptPcmBytes) m_keptPcm.push_back(pcm);
}

int MixerDevice::FreeChannel() {
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (!m_slots[i]->used) return int(i);
    if (m_slots.size() + kChannelBatch > size_t(kMaxChannels)) return -1;
    const int first = int(m_slots.size());
    for (int i = 0; i < kChannelBatch; ++i)
        m_slots.push_back(std::make_unique<Slot>());
    Mix_AllocateChannels(int(m_slots.size()));
    return first;
}

int MixerDevice::Start(const AudioClip& clip, double from, bool loop, float pitch, float volume,
                       int channel) {
    if (channel >= 0) Halt(channel);
    // The mixer has one music stream. A second long sound at the same time (the game plays one
    // music at a time, so only briefly, if ever), a pitched or an amplified one is decoded whole
    // onto a mixer channel as a short one is.
    if (clip.streamed() && pitch == 1.f && volume <= 1.f && !m_stream->music &&
        !m_failed.count(clip.file().string()))
        if (int c = StartStream(clip, from, loop, volume); c >= 0) return c;
    auto pcm = Decoded(clip, pitch);
    if (!pcm || pcm->frames == 0) return -1;
    if (channel < 0 || channel >= int(m_slots.size())) channel = FreeChannel();
    if (channel < 0) {
        Log::EngineF(LogLevel::Error, "audio", "all {} mixer channels are busy; \"{}\" is not played",
                     kMaxChannels, clip.path());
        return -1;
    }
    Slot& s = *m_slots[size_t(channel)];
    const size_t frameBytes = size_t(2 * m_channels);
    const size_t offset = std::min(size_t(std::max(0.0, from) * m_frequency / pitch), pcm->frames - 1);
    s.used = true;
    s.pcm = pcm;
    s.loopAfter = loop && offset > 0;
    s.chunk = Mix_Chunk{};
    s.chunk.abuf = pcm->data() + offset * frameBytes;
    s.chunk.alen = Uint32((pcm->frames - offset) * frameBytes);
    s.chunk.volume = MIX_MAX_VOLUME;
    s.serial = ++g_serial[size_t(channel)];
    Mix_Volume(channel, MixVolume(volume));
    s.gain = std::max(1.f, volume);
    // The mixer drops a channel's effects when it stops, so each start registers anew.
    Mix_RegisterEffect(channel, GainEffect, nullptr, &s.gain);
    if (Mix_PlayChannel(channel, &s.chunk, loop && offset == 0 ? -1 : 0) < 0) {
        Log::EngineF(LogLevel::Error, "audio", "cannot play \"{}\": {}", clip.path(), Mix_GetError());
        s.used = false;
        s.pcm.reset();
        return -1;
    }
    return channel;
}

int MixerDevice::StartStream(const AudioClip& clip, double from, bool loop, float volume) {
    // On failure the whole-decoding path tries, and logs when it fails too.
    Mix_Music* music = Mix_LoadMUS(clip.file().string().c_str());
    if (!music) return -1;
    m_stream->music = music;
    m_stream->serial = ++g_streamSerial;
    Mix_VolumeMusic(MixVolume(volume));
    // From a place within the clip, under the mixer's lock (no samples from the start sound first).
    // A loop goes on from the clip's start.
    if (Mix_FadeInMusicPos(music, loop ? -1 : 0, 0, std::max(0.0, from)) == 0) return kStream;
    HaltStream();
    return -1;
}

void MixerDevice::HaltStream() {
    if (!m_stream || !m_stream->music) return;
    ++g_streamSerial; // the report Mix_HaltMusic makes is dropped
    Mix_HaltMusic();
    Mix_FreeMusic(m_stream->music);
    m_stream->music = nullptr;
}

void MixerDevice::Halt(int channel) {
    if (channel == kStream) return HaltStream();
    if (channel < 0 || channel >= int(m_slots.size()) || !m_slots[size_t(channel)]->used) return;
    Slot& s = *m_slots[size_t(channel)];
    s.used = false; // the report Mix_HaltChannel makes finds the slot free and is dropped
    ++g_serial[size_t(channel)];
    Mix_HaltChannel(channel);
    s.pcm.reset();
}

void MixerDevice::SetPaused(int channel, bool paused) {
    if (channel == kStream && m_stream->music) return paused ? Mix_PauseMusic() : Mix_ResumeMusic();
    if (channel < 0 || channel >= int(m_slots.size())) return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

bool MixerDevice::SetVolume(int channel, float volume) {
    if (channel == kStream) {
        if (volume > 1.f) return false;
        Mix_VolumeMusic(MixVolume(volume));
        return true;
    }
    if (channel < 0 || channel >= int(m_slots.size())) return true;
    Mix_Volume(channel, MixVolume(volume));
    m_slots[size_t(channel)]->gain = std::max(1.f, volume);
    return true;
}

double MixerDevice::streamPosition() const {
    return m_stream->music ? Mix_GetMusicPosition(m_stream->music) : -1.0;
}

float MixerDevice::streamVolume() const {
    return m_stream->music ? float(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME : -1.f;
}

size_t MixerDevice::decodedBytes() const {
    size_t n = 0;
    for (const auto& [key, weak] : m_pcm)
        if (auto pcm = weak.lock()) n += pcm->size();
    return n;
}

int MixerDevice::playingChannels() const {
    return (m_slots.empty() ? 0 : Mix_Playing(-1)) + (m_stream->music && Mix_PlayingMusic() ? 1 : 0);
}

void MixerDevice::Finished(int channel, uint32_t serial) {
    if (channel == kStream) {
        if (!m_stream->music || m_stream->serial != serial) return;
        HaltStream();
        if (onFinished) onFinished(channel);
        return;
    }
    if (channel < 0 || channel >= int(m_slots.size())) return;
    Slot& s = *m_slots[size_t(channel)];
    if (!s.used || s.serial != serial) return;
    if (s.loopAfter) {
        s.loopAfter = false;
        s.chunk.abuf = s.pcm->data();
        s.chunk.alen = Uint32(s.pcm->size());
        s.serial = ++g_serial[size_t(channel)];
        if (Mix_PlayChannel(channel, &s.chunk, -1) >= 0) return;
    }
    s.used = false;
    s.pcm.reset();
    if (onFinished) onFinished(channel);
}

} // namespace engine
