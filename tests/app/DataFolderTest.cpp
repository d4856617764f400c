// Where the program finds its data: --resources alone when given, else next to the program
// as installed, else the build's source tree; nothing found is an error naming every place.
#include <gtest/gtest.h>

#include "app/DataFolder.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testsupport::ProgramOutcome;
using testsupport::RunProgram;

// Each case runs one search over the same tree and checks the place found, the reason noted for
// each place tried and, after a failure, the report.
TEST(DataFolder, TheFirstPlaceHoldingTheScenesIsTaken) {
    testsupport::TempDataDir root{"datafolder"};
    // An installed tree: bin/ and share/stonedelver/ with the scenes; a build tree; junk.
    fs::create_directories(root.path / "usr/bin");
    fs::create_directories(root.path / "usr/share/stonedelver/Scenes");
    fs::create_directories(root.path / "src/resources/Scenes");
    fs::create_directories(root.path / "empty");
    root.Write("file", "x");
    // fromBin is relative to the program's folder: from usr/bin, "../share/stonedelver" leads to
    // usr/share/stonedelver, the installed data.
    const fs::path bin = root.path / "usr/bin", installed = root.path / "usr/share/stonedelver",
                   build = root.path / "src/resources", fromBin = "../share/stonedelver";
    // In the "build tree" case the program stands in "empty", so the installed place would be
    // share/stonedelver under the root, which does not exist; the search notes "no such folder"
    // and goes on to the build tree. With the program's folder unknown that place is not tried at
    // all, which leaves one entry. A named folder is likewise the sole place tried, even when the
    // installed one would do.
    struct Case {
        const char* what;
        std::string override;
        fs::path programDir, buildTree;
        std::optional<fs::path> found;
        std::vector<std::string> why; // one per place tried, "" for the one taken
    } cases[] = {
        {"installed", "", bin, build, installed, {""}},
        {"build tree", "", root.path / "empty", build, build, {"no such folder", ""}},
        {"program folder unknown", "", {}, build, build, {""}},
        {"named", build.string(), bin, {}, build, {""}},
        {"named wins over installed",
         (root.path / "empty").string(),
         bin,
         build,
         std::nullopt,
         {"no Scenes folder in it"}},
        {"named missing", (root.path / "gone").string(), bin, build, std::nullopt, {"no such folder"}},
        {"named a file", (root.path / "file").string(), bin, build, std::nullopt, {"not a folder"}},
        {"nowhere",
         "",
         root.path / "empty",
         root.path / "gone",
         std::nullopt,
         {"no such folder", "no such folder"}},
    };
    for (const Case& c : cases) {
        DataFolderSearch s = FindDataFolder(c.override, c.programDir, fromBin, c.buildTree);
        EXPECT_EQ(s.found.has_value(), c.found.has_value()) << c.what;
        // Compares the folders on disk and not their spelling, since a path made through fromBin
        // may still contain "..".
        if (s.found && c.found) {
            EXPECT_TRUE(fs::equivalent(*s.found, *c.found)) << c.what << ": " << *s.found;
        }
        // A wrong count ends the test here, because the loop below indexes tried by the positions
        // in why.
        ASSERT_EQ(s.tried.size(), c.why.size()) << c.what;
        for (size_t i = 0; i < c.why.size(); ++i)
            EXPECT_EQ(s.tried[i].second, c.why[i]) << c.what << " #" << i;
        if (s.found) continue;
        for (const auto& [dir, why] : s.tried)
            EXPECT_NE(s.Report().find(dir.string() + " (" + why + ")"), std::string::npos) << c.what;
    }
}

TEST(DataFolder, TheProgramWithoutItsDataSaysWhereItLookedAndExitsWithOne) {
    testsupport::TempDataDir dir{"datafolder"};
    // Two ways to fail: "gone" does not exist, while the temporary folder exists but has no Scenes
    // folder.
    for (const std::string& named : {(dir.path / "gone").string(), dir.path.string()}) {
        Outcome o = RunProgram("--headless --frames 1 --resources '" + named + "' --data-dir '" +
                               dir.path.string() + "'");
        EXPECT_EQ(o.code, 1) << o.output;
        EXPECT_NE(o.output.find("Looked in:"), std::string::npos) << o.output;
        EXPECT_NE(o.output.find(named), std::string::npos) << o.output;
    }
}

TEST(DataFolder, VersionPrintsTheBuildsVersionWithoutADisplay) {
    // The version as the build values give it (resources/Settings/BuildSettings.asset).
    Outcome o = RunProgram("--version");
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_EQ(o.output.rfind("Stonedelver ", 0), 0u) << o.output;
    // "Stonedelver " is 12 characters long, so the version runs from index 12 to the end of the
    // line: in "Stonedelver 1.2\n" the newline is at 15, and substr(12, 3) gives "1.2".
    const std::string version = o.output.substr(12, o.output.find('\n') - 12);
    EXPECT_FALSE(version.empty());
    // std::isdigit is undefined for negative values, which a plain char can hold, hence the cast.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version.front()))) << version;
    // Another data folder with other build values gives its version.
    testsupport::TempDataDir res{"datafolder-res"};
    // An empty Scenes folder is enough to make this a data folder by the rule the search test
    // checks.
    fs::create_directories(res.path / "Scenes");
    fs::create_directories(res.path / "Settings");
    res.Write("Settings/BuildSettings.asset", R"({"showVersion": "9.8.7"})");
    o = RunProgram("--version --resources '" + res.path.string() + "'");
    EXPECT_EQ(o.code, 0) << o.output;
    EXPECT_NE(o.output.find("Stonedelver 9.8.7\n"), std::string::npos) << o.output;
}

} // namespace
