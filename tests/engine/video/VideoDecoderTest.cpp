/*
 * Reads the small test clips frame by frame and checks timing, pixels and failures. A decoder is
 * used in a fixed order: Open, then Next until it returns false, with Convert after a Next whose
 * pixels are wanted. Probe reports a file's properties without a decoder object. The last two
 * tests go through VideoClip, which turns a resource path into a file before anything is decoded.
 */
#include "engine/video/VideoDecoder.h"

#include "tests/engine/video/VideoFixture.h"

using namespace engine;

namespace {

class VideoDecoderTest : public videotest::VideoTest {};

TEST_F(VideoDecoderTest, DecodesEveryFrameOfTheGeneratedClips) {
    for (const char* name : {"tiny.webm", "tiny.mp4"}) {
        SCOPED_TRACE(name);
        const auto file = videotest::DataDir() / "Video" / name;
        std::string error;
        auto probed = VideoDecoder::Probe(file, error);
        ASSERT_TRUE(probed) << error;
        EXPECT_EQ(probed->frameCount, 10);
        EXPECT_EQ(probed->width, 32);
        EXPECT_EQ(probed->height, 18);
        EXPECT_DOUBLE_EQ(probed->frameRate, 10);

        VideoDecoder d;
        ASSERT_TRUE(d.Open(file, error)) << error;
        std::vector<std::string> pictures;
        // Starts below zero so that the first frame, at time 0, also counts as later.
        double lastPts = -1;
        while (d.Next()) {
            EXPECT_GT(d.framePts(), lastPts);
            // framesDecoded already includes the current frame, so the third frame is due at 0.1 *
            // (3 - 1) = 0.2 seconds.
            EXPECT_NEAR(d.framePts(), 0.1 * double(d.framesDecoded() - 1), 1e-6);
            lastPts = d.framePts();
            d.Convert();
            ASSERT_EQ(d.width(), 32);
            ASSERT_EQ(d.height(), 18);
            // The bytes are copied, 32 * 18 * 4 = 2304 per picture, so that they can be compared
            // after the decoder has moved on.
            pictures.emplace_back(reinterpret_cast<const char*>(d.pixels()), 32 * 18 * 4);
        }
        EXPECT_EQ(d.framesDecoded(), 10);
        // Stops the test here on a wrong count, since the lines below index into the list.
        ASSERT_EQ(pictures.size(), 10u);
        EXPECT_NE(pictures.front(), pictures.back()); // the test pattern moves
        // Opaque RGBA: every fourth byte is 255.
        for (size_t i = 3; i < pictures[0].size(); i += 4)
            ASSERT_EQ(uint8_t(pictures[0][i]), 255);

        // Rewind alone yields no picture; Next and Convert must follow. The first frame must then
        // come back byte for byte, even though the decoder has already run to the end.
        ASSERT_TRUE(d.Rewind());
        ASSERT_TRUE(d.Next());
        d.Convert();
        EXPECT_EQ(d.framePts(), 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.pixels()), 32 * 18 * 4), pictures[0]);
    }
}

TEST_F(VideoDecoderTest, BadFilesFailWithoutCrashing) {
    testsupport::TempDataDir dir{"video"};
    const std::string webm = videotest::ReadBytes(videotest::DataDir() / "Video/tiny.webm");
    // Refused means Open must fail. SomeFrames means it must succeed and give 1 to 9 frames.
    // Either accepts both, as 200 bytes may or may not be enough to open the file.
    enum class Expect { Refused, Either, SomeFrames };
    struct Case {
        const char* name;
        std::string bytes;
        Expect expect;
    } cases[] = {
        {"text.webm", "this is not a video at all", Expect::Refused},
        {"empty.mp4", "", Expect::Refused},
        {"headonly.webm", webm.substr(0, 200), Expect::Either},
        {"half.webm", webm.substr(0, webm.size() / 2), Expect::SomeFrames},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        VideoDecoder d;
        std::string error;
        const bool opened = d.Open(dir.Write(c.name, c.bytes), error);
        if (!opened) {
            EXPECT_NE(c.expect, Expect::SomeFrames) << error;
            EXPECT_FALSE(error.empty());
            // Next must be harmless on a decoder that failed to open.
            EXPECT_FALSE(d.Next());
            continue;
        }
        EXPECT_NE(c.expect, Expect::Refused);
        int frames = 0;
        while (d.Next())
            ++frames;
        // Applies to Either as well: a cut file must never yield the full ten frames.
        EXPECT_LT(frames, 10);
        if (c.expect == Expect::SomeFrames) {
            EXPECT_GT(frames, 0);
        }
    }
    std::string error;
    EXPECT_FALSE(VideoDecoder::Probe(dir.path / "missing.webm", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(VideoDecoderTest, ClipsLoadByResourcePath) {
    auto clip = engine.resources().Load<VideoClip>("Video/tiny");
    ASSERT_TRUE(clip);
    // Both tiny.webm and tiny.mp4 exist, so a path without an extension prefers the WebM file.
    EXPECT_EQ(clip->file().filename(), "tiny.webm");
    EXPECT_EQ(clip->frameCount(), 10);
    EXPECT_EQ(clip->width(), 32);
    EXPECT_EQ(clip->height(), 18);
    EXPECT_NEAR(clip->length(), 1.0, 1e-6);

    LogCapture log;
    EXPECT_FALSE(engine.resources().Load<VideoClip>("Video/none"));
    // The second failed load must stay silent, which the count of one below checks.
    EXPECT_FALSE(engine.resources().Load<VideoClip>("Video/none"));
    EXPECT_EQ(log.Count("Video/none"), 1u);
}

TEST_F(VideoDecoderTest, PathsResolveAgainstResources) {
    struct Case {
        std::string path;
        const char* file; // nullptr: nothing found
    } cases[] = {
        {"Video/tiny.mp4", "tiny.mp4"},
        {"Video/tiny", "tiny.webm"},
        {(videotest::DataDir() / "Video/tiny.mp4").string(), "tiny.mp4"},
        {"Video/none", nullptr},
        {"../video/Video/tiny.webm", nullptr}, // stays inside resources/
        {"", nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto f = VideoClip::ResolvePath(c.path);
        // An absolute path is accepted, but the one with ".." is refused although it leads to an
        // existing file.
        ASSERT_EQ(f.has_value(), c.file != nullptr);
        if (f) {
            EXPECT_EQ(f->filename(), c.file);
        }
    }
}

} // namespace
