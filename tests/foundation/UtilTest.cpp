/*
 * Checks the toolbox functions for formatting, dates, searches, text parsing, file digests,
 * geometry, layers, cloning, first-start marks and links, largely as tables of inputs with the
 * results wanted. The tests run on a fixture that supplies a running engine, and those that depend
 * on the date pin it first. Where a failure has to be reported, a LogCapture is created or cleared
 * before the call, so that the message is caught. The conversions and lookups share one habit that
 * the tests hold them to: bad or missing input gives an empty, null or default result instead of
 * an exception.
 */
#include "foundation/Util.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "foundation/LayerNames.h"
#include "foundation/UConst.h"
#include "tests/foundation/FoundationFixture.h"
#include "tests/support/TempDataDir.h"

using namespace engine;

namespace {

class UtilTest : public foundationtest::FoundationTest {};

TEST_F(UtilTest, NumFormattingPadsToTwoDigits) {
    // The padding counts digits and leaves the sign out, so -5 becomes "-05" and not "-5". The
    // smallest int is in the table because its negation does not fit an int, which would trip a
    // version that simply flipped the sign.
    const std::pair<int, const char*> cases[] = {{7, "07"},
                                                 {0, "00"},
                                                 {123, "123"},
                                                 {-5, "-05"},
                                                 {-123, "-123"},
                                                 {10, "10"},
                                                 {INT32_MIN, "-2147483648"}};
    for (auto [n, want] : cases)
        EXPECT_EQ(Util::NumFormatting(n), want) << n;
}

TEST_F(UtilTest, GetStringByTimeSplitsHoursMinutesSeconds) {
    // Hours do not wrap into days, and two digits are a minimum width: 360061 seconds are 100
    // hours, 1 minute and 1 second, giving "100:01:01".
    const std::pair<int, const char*> cases[] = {{3725, "01:02:05"},
                                                 {59, "00:00:59"},
                                                 {25 * 3600, "25:00:00"},
                                                 {0, "00:00:00"},
                                                 {3600 * 100 + 61, "100:01:01"}};
    for (auto [s, want] : cases)
        EXPECT_EQ(Util::GetStringByTime(s), want) << s;
}

TEST_F(UtilTest, DateTimeLimitComparesYearThenMonthThenDay) {
    PinToday(2024, 5, 10);
    struct Case {
        int y, m, d;
        bool want;
    };
    // The wanted value is true when the pinned day is the given date or later. 2023-12-31 has a
    // later month and day than 2024-05-10 but an earlier year, and 2024-04-30 has a later day but
    // an earlier month, so comparing the parts separately would get both wrong.
    const Case cases[] = {{2024, 5, 10, true}, {2023, 12, 31, true}, {2024, 5, 11, false},
                          {2025, 1, 1, false}, {2024, 4, 30, true},  {2024, 6, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(Util::DateTimeLimit(c.y, c.m, c.d), c.want) << c.y << "-" << c.m << "-" << c.d;
}

TEST_F(UtilTest, DateTime2MescCountsMillisecondsFromTheEpochRoundingHalfToEven) {
    // Ticks are units of 100 nanoseconds, 10000 to a millisecond, so 5000 ticks are the half
    // millisecond at which rounding has to choose.
    auto utc = [](int s, int64_t ticks) { return DateTime{1970, 1, 1, 0, 0, s, ticks, DateTimeKind::Utc}; };
    struct Case {
        DateTime d;
        int64_t want;
    };
    // At 25001 ticks the value is 2.5001 ms, just past the tie, and goes up to 3. The last row
    // shows that a time before 1970 gives a negative count.
    const Case cases[] = {
        {utc(1, 0), 1000},
        {utc(0, 5000), 0},  // 0.5 ms: to the even 0
        {utc(0, 15000), 2}, // 1.5 ms: to the even 2
        {utc(0, 25000), 2}, // 2.5 ms: to the even 2
        {utc(0, 25001), 3},
        {DateTime{2024, 5, 10, 8, 30, 0, 0, DateTimeKind::Utc}, 1715329800000},
        {DateTime{1969, 12, 31, 23, 59, 59, 0, DateTimeKind::Utc}, -1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::DateTime2Mesc(c.d), c.want);

    // A time not marked as UTC is local time: it converts through the time zone.
    std::time_t t = 1715329800;
    std::tm local{};
    localtime_r(&t, &local);
    // The tm structure counts years from 1900 and months from 0, hence the two corrections. Since
    // the fields come from the machine's own time zone, converting them back must give the same
    // instant wherever the test runs.
    DateTime d{local.tm_year + 1900,
               local.tm_mon + 1,
               local.tm_mday,
               local.tm_hour,
               local.tm_min,
               local.tm_sec,
               0,
               DateTimeKind::Unspecified};
    EXPECT_EQ(Util::DateTime2Mesc(d), 1715329800000);
}

TEST_F(UtilTest, Msec2DateTimeGivesLocalTime) {
    std::time_t zero = 0;
    std::tm local{};
    // The expected fields are taken from the C library, because in zones west of Greenwich the
    // epoch falls on the last evening of 1969.
    localtime_r(&zero, &local);
    DateTime d = Util::Msec2DateTime(0);
    EXPECT_EQ(d.kind, DateTimeKind::Local);
    EXPECT_EQ(d.year, local.tm_year + 1900);
    EXPECT_EQ(d.hour, local.tm_hour);
    // The odd 123 ms show that the round trip keeps the part below a second.
    EXPECT_EQ(Util::DateTime2Mesc(Util::Msec2DateTime(1715329800123)), 1715329800123);
}

TEST_F(UtilTest, IntSearches) {
    const std::vector<int> some{3, 5, 8};
    const std::vector<int> none;
    // A null pointer and an empty vector are both accepted and mean "not found", here and in the
    // list variant below.
    EXPECT_FALSE(Util::IsIntExistArray(5, nullptr));
    EXPECT_FALSE(Util::IsIntExistArray(5, none));
    EXPECT_TRUE(Util::IsIntExistArray(5, some));
    EXPECT_FALSE(Util::IsIntExistArray(4, some));
    EXPECT_FALSE(Util::IsIntExistIntList(5, nullptr));
    EXPECT_FALSE(Util::IsIntExistIntList(5, none));
    EXPECT_TRUE(Util::IsIntExistIntList(8, some));
}

TEST_F(UtilTest, IsTExistTListTestsIdentityAndTreatsDestroyedAsAbsent) {
    LogCapture log;
    Ref<GameObject> a = GameObject::Create("a"), b = GameObject::Create("b"), twin = GameObject::Create("a");
    std::vector<Ref<GameObject>> list{a, b};
    EXPECT_TRUE(Util::IsTExistTList(a, &list));
    EXPECT_FALSE(Util::IsTExistTList(twin, &list)); // same name, other object
    EXPECT_FALSE(Util::IsTExistTList(Ref<GameObject>(), &list));
    std::vector<Ref<GameObject>> empty;
    EXPECT_FALSE(Util::IsTExistTList(a, &empty));
    // Destroy marks the object at once and the frame step completes the removal. The list keeps
    // its entry for b throughout, so both checks depend on IsTExistTList looking at the object's
    // state and not just at the stored reference.
    Destroy(b.Get());
    EXPECT_FALSE(Util::IsTExistTList(b, &list)); // being destroyed counts as absent
    engine.Step(1.f / 30);
    EXPECT_FALSE(Util::IsTExistTList(b, &list));
    EXPECT_FALSE(Util::IsTExistTList<GameObject>(a, nullptr));
    EXPECT_TRUE(log.Contains("IsTExistTList"));
}

TEST_F(UtilTest, ConversionsOfTextToIntegers) {
    LogCapture log;
    struct Case {
        const char* text;
        char sign;
        std::vector<int32_t> want;
        bool logged;
    };
    // Parsing is all or nothing: "1,x" gives an empty list, not {1}. Blanks around a piece and a
    // leading plus sign are accepted, as the second row shows.
    const Case cases[] = {
        {"1,2,3", ',', {1, 2, 3}, false},
        {" 4 ;-5;+6", ';', {4, -5, 6}, false},
        {"2147483647|-2147483648", '|', {INT32_MAX, INT32_MIN}, false},
        {"7", ',', {7}, false},
        {"1,,3", ',', {}, true}, // an empty piece is not a number
        {"", ',', {}, true},     // one empty piece
        {"1,x", ',', {}, true},
        {"2147483648", ',', {}, true}, // does not fit 32 bits
        {"1.5", ',', {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without clearing, the message from one bad row would make the next good row look as if
        // it had logged too.
        log.Clear();
        EXPECT_EQ(Util::ConventString2IntBySplitSign(c.text, c.sign), c.want);
        EXPECT_EQ(log.Contains("not a 32-bit decimal integer"), c.logged);
    }
    EXPECT_TRUE(Util::ConventStringList2IntList(nullptr).empty());
    EXPECT_EQ(Util::ConventStringList2IntList(std::vector<std::string>{"10", "-1"}),
              (std::vector<int32_t>{10, -1}));
    log.Clear();
    EXPECT_TRUE(Util::ConventStringList2IntList(std::vector<std::string>{"10", "ten"}).empty());
    EXPECT_TRUE(log.Contains("ConventStringList2IntList"));
}

TEST_F(UtilTest, GetRandomValueInArrayDrawsEveryElementAndSurvivesAnEmptyArray) {
    // The fixed seed makes the draws repeatable. With 200 draws from four values, the chance of
    // missing a given one is 0.75 to the power of 200, about 1 in 10 to the 25th.
    Random::InitState(7);
    const std::vector<int> values{1, 2, 3, 4};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(Util::GetRandomValueInArray(values));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    LogCapture log;
    // With nothing to draw from, the result is the element type's default value, and each of the
    // two calls logs one line, which gives the count of 2.
    EXPECT_EQ(Util::GetRandomValueInArray(std::vector<int>{}), 0);
    EXPECT_EQ(Util::GetRandomValueInArray(std::vector<std::string>{}), "");
    EXPECT_EQ(log.Count("the array is empty"), 2u);
}

TEST_F(UtilTest, String2MapKeepsTheFirstTwoPiecesTrimmedAndTheLastValue) {
    // The first entry splits into a, 1 and 2 and keeps a with 1; "b" has no second piece and is
    // dropped; "a=3" then overwrites the 1, leaving one pair.
    auto m = Util::String2Map({"a = 1 = 2", "b", "a=3"});
    EXPECT_EQ(m, (std::map<std::string, std::string>{{"a", "3"}}));
    // Tabs are trimmed like spaces. "x=" has a second piece, though an empty one, so it stays in
    // the map where "b" above did not.
    EXPECT_EQ(Util::String2Map({" k \t=\t v ", "x="}),
              (std::map<std::string, std::string>{{"k", "v"}, {"x", ""}}));
}

TEST_F(UtilTest, GetDicFromTextSplitsAtCarriageReturnsAndLineFeeds) {
    auto m = Util::GetDicFromText("Config/Pairs");
    EXPECT_EQ(m, (std::map<std::string, std::string>{
                     {"a", "3"}, {"key", "spaced value"}, {"", "empty key"}, {"last", "x"}}));
    LogCapture log;
    // A missing resource gives an empty map, so a caller cannot tell it from a file without pairs
    // by the result alone.
    EXPECT_TRUE(Util::GetDicFromText("Config/NoSuchFile").empty());
}

TEST_F(UtilTest, Md5OfAFileOrEmptyTextWithAnErrorLine) {
    // The expected value is the MD5 digest of the three bytes abc, so a line break added at the
    // end of the data file would break this check.
    EXPECT_EQ(Util::GetMD5HashFromFile(STONEDELVER_TEST_DATA_DIR "/foundation/Config/abc.txt"),
              "900150983cd24fb0d6963f7d28e17f72");
    testsupport::TempDataDir dir{"md5"};
    const auto emptyFile = dir.Write("empty.bin", "");
    // An empty file is still readable and gets the digest of zero bytes. An empty string is the
    // answer for a file that cannot be opened.
    EXPECT_EQ(Util::GetMD5HashFromFile(emptyFile), "d41d8cd98f00b204e9800998ecf8427e");
    LogCapture log;
    EXPECT_EQ(Util::GetMD5HashFromFile("/no/such/file.bin"), "");
    EXPECT_TRUE(log.Contains("GetMD5HashFromFile() fail"));
}

TEST_F(UtilTest, Geometry) {
    // The distance is the length of the path that starts at the second argument and visits the
    // points in order, without returning. The longer list gives 5 + 4 + 2 = 11.
    EXPECT_FLOAT_EQ(Util::Vector3ListDistance({{3, 4, 0}}, {0, 0, 0}), 5);
    EXPECT_FLOAT_EQ(Util::Vector3ListDistance({}, {1, 1, 1}), 0);
    EXPECT_FLOAT_EQ(Util::Vector3ListDistance({{3, 4, 0}, {3, 0, 0}, {3, 0, 2}}, {0, 0, 0}), 11);
    EXPECT_EQ(Util::Vector2ToVector3({1.5f, -2}), Vector3(1.5f, -2, 0));
}

TEST_F(UtilTest, IsInLayerMaskTestsTheLayerBitModulo32) {
    struct Case {
        int layer, mask;
        bool want;
    };
    // The layer number is reduced to its low five bits before the mask is tested: 40 becomes 8,
    // and -1 becomes 31, the top bit. An empty mask contains no layer, not even 0.
    const Case cases[] = {{40, 1 << 8, true},           {8, 1 << 8, true}, {9, 1 << 8, false},
                          {31, int(0x80000000u), true}, {0, 0, false},     {-1, int(0x80000000u), true}};
    for (const Case& c : cases)
        EXPECT_EQ(Util::IsInLayerMask(c.layer, c.mask), c.want) << c.layer;
}

TEST_F(UtilTest, ChangeGameObjectLayerReachesActiveDescendantsOnly) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    GameObject* grandchild = GameObject::Create("grandchild");
    GameObject* hidden = GameObject::Create("hidden");
    child->transform()->SetParent(root->transform());
    grandchild->transform()->SetParent(child->transform());
    hidden->transform()->SetParent(root->transform());
    hidden->SetActive(false);
    // With false as the last argument the change stops at the root, so the child is still on layer
    // 0 afterwards.
    Util::ChangeGameObjectLayer(root, "UI", false);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(child->layer(), 0);
    Util::ChangeGameObjectLayer(root, "Water", true);
    EXPECT_EQ(root->layer(), 4);
    EXPECT_EQ(child->layer(), 4);
    EXPECT_EQ(grandchild->layer(), 4);
    EXPECT_EQ(hidden->layer(), 0);
    LogCapture log;
    // An unknown name is logged and leaves the layer as it was, instead of moving the object to
    // some default layer.
    Util::ChangeGameObjectLayer(root, "NoSuchLayer", true);
    EXPECT_EQ(root->layer(), 4);
    EXPECT_TRUE(log.Contains("NoSuchLayer"));
    ASSERT_TRUE(LayerNames::SetName(9, "Ore"));
    Util::ChangeGameObjectLayer(child, "Ore", false);
    EXPECT_EQ(child->layer(), 9);
}

// Counts its Awake calls, so that the test can tell that a clone was woken exactly once.
class CreateItemProbe : public Behaviour {
public:
    int awakes = 0;
    void Awake() override { ++awakes; }
    static void Reflect(TypeBuilder<CreateItemProbe>& t) { Behaviour::Reflect(t); }
};

TEST_F(UtilTest, CreateItemClonesUnderTheParentAtZeroAndScaleOne) {
    TypeOf<CreateItemProbe>();
    GameObject* prefab = GameObject::Create("Item");
    prefab->AddComponent<CreateItemProbe>();
    // The position, the scale and the inactive state all differ from what a clone should have, so
    // each reset made by CreateItem becomes visible.
    prefab->transform()->SetLocalPosition({5, 5, 0});
    prefab->transform()->SetLocalScale({3, 3, 3});
    prefab->SetActive(false);
    GameObject* parent = GameObject::Create("Parent");
    // The parent is moved and scaled so that local and world values differ. At local zero the
    // clone's world position is the parent's own, (10, 0, 0).
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 1});

    CreateItemProbe* item = Util::CreateItem<CreateItemProbe>(prefab, parent->transform());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->transform()->parent(), parent->transform());
    EXPECT_EQ(item->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(item->transform()->localScale(), Vector3::One());
    EXPECT_EQ(item->transform()->position(), Vector3(10, 0, 0));
    EXPECT_TRUE(item->gameObject()->activeInHierarchy());
    EXPECT_EQ(item->awakes, 1);
    EXPECT_FALSE(prefab->activeSelf()); // the template is untouched

    // A null parent is allowed and puts the clone at the top of the hierarchy; a null prefab,
    // further down, gives null and a log line.
    EXPECT_EQ(Util::CreateItem<Transform>(prefab, nullptr)->parent(), nullptr);
    EXPECT_EQ(Util::CreateItem<Camera>(prefab, nullptr), nullptr); // no such component
    LogCapture log;
    EXPECT_EQ(Util::CreateItem<Transform>(nullptr, parent->transform()), nullptr);
    EXPECT_TRUE(log.Contains("CreateItem"));
}

TEST_F(UtilTest, FirstStartChecksUseTheSettingsStore) {
    // The question has a side effect: the first call stores a mark, so asking a second time gives
    // false. Callers that need the answer twice have to keep it.
    EXPECT_TRUE(Util::IsFirstEnterGame());
    EXPECT_FALSE(Util::IsFirstEnterGame());
    EXPECT_FALSE(Util::IsFirstEnterGame());
    EXPECT_EQ(Prefs::GetInt("IsFirstEnterGame"), 1);

    PinToday(2024, 5, 10);
    EXPECT_TRUE(Util::IsTodayFirstEnterGame());
    EXPECT_FALSE(Util::IsTodayFirstEnterGame());
    EXPECT_EQ(Prefs::GetInt("lastEnterYear"), 2024);
    EXPECT_EQ(Prefs::GetInt("lastEnterMonth"), 5);
    EXPECT_EQ(Prefs::GetInt("lastEnterDay"), 10);
    // The stored year, month and day are compared with today, so moving the pinned date on by a
    // day makes the next call the first again.
    PinToday(2024, 5, 11);
    EXPECT_TRUE(Util::IsTodayFirstEnterGame());
    EXPECT_FALSE(Util::IsTodayFirstEnterGame());
    PinToday(2025, 5, 11); // same month and day, another year
    EXPECT_TRUE(Util::IsTodayFirstEnterGame());
}

TEST_F(UtilTest, LinksOpenTheConfiguredAddresses) {
    // Gives an empty string while no address has been opened, because back() on an empty list is
    // undefined.
    auto last = [] {
        return Application::openedUrls().empty() ? std::string() : Application::openedUrls().back();
    };
    Util::OpenOnMarket("com.vomo.stonedelver");
    EXPECT_EQ(last(), "https://store.test/apps/details?id=com.vomo.stonedelver");
    Util::JionQQ();
    EXPECT_EQ(last(), "https://qq.test/join?k=abc");
    Util::MoreGame();
    EXPECT_EQ(last(), LinkSettings().tapTapDeveloperUrl); // not in the file: the default
    // Once a query is set and answers true, MoreGame opens the other developer address.
    Util::SetPavoChannelQuery([] { return true; });
    Util::MoreGame();
    EXPECT_EQ(last(), LinkSettings().pavoDeveloperUrl);
    EXPECT_EQ(UConst::PrivacyUrl(), LinkSettings().privacyUrl);
}

TEST_F(UtilTest, LinkSettingsGiveWayToTheEnvironmentAndToOverrides) {
    setenv("STONEDELVER_QQ_GROUP_URL", "https://env.test/qq", 1);
    // The order of precedence is override, then environment: the variable is still set when the
    // override is checked two lines below, and the override wins.
    EXPECT_EQ(LinkSettings::Get().qqGroupUrl, "https://env.test/qq");
    EXPECT_TRUE(LinkSettings::SetOverride("qqGroupUrl", "https://cli.test/qq"));
    EXPECT_EQ(LinkSettings::Get().qqGroupUrl, "https://cli.test/qq");
    unsetenv("STONEDELVER_QQ_GROUP_URL");
    // A name that matches no address is refused with false, so a mistyped option can be noticed by
    // the caller.
    EXPECT_FALSE(LinkSettings::SetOverride("noSuchAddress", "x"));
    EXPECT_TRUE(LinkSettings::SetOverride("privacyUrlGoogle", "https://cli.test/privacy"));
    EXPECT_EQ(UConst::PrivacyUrl_Google(), "https://cli.test/privacy");
}

} // namespace
