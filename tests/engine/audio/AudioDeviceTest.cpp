// The SDL_mixer path, on SDL's dummy driver (these machines have no sound device). The
// dummy driver plays in real time, so these tests wait (briefly, with a cap) for sounds.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <thread>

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
    auto le = [](uint32_t v, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += char((v >> (8 * i)) & 0xff);
        return out;
    };
    const std::string wav = "RIFF" + le(36 + bytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) +
                            le(rate, 4) + le(rate * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(bytes, 4) +
                            std::string(bytes, '\0');
    std::string error;
    auto music = Source("Sound/none", true);
    music->clip = AudioClip::FromFile(dir.Write("long.wav", wav), error);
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

} // namespace

TEST(MixerGainTest, AVolumeOfTwoDoublesTheSamplesAndClipsAtFullScale) {
    int16_t samples[] = {0, 1000, -1000, 16383, 20000, -20000, 32767, -32768};
    const int16_t want[] = {0, 2000, -2000, 32766, 32767, -32768, 32767, -32768};
    engine::MixerDevice::ApplyGain(samples, std::size(samples), 2.f);
    for (size_t i = 0; i < std::size(samples); ++i)
        EXPECT_EQ(samples[i], want[i]) << i;
}
