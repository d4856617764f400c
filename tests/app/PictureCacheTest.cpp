// The program's picture cache (<data dir>/cache/svg) as a player meets it: spoiled entries and
// a folder that cannot be written each cost one logged line, and the game starts as usual.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Starts given the same folder share one cache, so a later start meets what an earlier one left.
testsupport::ProgramOutcome StartGame(const fs::path& data) {
    return testsupport::RunProgram("--headless --scene Game --frames 2 --data-dir '" + data.string() + "'");
}

// Three starts: the first fills the cache, the second meets two spoiled entries, and the third
// shows that they were repaired on disk.
TEST(PictureCacheTest, SpoiledEntriesAreRebuiltWithOneLineEachAndTheGameStarts) {
    testsupport::TempDataDir dir{"picture-cache"};
    auto first = StartGame(dir.path);
    ASSERT_EQ(first.code, 0) << first.output;
    std::vector<fs::path> entries;
    for (auto& e : fs::directory_iterator(dir.path / "cache" / "svg"))
        entries.push_back(e.path());
    ASSERT_GE(entries.size(), 2u);
    // A directory iterator promises no order; sorting makes the choice of the two spoiled files
    // repeatable.
    std::sort(entries.begin(), entries.end());
    fs::resize_file(entries[0], 100);                                          // truncated
    std::ofstream(entries[1], std::ios::binary | std::ios::trunc) << "GIF89a"; // foreign
    auto second = StartGame(dir.path);
    EXPECT_EQ(second.code, 0) << second.output;
    EXPECT_EQ(Count(second.output, "rasterised again"), 2u) << second.output;
    EXPECT_NE(second.output.find("loaded \"Game\""), std::string::npos);
    auto third = StartGame(dir.path);
    EXPECT_EQ(third.code, 0);
    EXPECT_EQ(Count(third.output, "[render]"), 0u) << "written again: " << third.output;
}

TEST(PictureCacheTest, AFolderThatCannotBeWrittenMeansNoCacheOneLineAndTheGameStarts) {
    testsupport::TempDataDir dir{"picture-cache"};
    // A regular file holding the name keeps cache/svg from being created, even for a user whom
    // folder permissions would not stop.
    dir.Write("cache", "a file where the folder should be");
    // The second run shows that the failure is reported once in each run and stays harmless when
    // repeated.
    for (int run = 0; run < 2; ++run) {
        auto o = StartGame(dir.path);
        EXPECT_EQ(o.code, 0) << o.output;
        EXPECT_EQ(Count(o.output, "not cached this run"), 1u) << o.output;
        EXPECT_NE(o.output.find("loaded \"Game\""), std::string::npos) << o.output;
    }
    // The program must not clear the obstacle away to make room for its cache.
    EXPECT_TRUE(fs::is_regular_file(dir.path / "cache"));
}

} // namespace
