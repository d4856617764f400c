// The SDL_mixer path, on SDL's dummy driver (these machines have no sound device). The
// dummy driver plays in real time, so these tests wait (briefly, with a cap) for sounds.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <thread>

#include <SDL2/SDL.h>

#include "engine/audio/MixerDevice.h"
#include "tests/engine/audio/AudioFixture.h"

using namespace engine;

namespace {

constexpr auto kCap = std::chrono::seconds(5);

/// Forces the first open to fail, so that the fallback runs wherever the tests run.
struct BogusDriver {
    BogusDriver() { setenv("SDL_AUDIODRIVER", "stonedelver-no-such-driver", 1); }
};

class AudioDeviceTest : public audiotest::AudioTest {
protected:
    AudioDeviceTest()
        : AudioTest(AudioBackendKind::Device) {}

    /// Steps frames (with short real pauses) until `done` holds or the cap runs out.
    template <class F> bool StepUntil(F done) {
        auto end = std::chrono::steady_clock::now() + kCap;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            engine.Step(1.f / 30);
        }
        return true;
    }

    BogusDriver bogus;
    LogCapture log;
};

TEST_F(AudioDeviceTest, FallsBackToTheDummyDriverWithOneLogLine) {
    EXPECT_EQ(audio->kind(), AudioBackendKind::Device);
    EXPECT_EQ(audio->driverName(), "dummy");
    EXPECT_TRUE(audio->usingDummyFallback());
    EXPECT_EQ(log.Count("dummy audio driver"), 1u);
    EXPECT_EQ(std::string(std::getenv("SDL_AUDIODRIVER")), "dummy");
}

TEST_F(AudioDeviceTest, FinishArrivesThroughTheMainThreadQueue) {
    auto* s = Source("Sound/blip"); // 0.05 s
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Wait without stepping: the mixer finishes on its thread and only posts the news.
    auto* device = audio;
    auto end = std::chrono::steady_clock::now() + kCap;
    while (device->mixerChannelsPlaying() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(device->mixerChannelsPlaying(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(s->isPlaying()); // nothing changes on the main thread until a frame runs
    EXPECT_EQ(device->voiceCount(), 1u);
    engine.Step(1.f / 30);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
    EXPECT_EQ(device->voiceCount(), 0u);
}

TEST_F(AudioDeviceTest, LoopingSoundPlaysOnUntilStopped) {
    auto* s = Source("Sound/blip", true);
    s->Play();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(
        StepUntil([&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300); }));
    EXPECT_TRUE(s->isPlaying()); // six lengths and more
    s->pitch = 0.7f;             // restarts in place at the new speed
    s->volume = 0.2f;
    engine.Step(1.f / 30);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio->voiceCount(), 0u);
}

TEST_F(AudioDeviceTest, OggAndPitchedSoundsEndOnTheirOwn) {
    struct Case {
        const char* path;
        float pitch;
    } cases[] = {{"Sound/tone", 3.f}, {"Sound/blip", 0.5f}, {"Sound/beep", 2.f}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto* s = Source(c.path);
        s->pitch = c.pitch;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        EXPECT_TRUE(StepUntil([&] { return !s->isPlaying(); }));
    }
}

TEST_F(AudioDeviceTest, ALongSoundIsHeldDecodedOnlyWhileItPlays) {
    testsupport::TempDataDir dir{"audio"};
    // Seven seconds of silence, 16-bit stereo at the device's rate: 1.2 MB decoded.
    const uint32_t rate = 44100, bytes = rate * 4 * 7;
    std::string error;
    auto music = Source("Sound/none", true);
    music->clip = AudioClip::FromFile(dir.Write("long.wav", audiotest::Wav(rate, 2, rate * 7)), error);
    ASSERT_TRUE(music->clip) << error;
    auto* blip = Source("Sound/blip");
    blip->Play();
    const size_t shortBytes = audio->decodedBytes();
    EXPECT_GT(shortBytes, 0u);
    music->Play();
    EXPECT_GE(audio->decodedBytes(), shortBytes + bytes);
    music->Stop();
    EXPECT_EQ(audio->decodedBytes(), shortBytes) << "the long one goes, the short one stays";
    music->Play(); // decoded again
    EXPECT_GE(audio->decodedBytes(), shortBytes + bytes);
    EXPECT_TRUE(music->isPlaying());
}

/// Long clips (music) stream from their files on the mixer's music stream.
class AudioStreamTest : public AudioDeviceTest {
protected:
    /// A source with twelve seconds of a quiet tone in Ogg Vorbis (mono, 22 kHz: 16 KB of
    /// file, 2.1 MB when decoded at the device's rate).
    AudioSource* Music(bool loop = false) {
        auto* s = Source("Sound/music", loop);
        EXPECT_TRUE(s->clip);
        return s;
    }
    /// Waits until the mixer has the stream past `seconds`.
    bool StreamPast(double seconds) {
        return StepUntil([&] { return audio->streamPosition() > seconds; });
    }
    static constexpr int kSeconds = 12;
};

TEST_F(AudioStreamTest, ALongClipStreamsWithoutBeingDecodedAndStops) {
    auto* blip = Source("Sound/blip");
    blip->Play();
    const size_t shortBytes = audio->decodedBytes();
    auto* music = Music();
    ASSERT_TRUE(music->clip->streamed());
    EXPECT_FLOAT_EQ(music->clip->length(), float(kSeconds));
    music->Play();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(audio->streaming(*music));
    EXPECT_FALSE(audio->streaming(*blip));
    EXPECT_EQ(audio->decodedBytes(), shortBytes);
    EXPECT_GE(audio->mixerChannelsPlaying(), 1);
    ASSERT_TRUE(StreamPast(0.1));
    EXPECT_GT(music->time(), 0.f); // the source's clock runs as on a mixer channel
    EXPECT_LT(music->time(), float(kSeconds));
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->time(), 0.f);
    EXPECT_FALSE(audio->streaming(*music));
    EXPECT_EQ(audio->streamPosition(), -1.0);
    EXPECT_EQ(audio->voiceCount(), blip->isPlaying() ? 1u : 0u);
    engine.Step(1.f / 30); // the halt's report is dropped: nothing else stops
    EXPECT_EQ(audio->streamPosition(), -1.0);
}

