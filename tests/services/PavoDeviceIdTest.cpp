// The device id: the unique-id file under the external storage, and the time-based id without
// the storage permission.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/services/PavoFixture.h"

namespace {

namespace fs = std::filesystem;
using pavotest::PavoTest;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PavoDeviceIdTest : public PavoTest {
protected:
    PavoManager* Ready() {
        MakeManager();
        manager->InitTextFileDir();
        return manager;
    }
    void WriteIdFile(const std::string& bytes) {
        fs::create_directories(manager->FileDir());
        std::ofstream(manager->TxtDir(), std::ios::binary) << bytes;
    }
    // The local milliseconds of the pinned clock (UTC+8).
    int64_t LocalMs() const { return *clock.ms + clock.offsetSeconds * 1000; }
};

TEST_F(PavoDeviceIdTest, AFreshDeviceGetsItsFileAndTheNextRunReadsTheSameId) {
    Ready();
    ASSERT_FALSE(fs::exists(manager->FileDir()));
    const std::string id = manager->GetDeveiceId(true);
    EXPECT_EQ(id, std::to_string(LocalMs()));
    EXPECT_EQ(ReadAll(manager->TxtDir()), "utid:" + id); // one line, no line end
    EXPECT_TRUE(log.Contains("------ 创建filedir " + manager->FileDir()));
    EXPECT_TRUE(log.Contains("完成写入时间戳utid：utid:" + id));
    EXPECT_TRUE(log.Contains("android_id : " + id));
    // Written beside the file and renamed: nothing else is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(manager->FileDir()), fs::directory_iterator()), 1);

    // The next run, later: the file's id, not a new one.
    const std::string dirPath = manager->FileDir();
    manager->gameObject()->SetActive(false);
    *clock.ms += 86'400'000;
    PavoManager* next = MakeManager();
    next->InitTextFileDir();
    EXPECT_EQ(next->GetDeveiceId(true), id);
    EXPECT_EQ(ReadAll(next->TxtDir()), "utid:" + id);
    EXPECT_TRUE(log.Contains("读取的第0条数据为：utid:" + id));
}

TEST_F(PavoDeviceIdTest, ReadingTheFileTakesTheLastUtidLine) {
    Ready();
    const struct {
        const char* name;
        std::string bytes;
        std::string id;
    } cases[] = {
        {"two ids: the last wins", "utid:1\nutid:2", "2"},
        {"not at the line start", "x utid:3", ""},
        {"Windows line ends", "utid:5\r\n", "5"},
        {"every utid: removed", "utid:7utid:", "7"},
        {"other lines around it", "hello\nutid:9\nbye\n", "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIdFile(c.bytes);
        EXPECT_EQ(manager->GetDeveiceId(true), c.id);
        manager->gameObject()->SetActive(false);
        MakeManager()->InitTextFileDir(); // a fresh run: no id in memory
    }
}

TEST_F(PavoDeviceIdTest, AnEmptyOrDamagedFileGivesTheEmptyIdAndALogLine) {
    Ready();
    WriteIdFile("");
    EXPECT_EQ(manager->GetDeveiceId(true), "");
    EXPECT_TRUE(log.Contains("读取失败"));
    EXPECT_EQ(ReadAll(manager->TxtDir()), ""); // never rewritten

    log.Clear();
    WriteIdFile(std::string(64 * 1024, '\xff'));
    EXPECT_EQ(manager->GetDeveiceId(true), "");
    EXPECT_TRUE(log.Contains("is damaged"));

    log.Clear();
    WriteIdFile(std::string("\x01\x02garbage\x00\x03", 12));
    EXPECT_EQ(manager->GetDeveiceId(true), "");
    EXPECT_TRUE(log.Contains("holds no utid line"));
}

TEST_F(PavoDeviceIdTest, AFolderThatCannotBeMadeGivesTheEmptyId) {
    Ready();
    // A file where the folder should be.
    fs::create_directories(fs::path(manager->FileDir()).parent_path());
    std::ofstream(manager->FileDir()) << "in the way";
    EXPECT_EQ(manager->GetDeveiceId(true), "");
    EXPECT_TRUE(log.Contains("cannot create"));
}

TEST_F(PavoDeviceIdTest, WithoutPermissionEachCallGivesANewTimeBasedId) {
    Ready();
    const std::string first = manager->GetDeveiceId(false);
    EXPECT_EQ(first, std::to_string(LocalMs()));
    EXPECT_TRUE(log.Contains("当前毫秒时间戳：" + first));
    // The same millisecond still gives a new id.
    const std::string second = manager->GetDeveiceId(false);
    EXPECT_NE(second, first);
    *clock.ms += 250;
    const std::string third = manager->GetDeveiceId(false);
    EXPECT_EQ(third, std::to_string(LocalMs()));
    EXPECT_EQ(manager->UniqueId(), third);
    EXPECT_FALSE(fs::exists(manager->TxtDir())); // memory only
}

} // namespace
