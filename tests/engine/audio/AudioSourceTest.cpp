/*
 * Plays short clips on the silent backend and checks the playing flag, position and voice count
 * after an exact number of frames. Each test gets its own engine from the fixture, puts a source
 * on a new object with Source(), starts it with Play() and moves the clock by stepping the engine.
 * The expected frame numbers follow from clip length, pitch and frame time, so changing the clip
 * or kFrame means working them out again. Later tests reach the same source through reflection,
 * and the last one uses an engine where nobody installed the audio system.
 */
#include <cmath>

#include "engine/core/Reflection.h"
#include "tests/engine/audio/AudioFixture.h"

using namespace engine;

namespace {

class AudioSourceTest : public audiotest::AudioTest {};

// The 0.25 s clip spans 7.5 of these frames, so its end falls between two frames and float
// rounding cannot tip the result: 7 frames are 0.233 s, 8 are 0.267 s.
constexpr float kFrame = 1.f / 30;

TEST_F(AudioSourceTest, PlaysForExactlyItsLengthScaledByPitch) {
    // beep.wav lasts 0.25 s; the last frame that still plays is the last one before
    // length / pitch seconds have passed.
    struct Case {
        float pitch;
        // At pitch 2 the clip takes 0.125 s, or 3.75 frames, so frame 3 is the last; at 0.4 it
        // takes 0.625 s, or 18.75 frames, so frame 18 is.
        int lastPlayingFrame;
    } cases[] = {{1.f, 7}, {2.f, 3}, {0.4f, 18}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        auto* s = Source("Sound/beep");
        s->pitch = c.pitch;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        engine.StepFrames(c.lastPlayingFrame, kFrame);
        EXPECT_TRUE(s->isPlaying());
        // time() is the position in the clip, not the seconds since Play: 3 frames at pitch 2 take
        // 0.1 s but read 0.2.
        EXPECT_NEAR(s->time(), c.lastPlayingFrame * kFrame * c.pitch, 1e-4);
        engine.Step(kFrame);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->time(), 0.f);
        // Finished sources stay in the scene for the next case, so the count is zero only if each
        // one gave its voice back.
        EXPECT_EQ(audio->voiceCount(), 0u);
    }
}

TEST_F(AudioSourceTest, LoopingSourceGoesOnAndWrapsItsTime) {
    auto* s = Source("Sound/beep", true);
    s->Play();
    engine.StepFrames(40, kFrame); // 1.33 s: more than five lengths
    EXPECT_TRUE(s->isPlaying());
    // 40 frames are 1.3333 s; less five passes of 0.25 s that leaves 0.0833 s.
    EXPECT_NEAR(s->time(), std::fmod(40 * kFrame, 0.25f), 1e-4);
    s->loop = false; // ends at the end of the current pass
    // The current pass has 0.1667 s left, which is 5 frames to the dot; 8 leave room for rounding.
    engine.StepFrames(8, kFrame);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsClampedToItsRangeAndMayAmplify) {
    // Values above 1 amplify up to a ceiling of 4, negatives read as 0, and so does NaN, which
    // needs its own row because it compares false with both bounds.
    struct Case {
        float set;
        float read;
    } cases[] = {{2.f, 2.f}, {9.f, 4.f},  {1.f, 1.f},          {0.3f, 0.3f},
                 {0.f, 0.f}, {-1.f, 0.f}, {std::nanf(""), 0.f}};
    auto* s = Source("Sound/beep");
    const FieldInfo* field = TypeOf<AudioSource>().FindField("volume");
    ASSERT_TRUE(field);
    for (auto& c : cases) {
        SCOPED_TRACE(c.set);
        s->volume = c.set;
        EXPECT_FLOAT_EQ(s->volume, c.read);
        // No case expects 0.5, so a field setter that did nothing would be noticed.
        s->volume = 0.5f;
        ReadContext rc;
        ASSERT_TRUE(field->Set(s, Value(double(c.set)), rc)); // as scene data and the driver set it
        EXPECT_FLOAT_EQ(s->volume, c.read);
    }
}

TEST_F(AudioSourceTest, MutedSourceKeepsPlayingSilently) {
    auto* s = Source("Sound/beep");
    s->mute = true;
    s->Play();
    engine.StepFrames(7, kFrame);
    EXPECT_TRUE(s->isPlaying()); // a muted channel still counts as busy
    s->mute = false;
    engine.Step(kFrame);
    EXPECT_FALSE(s->isPlaying()); // unmuting neither restarts nor extends it
}

