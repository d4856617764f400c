/*
 * Plays effects on a pool of audio sources and music on a source of its own, and keeps the
 * player's two on/off switches in Prefs. PlaySound and PlayAudioVaried both go through PlayAudio,
 * which takes a channel from FindAudioChannel and starts it with PlayOn. Awake must create the
 * channels before Start applies the stored switches to them. The switches work through mute, which
 * PlayOn leaves alone, so a sound started while its switch is off plays silently.
 */
#include "shell/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflection.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Time.h"
#include "shell/SoundType.h"

namespace {

// The names the switches are saved under: under another name GetInt would fall back to SOUND_OPEN
// and the player's choice would be lost.
const std::string kSoundKey = "SoundVomo";
const std::string kMusicKey = "MusicKey";

void PlayOn(engine::AudioSource& channel, const std::string& path, bool loop, float vol) {
    // A channel keeps the settings of its last sound, so clip, loop and volume are set for every
    // play; pitch is not touched here.
    channel.clip = engine::Resources::Load<engine::AudioClip>("Sound/" + path);
    channel.loop = loop;
    channel.volume = vol;
    channel.Play();
}

} // namespace

engine::AudioSource* SoundManager::PlaySound(SoundType sound, float vol) {
    return Instance()->PlayAudio(std::string(engine::EnumName(sound)), false, vol);
}

engine::AudioSource* SoundManager::PlayAudio(const std::string& path, bool loop, float vol) {
    engine::AudioSource* channel = FindAudioChannel();
    if (!channel) {
        engine::Log::Error("null == audio source");
        return nullptr;
    }
    // Only a pitch drawn by PlayAudioVaried is put back to 1; an unflagged channel lowered by
    // ChangePitch stays at 0.7 until ResumePitch. m_pitchVaried is empty before the first varied
    // play, hence the second bound.
    for (size_t i = 0; i < audioChannels.size() && i < m_pitchVaried.size(); ++i)
        if (m_pitchVaried[i] && audioChannels[i].Get() == channel) {
            channel->pitch = 1.f;
            m_pitchVaried[i] = false;
        }
    PlayOn(*channel, path, loop, vol);
    return channel;
}

engine::AudioSource* SoundManager::PlayAudioVaried(const std::string& path, float vol, float spread,
                                                   int maxPerFrame) {
    if (uint64_t frame = engine::Time::frameCount(); frame != m_countedFrame) {
        m_countedFrame = frame;
        m_startedThisFrame.clear();
    }
    // A new path starts at 0. The count goes up only after PlayAudio has found a channel, so
    // failed plays do not use up maxPerFrame; with a limit of 0 or less nothing plays.
    int& started = m_startedThisFrame[path];
    if (started >= maxPerFrame) return nullptr;
    engine::AudioSource* channel = PlayAudio(path, false, vol);
    if (!channel) return nullptr;
    ++started;
    // xorshift: a pitch draw must not move the game's own random sequence.
    m_pitchRandom ^= m_pitchRandom << 13;
    m_pitchRandom ^= m_pitchRandom >> 17;
    m_pitchRandom ^= m_pitchRandom << 5;
    // With spread 0.1 a remainder of 0 gives pitch 0.9, 5000 gives 1 and 10000 gives 1.1. The seed
    // is not zero, and xorshift never turns such a state into zero, where it would stay.
    float unit = float(m_pitchRandom % 10001u) / 10000.f; // 0..1
    // Comes after PlayAudio, which resets the pitch and the flag of a channel that was varied
    // before.
    channel->pitch = 1.f + spread * (2.f * unit - 1.f);
    m_pitchVaried.resize(audioChannels.size(), false);
    for (size_t i = 0; i < audioChannels.size(); ++i)
        if (audioChannels[i].Get() == channel) m_pitchVaried[i] = true;
    return channel;
}

engine::Ref<engine::AudioSource> SoundManager::PlayAudioByName(const std::string& path, bool loop,
                                                               float vol) {
    return engine::Ref<engine::AudioSource>(PlayAudio(path, loop, vol));
}

void SoundManager::PlayMusic(const std::string& path, bool loop, float vol) {
    if (engine::AudioSource* channel = musicChannel.Get()) PlayOn(*channel, path, loop, vol);
}