TEST_F(AudioStreamTest, PauseHoldsTheStreamWhereItIsAndUnPauseGoesOn) {
    auto* music = Music();
    music->Play();
    ASSERT_TRUE(StreamPast(0.1));
    music->Pause();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(music->isPaused());
    const double held = audio->streamPosition();
    const float time = music->time();
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        engine.Step(1.f / 30);
    }
    EXPECT_EQ(audio->streamPosition(), held);
    EXPECT_EQ(music->time(), time);
    music->UnPause();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(audio->streaming(*music)); // resumed, not started again
    ASSERT_TRUE(StreamPast(held + 0.05));
    EXPECT_GT(music->time(), time);
    // Stopped while paused, the next start plays.
    music->Pause();
    music->Stop();
    music->Play();
    EXPECT_TRUE(StreamPast(0.05));
}

TEST_F(AudioStreamTest, StreamStartsWhereSetTimePutItAndLoopsOrEnds) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        auto* music = Music(loop);
        music->SetTime(kSeconds - 0.2f);
        music->Play();
        ASSERT_TRUE(audio->streaming(*music));
        EXPECT_GE(audio->streamPosition(), kSeconds - 0.25);
        if (loop) {
            // Back at the start, and on: both the mixer and the source's clock.
            ASSERT_TRUE(
                StepUntil([&] { return audio->streamPosition() >= 0 && audio->streamPosition() < 1; }));
            ASSERT_TRUE(StepUntil([&] { return music->time() < 1.f; }));
            EXPECT_TRUE(music->isPlaying());
            EXPECT_TRUE(audio->streaming(*music));
            music->Stop();
        } else {
            // The mixer's end of the stream ends the source.
            ASSERT_TRUE(StepUntil([&] { return !music->isPlaying(); }));
            EXPECT_EQ(music->time(), 0.f);
            EXPECT_EQ(audio->streamPosition(), -1.0);
        }
        EXPECT_EQ(audio->voiceCount(), 0u);
    }
}

