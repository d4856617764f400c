// SoundManager: channels, the stored switches, first-free channel choice, pitch and clips,
// survival across scene loads. Real clips from resources/Sound on the silent audio system.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Value.h"
#include "gameplay/GameplayTypes.h"
#include "shell/SoundManager.h"
#include "shell/SoundType.h"
#include "tests/support/TempDataDir.h"

namespace {

// The result doubles as clip name and argument: SoundType::BGM1 gives "BGM1", which PlayMusic
// takes and the loaded clip reports back as its name.
std::string Name(SoundType s) {
    return std::string(engine::EnumName(s));
}

// Gives each test its own engine, settings store and data directory. Make() builds a manager,
// Channel() and Playing() inspect its effect channels, and FillChannels() brings them into a known
// busy state.
class SoundManagerTest : public ::testing::Test {
protected:
    // The audio system is installed and a scene created here, before a test can call Make(), which
    // puts its object and audio sources into them.
    SoundManagerTest()
        : engine(engine::EngineConfig{.dataDir = dir.path, .seed = 3}) {
        engine::Log::SetConsole(false);
        RegisterGameTypes();
        engine::AudioSystem::Install(engine, engine::AudioBackendKind::Silent);
        engine.scenes().CreateScene("game");
    }
    // The body runs before the engine member is destroyed, so the static instance is cleared first
    // and no pointer to this test's manager carries over into the next test.
    ~SoundManagerTest() override {
        SoundManager::SetInstance(nullptr);
        engine::Log::SetConsole(true);
    }

    /// A manager created the way a scene creates it (fields first), then started.
    SoundManager* Make(int channelCount = 10) {
        engine::GameObject* go = engine::GameObject::Create("SoundManager");
        // Inactive while the component is added, so that audioChannelCount is set before
        // activation lets the manager build its channels from it.
        go->SetActive(false);
        auto* sm = go->AddComponent<SoundManager>();
        sm->audioChannelCount = channelCount;
        // The static SoundManager::PlaySound takes no manager argument, so the instance has to be
        // recorded here. A later Make() replaces it.
        SoundManager::SetInstance(sm);
        go->SetActive(true);
        // One frame lets the manager's start run, which applies the stored switches. Settings a
        // test wants honoured must be stored before Make().
        engine.StepFrames(1);
        return sm;
    }

    // An index past the channel list makes at() throw instead of reading beyond the end.
    engine::AudioSource& Channel(SoundManager* sm, size_t i) { return *sm->audioChannels.at(i).Get(); }

    /// Indices of the effect channels playing now.
    std::vector<size_t> Playing(SoundManager* sm) {
        // Indices come out in ascending order, so tests can compare the result with a literal
        // list.
        std::vector<size_t> out;
        for (size_t i = 0; i < sm->audioChannels.size(); ++i)
            if (Channel(sm, i).isPlaying()) out.push_back(i);
        return out;
    }

    /// Plays looping effects on every channel but those listed, which get the 0.1 s click.
    void FillChannels(SoundManager* sm, const std::vector<size_t>& shortOnes) {
        // Expects every channel to be free at the start. No frame passes inside the loop, so even
        // the short clicks stay busy and the i-th sound lands on channel i.
        for (size_t i = 0; i < sm->audioChannels.size(); ++i) {
            bool isShort = std::find(shortOnes.begin(), shortOnes.end(), i) != shortOnes.end();
            // The second argument is the loop flag: clicks play once and free their channel, coins
            // loop and hold theirs.
            engine::AudioSource* ch =
                sm->PlayAudio(Name(isShort ? SoundType::BtnClick1 : SoundType::GetCoin), !isShort, 1);
            // A fatal assertion in a helper returns from the helper only; the calling test carries
            // on with partly filled channels.
            ASSERT_EQ(ch, &Channel(sm, i));
        }
    }

    engine::SettingsStore& store() { return *engine.settings(); }

    // Declared before the engine because members are initialised in declaration order and the
    // engine's configuration reads dir.path. Destruction runs in reverse, so the directory
    // outlives the engine.
    testsupport::TempDataDir dir{"sound"};
    engine::Engine engine;
};

} // namespace

