#pragma once
// Plays every sound: effects on a pool of channels (first free one, in creation order) and
// music on a channel of its own. Sounds are named by SoundType enumerator; the clip is the
// audio resource "Sound/" + name. Survives scene loads.
//
// The two switches ("SoundVomo" for effects, "MusicKey" for music: 1 on, 2 off, absent = on)
// mute their channels rather than stop them, so a muted effect still occupies its channel.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/Singleton.h"

namespace engine {
class AudioSource;
}
enum class SoundType;

class SoundManager : public engine::Singleton<SoundManager> {
public:
    int audioChannelCount = 10;
    std::vector<engine::Ref<engine::AudioSource>> audioChannels;
    engine::Ref<engine::AudioSource> musicChannel;

private:
    bool soundOpen = true;
    bool musicOpen = true;

public:
    static constexpr int SOUND_OPEN = 1;
    static constexpr int SOUND_MUTE = 2;

    bool SoundOpen() const { return soundOpen; }
    bool MusicOpen() const { return musicOpen; }

    /// Plays an effect on the first free channel and returns it; nullptr (error line
    /// "null == audio source") when every channel is busy. A missing clip plays silence.
    /// The channel is valid for this frame; keep a Ref to hold on to it.
    engine::AudioSource* PlayAudio(const std::string& path, bool loop, float vol);
    /// The manager's PlayAudio of the clip named after `sound`, once: how the game plays
    /// an effect (a click, a pickup, a hit).
    static engine::AudioSource* PlaySound(SoundType sound, float vol = 1.0f);
    /// PlayAudio at a pitch drawn from [1 - spread, 1 + spread] (its own random numbers, so the
    /// game's stay as they were), unless `maxPerFrame` plays of the same sound have already
    /// started in this frame: then nothing plays and nullptr comes back, without an error
    /// line. A burst of the same sound (ore picked up by the handful) stays a few voices,
    /// each a little different. A later PlayAudio on the channel plays at pitch 1 again.
    engine::AudioSource* PlayAudioVaried(const std::string& path, float vol, float spread, int maxPerFrame);
    /// Replaces the music; nothing without a music channel.
    void PlayMusic(const std::string& path, bool loop, float vol);
    /// The first channel that is not playing; nullptr when all are.
    engine::AudioSource* FindAudioChannel() const;

    /// Mutes every effect channel and stores 2 under "SoundVomo".
    void StopSound();
    /// Unmutes every effect channel and stores 1 under "SoundVomo".
    void ResumeSound();
    /// Mutes the music channel and stores 2 under "MusicKey".
    void StopMusic();
    /// Unmutes the music channel and stores 1 under "MusicKey".
    void ResumeMusic();
    /// Pitch 0.7 on the effect channels playing now; idle ones keep theirs.
    void ChangePitch();
    /// Pitch 1 on every effect channel.
    void ResumePitch();
    /// Takes the clip off every effect channel (a playing one falls silent at the frame's end).
    void ClearAllAudioClip();

    /// Survives scene loads; creates the effect channels and the music channel.
    void Awake() override;
    /// Applies the stored switches, effects first; values other than 1 and 2 are ignored.
    void Start() override;

    static void Reflect(engine::TypeBuilder<SoundManager>& t);

private:
    std::vector<bool> m_pitchVaried;               // per effect channel: its pitch was drawn
    std::map<std::string, int> m_startedThisFrame; // varied plays per sound in m_countedFrame
    uint64_t m_countedFrame = 0;
    uint32_t m_pitchRandom = 0x2545F491u;

    // The driver's and scene bindings' way to PlayAudio (a handle instead of a pointer).
    engine::Ref<engine::AudioSource> PlayAudioByName(const std::string& path, bool loop, float vol);
};
