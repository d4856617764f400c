// Rasterised SVGs kept in the data directory's cache folder: a second load reads the entry
// and gives the same pixels; damaged, truncated and foreign entries are ignored with one
// logged line and written again; a folder that cannot be written means no cache, one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SvgCache.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

// Drawn 20 by 10 units, so scale 2 gives 40 by 20 pixels. The fixture writes this text to disk and
// one test passes it to Store, so both name the same content.
const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                   R"(<rect x="2" y="1" width="12" height="7" fill="#c04020"/></svg>)";

class SvgCacheTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the temporary directory already has
    // its path.
    SvgCacheTest() { engine::svgcache::SetDirectory(dir.path / "cache" / "svg"); }
    // The directory is set through a free function and would outlast the test, so it is reset
    // here, before the members and their folder go.
    ~SvgCacheTest() override { engine::svgcache::SetDirectory({}); }

    // Each call goes through LoadFile afresh, so repeating a scale is what brings the cache into
    // play.
    std::shared_ptr<engine::Texture2D> Load(float scale = 1) {
        std::string error;
        auto tex = engine::Texture2D::LoadFile(svg, error, scale);
        EXPECT_TRUE(tex) << error;
        return tex;
    }
    // With the error code, a missing folder gives an empty list instead of an exception. Directory
    // order is unspecified, so tests take the first entry only when a single scale was loaded.
    std::vector<fs::path> Entries() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(dir.path / "cache" / "svg", ec))
            out.push_back(e.path());
        return out;
    }

    testsupport::TempDataDir dir{"svgcache"};
    // Must stay below dir: members are initialised in order of declaration, and this one writes
    // through dir.
    fs::path svg = dir.Write("box.svg", kSvg);
};

TEST_F(SvgCacheTest, ASecondLoadReadsTheEntryAndGivesTheSamePixels) {
    auto first = Load(2);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(first->width(), 40);
    auto second = Load(2);
    EXPECT_EQ(second->pixels(), first->pixels());
    EXPECT_EQ(second->width(), 40);
    EXPECT_EQ(second->height(), 20);
    // The entry, not the SVG, answers: one put there by hand comes back as it is.
    engine::Texture2D marked(3, 2);
    // Three by two is six pixels, a size the SVG would not give at this scale, so the result tells
    // which source answered.
    marked.mutablePixels().assign(6, 0xff123456u);
    engine::svgcache::Store(kSvg, 2, marked);
    EXPECT_EQ(Load(2)->pixels(), marked.pixels());
    // Another scale or other content is another entry.
    EXPECT_EQ(Load(1)->width(), 20);
    // Two, not three: the hand-made picture took the place of the scale 2 entry, and scale 1 added
    // its own.
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(SvgCacheTest, ACachedPictureReadsItsPixelsOnlyWhenAskedAndCanLetThemGo) {
    // This load rasterises and writes the entry; the next one at the same scale is served from it.
    auto drawn = Load(2);
    EXPECT_FALSE(drawn->ReleasePixels()) << "rasterised here: nothing to read them back from";
    auto cached = Load(2);
    EXPECT_EQ(cached->width(), 40);
    EXPECT_EQ(cached->height(), 20);
    EXPECT_FALSE(cached->pixelsLoaded()) << "the size is known before the pixels are read";
    EXPECT_EQ(cached->pixels(), drawn->pixels());
    EXPECT_TRUE(cached->pixelsLoaded());
    const uint64_t version = cached->version();
    // The first read above does not count as reading back. Each release is followed by a GetPixel
    // that reads the entry again, and after the second such read the release is refused.
    EXPECT_TRUE(cached->ReleasePixels());
    EXPECT_FALSE(cached->pixelsLoaded());
    EXPECT_EQ(cached->GetPixel(10, 10), drawn->GetPixel(10, 10)) << "read back on demand";
    EXPECT_EQ(cached->version(), version) << "the same picture: nothing to upload again";
    EXPECT_TRUE(cached->ReleasePixels()) << "read back once (another size), it still lets them go";
    EXPECT_FALSE(cached->pixelsLoaded());
    EXPECT_EQ(cached->GetPixel(10, 10), drawn->GetPixel(10, 10)) << "read back again";
    EXPECT_FALSE(cached->ReleasePixels()) << "read back twice, it keeps them";
    EXPECT_TRUE(cached->pixelsLoaded());
    // Changed by hand, the picture is its own: its pixels are no longer the file's.
    cached->SetPixel(0, 0, engine::Color::Clear());
    EXPECT_FALSE(cached->ReleasePixels());
    EXPECT_TRUE(cached->pixelsLoaded());
}

TEST_F(SvgCacheTest, AnEntrySpoiledAfterTheLoadIsRasterisedWhenThePixelsAreRead) {
    auto good = Load();
    auto cached = Load();
    // The pixels must still be unread here, otherwise the damage below would never be met.
    ASSERT_FALSE(cached->pixelsLoaded());
    const fs::path entry = Entries()[0];
    const auto size = fs::file_size(entry);
    {
        // Opening for both reading and writing keeps the content, so one byte changes and the
        // length stays the same.
        std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(size / 2));
        f.put('\x5a');
    }
    engine::LogCapture log;
    EXPECT_EQ(cached->pixels(), good->pixels());
    EXPECT_EQ(log.Count("rasterised again"), 1u);
    // Cleared so that the last check counts only what the new load logs.
    log.Clear();
    auto again = Load();
    EXPECT_EQ(again->pixels(), good->pixels());
    EXPECT_EQ(log.Lines().size(), 0u) << "the entry was written again";
}