TEST_F(SoundManagerTest, CreationMakesTheEffectChannelsAndOneMusicChannelOnItsObject) {
    // Zero and a negative count are both valid input: -2 gives no effect channels, and the music
    // channel is still made.
    for (int count : {10, 3, 0, -2}) {
        SCOPED_TRACE(count);
        SoundManager* sm = Make(count);
        ASSERT_EQ(sm->audioChannels.size(), size_t(std::max(count, 0)));
        ASSERT_TRUE(sm->musicChannel.Exists());
        auto sources = sm->gameObject()->GetComponents<engine::AudioSource>();
        // The extra source is the music channel, so a count of 3 gives 4 sources on the object.
        ASSERT_EQ(sources.size(), sm->audioChannels.size() + 1);
        // The sources keep their order of creation: effect channels first, in list order, then the
        // music channel last.
        for (size_t i = 0; i < sm->audioChannels.size(); ++i)
            EXPECT_EQ(sources[i], sm->audioChannels[i].Get());
        EXPECT_EQ(sources.back(), sm->musicChannel.Get());
        // Removes this pass's manager at once, so the next count starts without it.
        engine.DestroyImmediate(sm->gameObject());
    }
}

TEST_F(SoundManagerTest, StartAppliesTheStoredSwitchesAndStoresOneOnAFreshInstall) {
    struct Case {
        std::optional<int> sound, music;
        bool soundOn, musicOn;
        int soundAfter, musicAfter;
    };
    // Stored 1 means on and 2 means muted. A missing key counts as on and is written back as 1.
    const Case cases[] = {
        {std::nullopt, std::nullopt, true, true, 1, 1}, // fresh install
        {2, 1, false, true, 2, 1},
        {1, 2, true, false, 1, 2},
        {2, 2, false, false, 2, 2},
        {7, 0, true, true, 7, 0}, // unknown values are ignored and left stored
    };
    for (const Case& c : cases) {
        // Prints -1 for a key that is not stored.
        SCOPED_TRACE(testing::Message() << c.sound.value_or(-1) << "/" << c.music.value_or(-1));
        // The previous row's start may have written both keys; without this wipe, the missing-key
        // case would depend on row order.
        store().DeleteAll();
        if (c.sound) store().SetInt("SoundVomo", *c.sound);
        if (c.music) store().SetInt("MusicKey", *c.music);
        SoundManager* sm = Make();
        EXPECT_EQ(sm->SoundOpen(), c.soundOn);
        EXPECT_EQ(sm->MusicOpen(), c.musicOn);
        for (auto& ch : sm->audioChannels)
            EXPECT_EQ(ch->mute, !c.soundOn);
        EXPECT_EQ(sm->musicChannel->mute, !c.musicOn);
        // The fallback -100 matches no expected value, so a key that was never written fails the
        // check.
        EXPECT_EQ(store().GetInt("SoundVomo", -100), c.soundAfter);
        EXPECT_EQ(store().GetInt("MusicKey", -100), c.musicAfter);
        engine.DestroyImmediate(sm->gameObject());
    }
}

TEST_F(SoundManagerTest, MutedMusicPlaysSilentlyAndBecomesAudibleWithoutRestarting) {
    // Stored before Make(), since the switch is read when the manager starts.
    store().SetInt("MusicKey", SoundManager::SOUND_MUTE);
    SoundManager* sm = Make();
    engine::AudioSource& music = *sm->musicChannel.Get();
    EXPECT_TRUE(music.mute);

    sm->PlayMusic(Name(SoundType::BGM1), true, 0.5f);
    ASSERT_TRUE(music.clip);
    EXPECT_EQ(music.clip->name(), "BGM1");
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(music.loop);
    EXPECT_FLOAT_EQ(music.volume, 0.5f);
    EXPECT_TRUE(Playing(sm).empty()) << "music never takes an effect channel";

    engine.StepFrames(30);
    // Thirty frames take the muted music past 0.9 s: muting silences it but does not hold its
    // position.
    const float before = music.time();
    EXPECT_GT(before, 0.9f);
    sm->ResumeMusic();
    EXPECT_FALSE(music.mute);
    EXPECT_TRUE(sm->MusicOpen());
    EXPECT_EQ(store().GetInt("MusicKey"), SoundManager::SOUND_OPEN);
    engine.StepFrames(1);
    EXPECT_TRUE(music.isPlaying());
    // A restart would have put the position back near zero, so a time beyond the earlier one shows
    // the same playback went on.
    EXPECT_GT(music.time(), before);

    // New music replaces the old on the same channel.
    sm->PlayMusic(Name(SoundType::BGM2), true, 0.5f);
    EXPECT_EQ(music.clip->name(), "BGM2");
    // Here the position does fall below the earlier one, because the new clip starts from its
    // beginning.
    EXPECT_LT(music.time(), before);
}