// A looping effect holds its channel until something stops it. Empty references are skipped.
engine::AudioSource* SoundManager::FindAudioChannel() const {
    for (auto& ref : audioChannels)
        if (engine::AudioSource* channel = ref.Get(); channel && !channel->isPlaying()) return channel;
    return nullptr;
}

void SoundManager::StopSound() {
    for (auto& ref : audioChannels)
        if (engine::AudioSource* channel = ref.Get()) channel->mute = true;
    soundOpen = false;
    engine::Prefs::SetInt(kSoundKey, SOUND_MUTE);
}

// Effects still running are heard again from the point they have reached, since muting did not
// stop them.
void SoundManager::ResumeSound() {
    for (auto& ref : audioChannels)
        if (engine::AudioSource* channel = ref.Get()) channel->mute = false;
    engine::Prefs::SetInt(kSoundKey, SOUND_OPEN);
    soundOpen = true;
}

void SoundManager::StopMusic() {
    if (engine::AudioSource* channel = musicChannel.Get()) channel->mute = true;
    musicOpen = false;
    engine::Prefs::SetInt(kMusicKey, SOUND_MUTE);
}

void SoundManager::ResumeMusic() {
    if (engine::AudioSource* channel = musicChannel.Get()) channel->mute = false;
    musicOpen = true;
    engine::Prefs::SetInt(kMusicKey, SOUND_OPEN);
}

void SoundManager::ChangePitch() {
    for (auto& ref : audioChannels)
        if (engine::AudioSource* channel = ref.Get(); channel && channel->isPlaying()) channel->pitch = 0.7f;
}

void SoundManager::ResumePitch() {
    for (auto& ref : audioChannels)
        if (engine::AudioSource* channel = ref.Get()) channel->pitch = 1.f;
}

void SoundManager::ClearAllAudioClip() {
    for (auto& ref : audioChannels)
        if (engine::AudioSource* channel = ref.Get()) channel->clip = nullptr;
}

void SoundManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    audioChannels.clear();
    // With the default count of 10 this adds 11 sources to the object, the last one for music. The
    // order made here is the order in which FindAudioChannel tries them.
    for (int i = 0; i < audioChannelCount; ++i) {
        auto* channel = gameObject()->AddComponent<engine::AudioSource>();
        channel->playOnAwake = false;
        audioChannels.emplace_back(channel);
    }
    musicChannel = gameObject()->AddComponent<engine::AudioSource>();
    musicChannel->playOnAwake = false;
}

// The Resume and Stop methods also write the value back, so a first start, with no key yet, stores
// 1 for both switches.
void SoundManager::Start() {
    switch (engine::Prefs::GetInt(kSoundKey, SOUND_OPEN)) {
    case SOUND_OPEN:
        ResumeSound();
        break;
    case SOUND_MUTE:
        StopSound();
        break;
    default:
        break;
    }
    switch (engine::Prefs::GetInt(kMusicKey, SOUND_OPEN)) {
    case SOUND_OPEN:
        ResumeMusic();
        break;
    case SOUND_MUTE:
        StopMusic();
        break;
    default:
        break;
    }
}

void SoundManager::Reflect(engine::TypeBuilder<SoundManager>& t) {
    Singleton<SoundManager>::Reflect(t);
    t.Field("audioChannelCount", &SoundManager::audioChannelCount);
    t.State("audioChannels", &SoundManager::audioChannels);
    t.State("musicChannel", &SoundManager::musicChannel);
    t.State("soundOpen", &SoundManager::soundOpen);
    t.State("musicOpen", &SoundManager::musicOpen);
    t.Getter("SoundOpen", &SoundManager::SoundOpen);
    t.Getter("MusicOpen", &SoundManager::MusicOpen);
    t.Op("PlayAudio", &SoundManager::PlayAudioByName);
    t.Op("PlayMusic", &SoundManager::PlayMusic);
    t.Op("StopSound", &SoundManager::StopSound);
    t.Op("ResumeSound", &SoundManager::ResumeSound);
    t.Op("StopMusic", &SoundManager::StopMusic);
    t.Op("ResumeMusic", &SoundManager::ResumeMusic);
    t.Op("ChangePitch", &SoundManager::ChangePitch);
    t.Op("ResumePitch", &SoundManager::ResumePitch);
    t.Op("ClearAllAudioClip", &SoundManager::ClearAllAudioClip);
}
