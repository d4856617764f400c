/*
 * Checks what AudioClip reads from the headers of a sound file, namely rate, channels, sample
 * count and whether to stream it, and how it refuses damaged files. Some tests load sounds from
 * the test data through the resource cache. Others put headers together byte by byte, write them
 * to a temporary folder and open them with FromFile, which returns its reason in a string. The
 * helpers here build only as much of an Ogg file as the header reader needs, not sound that could
 * be decoded.
 */
#include "tests/engine/audio/AudioFixture.h"

using namespace engine;

namespace {

using audiotest::Le;
using audiotest::Wav;

/// One Ogg page holding `body` as a single packet.
std::string OggPage(uint64_t granule, uint32_t serial, uint32_t seq, const std::string& body, int type = 0) {
    // Ogg stores a packet's length as a run of bytes that ends with the first one below 255: 600
    // becomes 255, 255, 90. A length of 510 needs a closing 0, which is why the last push is
    // unconditional.
    std::string lacing;
    size_t n = body.size();
    while (n >= 255) {
        lacing.push_back(char(255));
        n -= 255;
    }
    lacing.push_back(char(n));
    // The checksum field is left at zero. The number of length bytes must fit in one byte, so the
    // body may have at most 65024 bytes.
    return "OggS" + std::string(1, '\0') + std::string(1, char(type)) + Le(granule, 8) + Le(serial, 4) +
           Le(seq, 4) + Le(0, 4) + std::string(1, char(lacing.size())) + lacing + body;
}

std::string VorbisId(int channels, int rate) {
    // The lengths are given because these strings hold zero bytes. The parts add up to the 30
    // bytes of a Vorbis identification header.
    return std::string("\x01vorbis", 7) + Le(0, 4) + std::string(1, char(channels)) + Le(uint64_t(rate), 4) +
           std::string(12, '\0') + std::string(1, char(0xb8)) + std::string(1, char(1));
}

class AudioClipTest : public audiotest::AudioTest {};

TEST_F(AudioClipTest, GeneratedFilesReportLengthRateAndChannels) {
    struct Case {
        const char* path;
        int frequency;
        int channels;
        int64_t samples;
    } cases[] = {
        {"Sound/beep", 8000, 1, 2000},  // WAV
        {"Sound/blip", 22050, 2, 1103}, // WAV, stereo
        {"Sound/tone", 16000, 1, 8000}, // Ogg Vorbis
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto clip = engine.resources().Load<AudioClip>(c.path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->samples(), c.samples);
        // Divided as double and then narrowed: 1103 samples at 22050 per second are just over 0.05
        // s.
        EXPECT_FLOAT_EQ(clip->length(), float(double(c.samples) / c.frequency));
        EXPECT_EQ(clip->path(), c.path);
        EXPECT_EQ(clip->name(), std::string(c.path).substr(6));
    }
}

TEST_F(AudioClipTest, OnlyLongOggClipsAreStreamed) {
    testsupport::TempDataDir dir{"audio"};
    std::string error;
    // A WAV as long as the 12 s music, to show that length alone does not make a clip streamed.
    auto longWav = AudioClip::FromFile(dir.Write("long.wav", Wav(8000, 1, 8000 * 12)), error);
    ASSERT_TRUE(longWav) << error;
    auto music = engine.resources().Load<AudioClip>("Sound/music");
    ASSERT_TRUE(music);
    EXPECT_FLOAT_EQ(music->length(), 12.f); // from the headers, as for every clip
    EXPECT_TRUE(music->streamed());
    EXPECT_FALSE(engine.resources().Load<AudioClip>("Sound/tone")->streamed()); // Ogg, half a second
    EXPECT_FALSE(longWav->streamed());
}

TEST_F(AudioClipTest, HandWrittenHeadersGiveTheirSampleCounts) {
    testsupport::TempDataDir dir{"audio"};
    // The chunk states 5 bytes, but chunks start at even offsets, so a sixth byte follows
    // uncounted. A reader that skips only 5 would miss the next chunk.
    const std::string list = "LIST" + Le(5, 4) + "INFOx" + std::string(1, '\0'); // odd size: padded
    // The Ogg cases take their length from the last usable granule position. For Vorbis that is
    // 64000: a page with all bits set carries no position, and the page with serial 8 belongs to
    // another stream. Opus counts at 48000 per second whatever rate its header names, and its 312
    // lead-in samples are taken off: 48312 - 312 = 48000.
    struct Case {
        std::string bytes;
        int frequency;
        int channels;
        int64_t samples;
    } cases[] = {
        {Wav(11025, 2, 12345), 11025, 2, 12345},
        {Wav(44100, 1, 441, list), 44100, 1, 441},
        {OggPage(0, 7, 0, VorbisId(2, 32000), 2) + OggPage(~uint64_t(0), 7, 1, "x") +
             OggPage(64000, 7, 2, "y") + OggPage(9999999, 8, 0, "other stream") +
             OggPage(~uint64_t(0), 7, 3, "z"),
         32000, 2, 64000},
        {OggPage(0, 1, 0,
                 "OpusHead" + std::string(1, '\1') + std::string(1, '\1') + Le(312, 2) + Le(16000, 4) +
                     std::string(3, '\0')) +
             OggPage(48312, 1, 1, "p"),
         48000, 1, 48000},
    };
    int i = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(i);
        std::string error;
        auto clip = AudioClip::FromFile(dir.Write("c" + std::to_string(i++), c.bytes), error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->samples(), c.samples);
    }
}

TEST_F(AudioClipTest, DamagedFilesAreRefusedWithTheFileNamed) {
    testsupport::TempDataDir dir{"audio"};
    // Its first 36 bytes, used below, are the 12 of the RIFF header and the 24 of the format
    // chunk, so the file ends before its data chunk.
    const std::string wav = Wav(8000, 1, 100);
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"text.wav", "just some text, no sound", "not a WAV or Ogg"},
        {"empty.ogg", "", "not a WAV or Ogg"},
        {"nodata.wav", wav.substr(0, 36), "without sample data"},
        {"nofmt.wav", "RIFF" + Le(4, 4) + "WAVE", "damaged WAV header"},
        {"theora.ogg", OggPage(0, 1, 0, "\x80theora and more bytes"), "neither Vorbis nor Opus"},
        {"cut.ogg", OggPage(0, 1, 0, VorbisId(1, 8000)) + "OggX garbage after the first page",
         "damaged Ogg page"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(AudioClip::FromFile(dir.Write(c.name, c.bytes), error));
        // The message must give both the file's name and the reason, since it may be all a reader
        // of the log has to go by.
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST_F(AudioClipTest, MissingClipIsLoggedOnceWithItsPathAndPlaysNothing) {
    LogCapture log;
    // Asks for the clip a first time; the load below is the second, and the log must still name
    // the path once.
    auto* s = Source("Sound/NoSuchSound");
    EXPECT_FALSE(s->clip);
    EXPECT_FALSE(engine.resources().Load<AudioClip>("Sound/NoSuchSound"));
    EXPECT_EQ(log.Count("Sound/NoSuchSound"), 1u);
    // With no clip, Play must not create a voice, and the frames that follow must not either.
    s->Play();
    engine.StepFrames(3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio->voiceCount(), 0u);
}

} // namespace