TEST_F(SoundManagerTest, EffectsTakeTheFirstFreeChannelAndAreRefusedWhenAllAreBusy) {
    SoundManager* sm = Make();
    // All ten channels are busy afterwards, but 3 and 6 only for the length of a click.
    FillChannels(sm, {3, 6});
    engine::LogCapture log;
    EXPECT_EQ(sm->PlayAudio(Name(SoundType::Attack), false, 1), nullptr);
    EXPECT_EQ(sm->FindAudioChannel(), nullptr);
    EXPECT_TRUE(log.Contains("null == audio source"));
    EXPECT_EQ(Playing(sm).size(), 10u) << "a refused effect interrupts nothing";

    engine.StepFrames(6); // the two 0.1 s clicks end
    EXPECT_EQ(Playing(sm).size(), 8u);
    // Of the two free channels the lower index is taken first, then 6. With both in use again, the
    // third request below is refused.
    EXPECT_EQ(sm->PlayAudio(Name(SoundType::Attack), false, 1), &Channel(sm, 3));
    EXPECT_EQ(sm->PlayAudio(Name(SoundType::Attack), false, 1), &Channel(sm, 6));
    EXPECT_EQ(Channel(sm, 6).clip->name(), "Attack");
    EXPECT_FALSE(Channel(sm, 6).loop);
    EXPECT_EQ(sm->PlayAudio(Name(SoundType::Attack), false, 1), nullptr);

    // Looping effects stay busy until something stops them.
    engine.StepFrames(60);
    // The two Attack sounds on 3 and 6 have ended by now, which leaves the eight looping coins.
    EXPECT_EQ(Playing(sm), (std::vector<size_t>{0, 1, 2, 4, 5, 7, 8, 9}));
    Channel(sm, 8).Stop();
    // Channels 3, 6 and 8 are free here; the search returns the lowest index, not the one freed
    // last.
    EXPECT_EQ(sm->FindAudioChannel(), &Channel(sm, 3));
}

TEST_F(SoundManagerTest, PlaySoundPlaysTheClipNamedAfterTheSoundOnceOnTheFirstFreeChannel) {
    struct Case {
        SoundType sound;
        float volume;
        size_t channel;
    };
    // No frame passes between the rows, so each earlier sound still holds its channel and the next
    // one moves up by one: 0, 1, 2.
    const Case cases[] = {
        {SoundType::BtnClick1, 1.f, 0}, {SoundType::WeaponHi1, 2.f, 1}, {SoundType::Attack, 0.5f, 2}};
    SoundManager* sm = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.sound));
        engine::AudioSource* ch = SoundManager::PlaySound(c.sound, c.volume);
        ASSERT_EQ(ch, &Channel(sm, c.channel));
        ASSERT_TRUE(ch->clip);
        EXPECT_EQ(ch->clip->name(), Name(c.sound));
        EXPECT_FALSE(ch->loop);
        // The volume is stored as given, without clamping: 2 stays 2.
        EXPECT_EQ(ch->volume, c.volume);
        EXPECT_TRUE(ch->isPlaying());
    }
    // The returned pointer is used unchecked, which relies on a free channel; only three of the
    // ten are taken so far.
    EXPECT_EQ(SoundManager::PlaySound(SoundType::FoodHi)->volume, 1.f) << "the volume defaults to 1";
}

TEST_F(SoundManagerTest, WithoutEffectChannelsEveryEffectIsRefusedButMusicPlays) {
    SoundManager* sm = Make(0);
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sm->PlayAudio(Name(SoundType::BtnClick1), false, 1), nullptr);
    // One message per refused call, three in all.
    EXPECT_EQ(log.Count("null == audio source"), 3u);
    sm->PlayMusic(Name(SoundType::BGM2), true, 0.5f);
    EXPECT_TRUE(sm->musicChannel->isPlaying());
}

TEST_F(SoundManagerTest, AMissingClipLeavesTheChannelSilentAndFree) {
    SoundManager* sm = Make();
    engine::LogCapture log;
    engine::AudioSource* ch = sm->PlayAudio("NoSuchSound", false, 1);
    // A missing clip still returns the channel, so a non-null result does not prove that something
    // is playing. Null is the answer when no channel is free.
    ASSERT_EQ(ch, &Channel(sm, 0));
    EXPECT_FALSE(ch->clip);
    EXPECT_FALSE(ch->isPlaying());
    EXPECT_FALSE(log.Contains("null == audio source"));
    // Having nothing to play, the channel is offered again to the next effect.
    EXPECT_EQ(sm->FindAudioChannel(), ch);
}

