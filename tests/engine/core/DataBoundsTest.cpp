// Bounds of the data files read from resources/: a file over the size bound, and a scene or
// template building too many objects, are refused with a message naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TextFile.h"
#include "tests/engine/core/CoreFixture.h"
#include "tests/support/TempDataDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

/// `text`, then zeros up to `size` bytes (a sparse file: nothing more is written).
void MakeFile(const fs::path& p, const std::string& text, std::uintmax_t size) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the file is resized.
    std::ofstream(p, std::ios::binary) << text;
    // Only ever grows the file; a size no larger than the text leaves it as written.
    if (size > text.size()) fs::resize_file(p, size);
}

TEST(TextFileTest, ReadsUpToTheBoundAndRefusesPastIt) {
    testsupport::TempDataDir dir("textfile");
    // The bound is inclusive: 16777216 bytes are read in full, one byte more is refused.
    struct Case {
        const char* name;
        std::uintmax_t size;
        bool ok;
        std::string error; // after the file's name
    } cases[] = {
        {"small.txt", 5, true, ""},
        {"at-bound.txt", kMaxTextFileBytes, true, ""},
        {"over.txt", kMaxTextFileBytes + 1, false, ": larger than 16777216 bytes"},
    };
    for (const Case& c : cases) {
        fs::path file = dir.path / c.name;
        MakeFile(file, "hello", c.size);
        std::string text, error;
        EXPECT_EQ(ReadTextFile(file, text, error), c.ok) << c.name;
        // Success must leave the error empty, and a refusal must leave the text empty instead of
        // handing back a part of the file.
        EXPECT_EQ(error, c.ok ? "" : file.string() + c.error) << c.name;
        EXPECT_EQ(text.size(), c.ok ? c.size : 0u) << c.name;
        if (c.ok) {
            EXPECT_EQ(text.substr(0, 5), "hello");
        }
    }
    std::string text, error;
    // A missing file gets its own message, so it cannot be mistaken for one that is too large.
    EXPECT_FALSE(ReadTextFile(dir.path / "absent.txt", text, error));
    EXPECT_EQ(error, (dir.path / "absent.txt").string() + ": cannot be read");
}

// A base class and not a member, because bases are built in the order they are listed and before
// any member. The folder must exist before EngineTest receives its path, and this way it is also
// removed after the engine is gone.
struct BoundsFolder {
    testsupport::TempDataDir m_folder{"bounds"};
};

class DataBoundsTest : private BoundsFolder, public coretest::EngineTest {
protected:
    DataBoundsTest()
        : EngineTest(EngineConfig{.resourceDir = m_folder.path}) {}
    fs::path Resource(const std::string& rel) const { return m_folder.path / rel; }
};

TEST_F(DataBoundsTest, OversizedScenesTemplatesAndTextsAreRefusedByName) {
    const std::uintmax_t over = kMaxTextFileBytes + 1;
    MakeFile(Resource("Scenes/Big.scene"), R"({"objects": []})", over);
    MakeFile(Resource("Big.prefab"), R"({"object": {}})", over);
    MakeFile(Resource("Big.txt"), "k = v\n", over);
    const std::string larger = ": larger than 16777216 bytes";

    // Scene and text loads report through the log, so the capture has to start before them; the
    // template load reports through `why`.
    LogCapture log;
    EXPECT_FALSE(engine.scenes().LoadSceneNow("Big"));
    EXPECT_TRUE(log.Contains(Resource("Scenes/Big.scene").string() + larger));

    std::string why;
    EXPECT_EQ(engine.resources().LoadTemplate("Big", &why), nullptr);
    EXPECT_EQ(why, Resource("Big.prefab").string() + larger);

    EXPECT_EQ(engine.resources().Load<TextAsset>("Big"), nullptr);
    EXPECT_TRUE(log.Contains(Resource("Big.txt").string() + larger));
}

// Joins n copies with commas: "{}" three times gives "{},{},{}", and n = 0 gives an empty string.
std::string Repeated(const std::string& item, size_t n) {
    std::string out;
    out.reserve((item.size() + 1) * n);
    for (size_t i = 0; i < n; ++i)
        out += (i ? "," : "") + item;
    return out;
}

TEST_F(DataBoundsTest, AFileBuildingTooManyObjectsIsRefusedAndSaysSoFirst) {
    const size_t over = kMaxSceneObjects + 1;
    // The second case uses numbers where objects belong, so every entry is a problem of its own.
    // The third has a single object with too many components, which shows that components count
    // towards the same bound.
    struct Case {
        std::string text;
        bool ok;
    } cases[] = {
        {R"({"objects": [)" + Repeated("{}", 10) + "]}", true},
        {R"({"objects": [)" + Repeated("1", over) + "]}", false},
        {R"({"objects": [{"components": [)" + Repeated("{}", over) + "]}]}", false},
    };
    for (const Case& c : cases) {
        auto doc = ParseJson(c.text);
        ASSERT_TRUE(doc);
        std::vector<GameObject*> roots;
        std::string error;
        // Taken anew for each case, so the later comparison shows whether the refused file left
        // anything behind.
        size_t objects = engine.objectCount();
        EXPECT_EQ(SceneLoader::BuildScene(engine, *doc, "many.scene", roots, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(roots.size(), 10u);
            // The accepted objects are removed at once, so they do not stay in the engine for the
            // cases that follow.
            for (GameObject* r : roots)
                engine.DestroyImmediate(r);
            continue;
        }
        EXPECT_TRUE(roots.empty());
        EXPECT_EQ(engine.objectCount(), objects); // nothing kept
        // The error holds one problem per line. The bound must come first, or it would be lost
        // among the complaints about single entries.
        std::istringstream lines(error);
        std::string first, line;
        std::getline(lines, first);
        EXPECT_NE(first.find("more than 100000 objects and components; the file is refused"),
                  std::string::npos)
            << first;
        size_t count = 1;
        std::string last;
        while (std::getline(lines, line))
            ++count, last = line;
        // The list is capped: with over 100000 bad entries it still has 100 problem lines plus one
        // summary line, 101 in all.
        EXPECT_EQ(count, 101u); // 100 problems, then how many more
        EXPECT_NE(last.find("many.scene: "), std::string::npos);
        EXPECT_NE(last.find(" more problems"), std::string::npos);
    }
}

} // namespace