TEST_F(SvgCacheTest, DamagedTruncatedOrForeignEntriesAreRebuiltWithOneLine) {
    auto good = Load();
    ASSERT_EQ(Entries().size(), 1u);
    const fs::path entry = Entries()[0];
    // Taken while the entry is sound. It sets where to cut, gives the foreign file the same length
    // so that length alone cannot betray it, and checks the rewritten entry.
    const auto size = fs::file_size(entry);
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* line;
    };
    const Case cases[] = {
        {"truncated", [&] { fs::resize_file(entry, size - 7); }, "truncated"},
        {"one pixel flipped",
         [&] {
             std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(std::streamoff(size / 2));
             f.put('\x5a');
         },
         "damaged"},
        {"foreign",
         [&] { std::ofstream(entry, std::ios::binary | std::ios::trunc) << std::string(size, 'x'); },
         "not a cached picture"},
        {"empty", [&] { std::ofstream(entry, std::ios::binary | std::ios::trunc); }, "truncated"},
    };
    // Each case relies on the one before having left a sound entry behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        engine::LogCapture log;
        auto again = Load();
        EXPECT_EQ(again->pixels(), good->pixels());
        // Counted after the pixels were read, so a line logged at the load or at the read is
        // included.
        EXPECT_EQ(log.Count("rasterised again"), 1u);
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(fs::file_size(entry), size) << "written again";
        log.Clear();
        Load();
        EXPECT_EQ(log.Lines().size(), 0u) << "sound once more";
    }
}

TEST_F(SvgCacheTest, AFolderThatCannotBeWrittenMeansNoCacheAndOneLine) {
    // A plain file with the folder's name keeps cache/svg from being created beneath it.
    dir.Write("cache", "a file where the folder should be");
    engine::LogCapture log;
    auto first = Load();
    // Another scale would need an entry of its own, yet the two loads together may log only one
    // line.
    auto second = Load(2);
    EXPECT_EQ(first->width(), 20);
    EXPECT_EQ(second->width(), 40);
    EXPECT_EQ(log.Count("not cached this run"), 1u);
    // The file in the way is neither removed nor replaced by a folder.
    EXPECT_TRUE(fs::is_regular_file(dir.path / "cache"));
}

} // namespace