TEST_F(SoundManagerTest, TheEffectSwitchMutesChannelsThatStayBusyAndStoresItsValue) {
    SoundManager* sm = Make();
    engine::AudioSource* loud = sm->PlayAudio(Name(SoundType::KingHi1), false, 1);
    sm->StopSound();
    EXPECT_FALSE(sm->SoundOpen());
    EXPECT_EQ(store().GetInt("SoundVomo"), SoundManager::SOUND_MUTE);
    EXPECT_TRUE(loud->mute);
    EXPECT_TRUE(loud->isPlaying()) << "muted, not stopped";
    // A muted channel still counts as busy, so the search passes over channel 0.
    EXPECT_EQ(sm->FindAudioChannel(), &Channel(sm, 1));

    engine::AudioSource* quiet = sm->PlayAudio(Name(SoundType::GetCoin), false, 2);
    EXPECT_EQ(quiet, &Channel(sm, 1));
    // An effect started while the switch is off takes a channel as usual and is muted from the
    // start, so ResumeSound can make it audible midway.
    EXPECT_TRUE(quiet->mute);
    EXPECT_FLOAT_EQ(quiet->volume, 2.f) << "above 1 amplifies";
    EXPECT_FALSE(sm->musicChannel->mute) << "music has its own switch";

    sm->ResumeSound();
    EXPECT_TRUE(sm->SoundOpen());
    EXPECT_EQ(store().GetInt("SoundVomo"), SoundManager::SOUND_OPEN);
    for (auto& ch : sm->audioChannels)
        EXPECT_FALSE(ch->mute);
    EXPECT_TRUE(quiet->isPlaying());
}

TEST_F(SoundManagerTest, ThePauseScreenSwitchTogglesBothAndTheNextStartRestoresThem) {
    SoundManager* sm = Make();
    sm->StopMusic();
    sm->StopSound();
    // Literal numbers rather than the constants, which pins the values kept in the store: 2 for
    // muted, and 1 for on further down.
    EXPECT_EQ(store().GetInt("MusicKey"), 2);
    EXPECT_EQ(store().GetInt("SoundVomo"), 2);
    // With the first manager gone, the second can only learn the switches from the store.
    engine.DestroyImmediate(sm->gameObject());

    SoundManager* next = Make();
    EXPECT_FALSE(next->SoundOpen());
    EXPECT_FALSE(next->MusicOpen());
    next->ResumeMusic();
    next->ResumeSound();
    EXPECT_TRUE(next->SoundOpen());
    EXPECT_TRUE(next->MusicOpen());
    EXPECT_EQ(store().GetInt("MusicKey"), 1);
    EXPECT_EQ(store().GetInt("SoundVomo"), 1);
}

TEST_F(SoundManagerTest, ChangePitchTouchesOnlyPlayingChannelsAndResumePitchResetsAll) {
    SoundManager* sm = Make();
    // Only channels 1 and 3 keep playing.
    FillChannels(sm, {});
    for (size_t i = 0; i < 10; ++i)
        if (i != 1 && i != 3) Channel(sm, i).Stop();
    // Set on a stopped channel, so a ChangePitch that touched idle channels too would overwrite it
    // with 0.7.
    Channel(sm, 5).pitch = 1.4f;
    sm->ChangePitch();
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Playing channels 1 and 3 drop to 0.7, idle channel 5 keeps its 1.4, and the other idle
        // ones keep 1.
        float expected = i == 1 || i == 3 ? 0.7f : i == 5 ? 1.4f : 1.f;
        EXPECT_FLOAT_EQ(Channel(sm, i).pitch, expected);
    }
    // Unlike ChangePitch, this reaches stopped channels as well: channel 5 goes from 1.4 back to
    // 1.
    sm->ResumePitch();
    for (size_t i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(Channel(sm, i).pitch, 1.f);
}

TEST_F(SoundManagerTest, ClearAllAudioClipEmptiesEveryEffectChannelAndSilencesThem) {
    SoundManager* sm = Make();
    FillChannels(sm, {});
    sm->PlayMusic(Name(SoundType::BGM1), true, 0.5f);
    sm->ClearAllAudioClip();
    engine.StepFrames(1);
    for (auto& ch : sm->audioChannels) {
        EXPECT_FALSE(ch->clip);
        EXPECT_FALSE(ch->isPlaying());
    }
    EXPECT_TRUE(sm->musicChannel->clip) << "only effect channels";
    EXPECT_TRUE(sm->musicChannel->isPlaying());
}