TEST_F(AudioStreamTest, MuteAndVolumeReachTheStreamWithoutRestartingIt) {
    auto* music = Music(true);
    music->mute = true; // the game starts its music muted
    music->Play();
    EXPECT_EQ(audio->streamVolume(), 0.f);
    EXPECT_TRUE(music->isPlaying());
    ASSERT_TRUE(StreamPast(0.1));
    const double before = audio->streamPosition();
    music->mute = false;
    music->volume = 0.5f;
    engine.Step(1.f / 30);
    EXPECT_NEAR(audio->streamVolume(), 0.5f, 1.f / 128);
    EXPECT_GE(audio->streamPosition(), before); // not from the start again
    music->volume = 1.f;
    engine.Step(1.f / 30);
    EXPECT_EQ(audio->streamVolume(), 1.f);
    EXPECT_TRUE(audio->streaming(*music));
}

TEST_F(AudioStreamTest, WhatTheStreamCannotPlayIsDecodedOntoAMixerChannel) {
    struct Case {
        const char* what;
        float pitch;
        float volume;
        bool second; // another long clip holds the stream already
    } cases[] = {
        {"pitched", 0.5f, 1.f, false}, {"amplified", 1.f, 2.f, false}, {"second music", 1.f, 1.f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* first = c.second ? Music(true) : nullptr;
        if (first) first->Play();
        auto* music = Music(true);
        music->pitch = c.pitch;
        music->volume = c.volume;
        music->Play();
        EXPECT_TRUE(music->isPlaying());
        EXPECT_FALSE(audio->streaming(*music));
        EXPECT_GT(audio->decodedBytes(), 1u << 20);
        if (first) {
            EXPECT_TRUE(audio->streaming(*first));
        }
        music->Stop();
        if (first) first->Stop();
        EXPECT_EQ(audio->decodedBytes(), 0u);
    }
    // Made louder than full while streaming: it moves onto a channel and plays on.
    auto* music = Music(true);
    music->Play();
    ASSERT_TRUE(audio->streaming(*music));
    music->volume = 2.f;
    engine.Step(1.f / 30);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(audio->streaming(*music));
    EXPECT_EQ(audio->streamPosition(), -1.0);
    EXPECT_GT(audio->decodedBytes(), 1u << 20);
}

TEST_F(AudioDeviceTest, UndecodableClipIsLoggedOnceAndPlaysNothing) {
    testsupport::TempDataDir dir{"audio"};
    // A Vorbis identification page and nothing else: the header reads, the sound does not.
    std::string page = std::string("OggS\0\2", 6) + std::string(20, '\0') + std::string(1, '\1') +
                       std::string(1, char(30)) + std::string("\x01vorbis", 7) + std::string(4, '\0') +
                       "\x01" + std::string("\x40\x1f\0\0", 4) + std::string(14, '\0');
    std::string error;
    auto clip = AudioClip::FromFile(dir.Write("broken.ogg", page), error);
    ASSERT_TRUE(clip) << error;
    auto* s = Source("Sound/none");
    s->clip = clip;
    log.Clear();
    for (int i = 0; i < 3; ++i) {
        s->Play();
        EXPECT_FALSE(s->isPlaying());
    }
    EXPECT_EQ(log.Count("broken.ogg"), 1u);
}

/// The device opened on a worker thread, as the program's window does.
class AudioBackgroundOpenTest : public audiotest::AudioTest {
protected:
    void SetUp() override {
        audio = &AudioSystem::Install(engine, AudioBackendKind::Device, DeviceOpening::InBackground);
    }
    BogusDriver bogus;
    LogCapture log;
};

TEST_F(AudioBackgroundOpenTest, SoundsStartedWhileTheDeviceOpensGoOnOnItOnceOpen) {
    // No frame has run, so the opening cannot have been taken yet: the sounds go on the clock.
    EXPECT_TRUE(audio->deviceOpening());
    EXPECT_EQ(audio->kind(), AudioBackendKind::Silent);
    auto* music = Source("Sound/tone", true);
    auto* blip = Source("Sound/blip");
    music->Play();
    blip->Play();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(audio->mixerChannelsPlaying(), 0);
    audio->FinishOpening();
    EXPECT_FALSE(audio->deviceOpening());
    EXPECT_EQ(audio->kind(), AudioBackendKind::Device);
    EXPECT_EQ(audio->driverName(), "dummy");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(audio->voiceCount(), 2u);
    EXPECT_GE(audio->mixerChannelsPlaying(), 1); // the loop at least; the blip may be over
    audio->FinishOpening();                      // nothing left to wait for
    EXPECT_EQ(log.Count("dummy audio driver"), 1u);
    music->Stop();
    EXPECT_EQ(audio->voiceCount(), blip->isPlaying() ? 1u : 0u);
}

TEST_F(AudioBackgroundOpenTest, MusicStartedWhileTheDeviceOpensStreamsFromWhereTheClockHasIt) {
    auto* music = Source("Sound/music", true);
    // No frame runs before the device is taken: a frame could take it before its clock moves.
    music->SetTime(5.5f);
    music->Play();
    EXPECT_TRUE(audio->deviceOpening());
    const float clock = music->time();
    EXPECT_EQ(clock, 5.5f);
    audio->FinishOpening();
    ASSERT_TRUE(audio->streaming(*music));
    EXPECT_GE(audio->streamPosition(), clock - 0.01);
    EXPECT_LT(audio->streamPosition(), clock + 1.0);
    EXPECT_EQ(audio->decodedBytes(), 0u);
}

/// Sound devices SDL has open (playing or paused) in this process.
int OpenSoundDevices() {
    int open = 0;
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
        open += SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED;
    return open;
}

TEST(AudioDeviceAtExitTest, ADeviceLeftForTheExitIsStillOpenOnceItsSystemIsGone) {
    // Each case in a process of its own: a device left open stays open until its process ends.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        DeviceOpening opening;
        bool leave;
        int open; // devices open once the engine is gone (and a background opening has ended)
    } cases[] = {
        {"left for the exit", DeviceOpening::Now, true, 1},
        {"closed as usual", DeviceOpening::Now, false, 0},
        {"left for the exit while opening: the opening goes on", DeviceOpening::InBackground, true, 1}};
    for (const Case& c : cases)
        EXPECT_EXIT(
            {
                setenv("SDL_AUDIODRIVER", "dummy", 1);
                {
                    engine::Engine engine(engine::EngineConfig{.resourceDir = audiotest::DataDir()});
                    engine::RegisterAudioTypes();
                    engine.scenes().CreateScene("test");
                    AudioSystem& audio = AudioSystem::Install(engine, AudioBackendKind::Device, c.opening);
                    auto* s = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
                    s->clip = engine.resources().Load<engine::AudioClip>("Sound/blip");
                    s->loop = true;
                    s->Play();
                    if (c.opening == DeviceOpening::Now &&
                        (audio.kind() != AudioBackendKind::Device || audio.mixerChannelsPlaying() != 1))
                        std::_Exit(9);
                    if (c.leave) audio.LeaveDeviceOpenAtExit();
                }
                // An opening left to go on ends on its own thread, briefly.
                const auto end = std::chrono::steady_clock::now() + kCap;
                while (c.opening == DeviceOpening::InBackground && OpenSoundDevices() == 0 &&
                       std::chrono::steady_clock::now() < end)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                std::_Exit(OpenSoundDevices());
            },
            ::testing::ExitedWithCode(c.open), "")
            << c.what;
}

} // namespace

TEST(MixerGainTest, AVolumeOfTwoDoublesTheSamplesAndClipsAtFullScale) {
    int16_t samples[] = {0, 1000, -1000, 16383, 20000, -20000, 32767, -32768};
    const int16_t want[] = {0, 2000, -2000, 32766, 32767, -32768, 32767, -32768};
    engine::MixerDevice::ApplyGain(samples, std::size(samples), 2.f);
    for (size_t i = 0; i < std::size(samples); ++i)
        EXPECT_EQ(samples[i], want[i]) << i;
}