TEST_F(AudioSourceTest, StopRewindsAndPauseHoldsThePosition) {
    auto* s = Source("Sound/beep");
    s->Play();
    engine.StepFrames(3, kFrame);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // 30 frames are a full second, four times the clip, so a position that kept running would have
    // reached the end.
    engine.StepFrames(30, kFrame);
    EXPECT_NEAR(s->time(), 3 * kFrame, 1e-5);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    engine.StepFrames(4, kFrame); // 7 frames played in all
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPaused());
    EXPECT_EQ(s->time(), 0.f);
    EXPECT_EQ(audio->voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayRestartsAndSetTimeMovesThePosition) {
    auto* s = Source("Sound/beep");
    s->Play();
    engine.StepFrames(5, kFrame);
    s->Play();
    EXPECT_EQ(s->time(), 0.f);
    engine.StepFrames(7, kFrame);
    EXPECT_TRUE(s->isPlaying()); // 12 frames since the first Play, 7 since the second
    s->SetTime(0.2f);
    // From 0.2 s only 0.05 s is left, which is 1.5 frames, so the second frame ends it.
    engine.StepFrames(2, kFrame);
    EXPECT_FALSE(s->isPlaying());
    s->SetTime(9.f); // clamped to the clip
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
}

TEST_F(AudioSourceTest, GoingAwayStopsTheSound) {
    struct Case {
        const char* what;
        void (*act)(AudioSource*);
    } cases[] = {
        {"disable", [](AudioSource* s) { s->SetEnabled(false); }},
        {"deactivate", [](AudioSource* s) { s->gameObject()->SetActive(false); }},
        {"new clip", [](AudioSource* s) { s->clip = Resources::Load<AudioClip>("Sound/tone"); }},
        {"no clip", [](AudioSource* s) { s->clip.reset(); }},
        {"destroy", [](AudioSource* s) { Destroy(s->gameObject()); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Looping, so the sound cannot have run out by itself; only the action can have stopped
        // it.
        auto* s = Source("Sound/beep", true);
        Ref<AudioSource> ref(s);
        s->Play();
        c.act(s);
        // The checks wait for one frame, so a voice may be released during the step and not just
        // inside the action.
        engine.Step(kFrame);
        EXPECT_EQ(audio->voiceCount(), 0u);
        // After "destroy" the raw pointer must not be used; the Ref tells whether the source still
        // exists.
        if (ref) {
            EXPECT_FALSE(ref->isPlaying());
        }
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectBecomesActive) {
    GameObject* go = GameObject::Create("Music");
    // Inactive first, so the clip is in place before the source comes alive. playOnAwake is left
    // untouched, which shows that it is on by default.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = engine.resources().Load<AudioClip>("Sound/tone");
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    auto* quiet = GameObject::Create("Quiet")->AddComponent<AudioSource>();
    quiet->clip = s->clip;
    quiet->playOnAwake = false;
    // Enabling it again, now with a clip, gives the source a second chance to start; the cleared
    // flag must hold it back.
    quiet->SetEnabled(false);
    quiet->SetEnabled(true);
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourceRefusesToPlay) {
    LogCapture log;
    auto* s = Source("Sound/beep");
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains("disabled audio source"));
}

TEST_F(AudioSourceTest, ReflectsTheNamesGameCodeAndTheDriverUse) {
    auto* s = Source("Sound/beep");
    s->Play();
    const TypeInfo& t = TypeOf<AudioSource>();
    EXPECT_EQ(t.shortName, "AudioSource");
    WriteContext wc;
    // A clip is written out as its resource path, the same form in which it is read back below.
    EXPECT_EQ(t.FindField("clip")->Get(s, wc), Value("Sound/beep"));
    EXPECT_EQ(t.FindField("isPlaying")->Get(s, wc), Value(true));
    for (const char* f : {"loop", "volume", "mute", "pitch", "playOnAwake", "time"})
        EXPECT_TRUE(t.FindField(f)) << f;
    for (const char* op : {"Play", "Stop", "Pause", "UnPause"})
        EXPECT_TRUE(t.FindOp(op)) << op;

    // Scene data names the clip by its resource path.
    struct CacheContext : ReadContext {
        std::shared_ptr<Asset> LoadAsset(const std::string& path, std::type_index want) override {
            return Engine::Current().resources().LoadAsset(path, want);
        }
    } rc;
    ASSERT_TRUE(t.FindField("clip")->Set(s, Value("Sound/tone"), rc));
    EXPECT_EQ(s->clip->name(), "tone");
}

TEST_F(AudioSourceTest, SourcesWithoutAnInstalledSystemGetASilentOne) {
    // GameObject::Create takes no engine, so the test relies on this second engine being the
    // current one while the fixture's still exists.
    Engine other(EngineConfig{.resourceDir = audiotest::DataDir()});
    other.scenes().CreateScene("t");
    // Install is not called on this engine, so the clip loader is registered by hand before the
    // first Load.
    AudioClip::RegisterLoader(other.resources());
    auto* s = GameObject::Create("S")->AddComponent<AudioSource>();
    s->clip = other.resources().Load<AudioClip>("Sound/beep");
    s->Play();
    ASSERT_NE(other.GetSystem<AudioSystem>(), nullptr);
    EXPECT_EQ(other.GetSystem<AudioSystem>()->kind(), AudioBackendKind::Silent);
    // 8 frames are 0.267 s, just past the clip's end, so the system made on demand must also be
    // stepped by its engine.
    other.StepFrames(8, kFrame);
    EXPECT_FALSE(s->isPlaying());
}

} // namespace