TEST_F(SoundManagerTest, TheManagerAndItsMusicSurviveASceneLoad) {
    SoundManager* sm = Make();
    engine::GameObject* sceneObject = engine::GameObject::Create("SceneObject");
    // The Ref can be asked whether its object still exists after the scene change, when the raw
    // pointer may dangle.
    engine::Ref<engine::GameObject> sceneRef(sceneObject);
    sm->PlayMusic(Name(SoundType::BGM2), true, 0.5f);
    // The manager's object lives in the scene kept across loads, not in "game", where it was
    // created.
    EXPECT_EQ(sm->gameObject()->scene(), engine.scenes().dontDestroyScene());

    engine.scenes().CreateScene("next");
    engine.StepFrames(1);
    EXPECT_FALSE(sceneRef.Exists());
    ASSERT_EQ(SoundManager::Instance(), sm);
    EXPECT_TRUE(sm->musicChannel->isPlaying());
    EXPECT_NE(sm->PlayAudio(Name(SoundType::BtnClick1), false, 1), nullptr);
}

TEST_F(SoundManagerTest, OperationsAreCallableByNameWithTheirArguments) {
    SoundManager* sm = Make();
    const engine::TypeInfo& type = engine::TypeOf<SoundManager>();
    // Finds an operation by name in the reflected type and calls it with loosely typed values. The
    // fatal assertion leaves only the lambda, not the test.
    auto call = [&](const char* op, std::vector<engine::Value> args) {
        const engine::OpInfo* info = type.FindOp(op);
        ASSERT_NE(info, nullptr) << op;
        engine::ReadContext c;
        EXPECT_TRUE(info->call(sm, args, c).has_value()) << op;
    };
    call("PlayAudio", {"GetCoin", false, 1.0});
    EXPECT_TRUE(Channel(sm, 0).isPlaying());
    call("StopSound", {});
    EXPECT_TRUE(Channel(sm, 0).mute);
    call("PlayMusic", {"BGM1", true, 0.5});
    EXPECT_TRUE(sm->musicChannel->isPlaying());
    call("StopMusic", {});
    EXPECT_TRUE(sm->musicChannel->mute);
    call("ResumeMusic", {});
    call("ResumeSound", {});
    EXPECT_FALSE(Channel(sm, 0).mute);
    // ChangePitch affects playing channels only, so this relies on the coin from the first call
    // still sounding; no frame has been stepped since.
    call("ChangePitch", {});
    EXPECT_FLOAT_EQ(Channel(sm, 0).pitch, 0.7f);
    call("ResumePitch", {});
    call("ClearAllAudioClip", {});
    EXPECT_FALSE(Channel(sm, 0).clip);
}

TEST_F(SoundManagerTest, AVariedSoundStartsAtMostTheLimitPerFrameEachAtItsOwnPitch) {
    SoundManager* sm = Make();
    const std::string coin = Name(SoundType::GetCoin);
    engine::LogCapture log;
    std::vector<engine::AudioSource*> started;
    for (int i = 0; i < 6; ++i)
        started.push_back(sm->PlayAudioVaried(coin, 1, 0.08f, 2));
    EXPECT_NE(started[0], nullptr);
    EXPECT_NE(started[1], nullptr);
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(started[i], nullptr) << i;
    EXPECT_EQ(Playing(sm), (std::vector<size_t>{0, 1}));
    EXPECT_FALSE(log.Contains("null == audio source")) << "a sound held back is not an error";
    for (size_t i : {0u, 1u}) {
        // A spread of 0.08 around 1 gives pitches from 0.92 to 1.08.
        EXPECT_GE(Channel(sm, i).pitch, 0.92f);
        EXPECT_LE(Channel(sm, i).pitch, 1.08f);
    }
    EXPECT_NE(Channel(sm, 0).pitch, Channel(sm, 1).pitch);
    // Another sound is not held back by the coin's count.
    EXPECT_NE(sm->PlayAudioVaried(Name(SoundType::Attack), 1, 0.f, 2), nullptr);

    // The next frame starts counting again.
    engine.StepFrames(1);
    EXPECT_NE(sm->PlayAudioVaried(coin, 1, 0.08f, 2), nullptr);

    // A plain effect on a channel a varied one used plays at pitch 1.
    engine.StepFrames(30);
    // Channel 0 must be free again, so that the plain effect below lands on a channel whose pitch
    // had been varied.
    ASSERT_EQ(Playing(sm), std::vector<size_t>{});
    EXPECT_EQ(sm->PlayAudio(Name(SoundType::BtnClick1), false, 1), &Channel(sm, 0));
    EXPECT_FLOAT_EQ(Channel(sm, 0).pitch, 1.f);
}
