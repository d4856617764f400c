// Localization: the start-up language, the language file format, formatting, and the
// menu's language switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"
#include "engine/core/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "gameplay/GameplayTypes.h"
#include "shell/ChangeLanguagePanel.h"
#include "shell/Localization.h"
#include "tests/support/GameSetUp.h"
#include "tests/support/TempDataDir.h"

using engine::SystemLanguage;

namespace {

// Makes a language file in memory. The path "Language/" plus the name ties it to a language, and
// the log lines checked below name the file by the same path.
std::shared_ptr<engine::TextAsset> File(const std::string& name, std::string text) {
    auto f = std::make_shared<engine::TextAsset>();
    f->SetPath("Language/" + name);
    f->text = std::move(text);
    return f;
}

/// An engine with a settings store and a device language; `stored` is written first.
struct World {
    // The stored choice is written here, before Make(), because the language is decided when the
    // Localization is created. An empty `stored` writes nothing, so the settings key is then
    // absent rather than empty.
    explicit World(SystemLanguage device, const std::string& stored = {})
        : engine(engine::EngineConfig{.dataDir = dir.path, .language = device}) {
        engine::Log::SetConsole(false);
        RegisterGameTypes();
        engine.scenes().CreateScene("t");
        if (!stored.empty()) engine.settings()->SetString("systemLanguage", stored);
    }
    ~World() { engine::Log::SetConsole(true); }

    /// A Localization with the two files, created the way a scene creates it.
    Localization* Make() { return testsupport::MakeLocalization({chinese, english}); }

    /// The Localization and the menu's language button over Chinese and English, as the
    /// scene holds them, started by one frame; `raised` counts the language-change event.
    ChangeLanguagePanel* MakeLanguagePanel(bool changeNow, int& raised) {
        // The Localization comes first because the panel needs the language in force when it
        // starts.
        Make();
        engine::GameObject* go = engine::GameObject::CreateUI("Language");
        auto* panel = go->AddComponent<ChangeLanguagePanel>();
        panel->languageBtn = go->AddComponent<engine::Button>();
        panel->languageNameText =
            engine::GameObject::CreateUI("Name", go->transform())->AddComponent<engine::Text>();
        // The order of this list is the order in which taps go through it, wrapping round from the
        // last entry to the first.
        panel->languageList = {SystemLanguage::Chinese, SystemLanguage::English};
        panel->changeNow = changeNow;
        // The listener holds the caller's counter by reference, so the counter must stay alive as
        // long as the button can be pressed.
        panel->languageChangeEvent.AddListener([&raised] { ++raised; });
        // The panel starts in this frame; from then on the button reacts and the name text shows a
        // language.
        engine.StepFrames(1);
        return panel;
    }

    // Initialised before the engine, which takes its path, and destroyed after it.
    testsupport::TempDataDir dir{"shell"};
    engine::Engine engine;
    // Shared assets: a test can change their text before Make(), or afterwards to see whether the
    // Localization reads them again.
    std::shared_ptr<engine::TextAsset> chinese = File("Chinese", "title = 深岩\n");
    std::shared_ptr<engine::TextAsset> english = File("English", "title = Deep\n");
};

} // namespace

TEST(LocalizationTest, TheStartUpLanguageComesFromTheStoredChoiceOrTheDevice) {
    struct Case {
        SystemLanguage device;
        std::string stored;
        SystemLanguage chosen;
        std::string storedAfter;
        std::string title;
    };
    // With nothing stored, the three Chinese device languages lead to Chinese and Japanese leads
    // to English. A stored name wins over the device. A stored name that does not match exactly,
    // as "english" in lower case, gives Unknown and an empty text, and the stored value is left as
    // it was.
    for (const Case& c : {
             Case{SystemLanguage::ChineseTraditional, "", SystemLanguage::Chinese, "Chinese", "深岩"},
             Case{SystemLanguage::ChineseSimplified, "", SystemLanguage::Chinese, "Chinese", "深岩"},
             Case{SystemLanguage::Chinese, "", SystemLanguage::Chinese, "Chinese", "深岩"},
             Case{SystemLanguage::Japanese, "", SystemLanguage::English, "English", "Deep"},
             Case{SystemLanguage::Chinese, "English", SystemLanguage::English, "English", "Deep"},
             Case{SystemLanguage::English, "Chinese", SystemLanguage::Chinese, "Chinese", "深岩"},
             Case{SystemLanguage::English, "french", SystemLanguage::Unknown, "french", ""},
             Case{SystemLanguage::English, "english", SystemLanguage::Unknown, "english", ""},
         }) {
        SCOPED_TRACE(std::string(engine::EnumName(c.device)) + " / " + c.stored);
        // A new World per row gives each case its own settings folder, so the choice stored by one
        // row cannot decide the next.
        World w(c.device, c.stored);
        Localization* loc = w.Make();
        EXPECT_EQ(loc->curLanguage, c.chosen);
        // The "?" default tells an absent key from a stored value: after a first start the chosen
        // language must have been written.
        EXPECT_EQ(w.engine.settings()->GetString("systemLanguage", "?"), c.storedAfter);
        EXPECT_EQ(loc->GetString("title"), c.title);
    }
}

TEST(LocalizationTest, LanguageFileLinesAreSplitAtTheFirstEqualsSignAndTrimmed) {
    World w(SystemLanguage::English);
    // The text opens with a UTF-8 byte order mark. Its first line has no equals sign and so makes
    // no entry. The doubled backslash puts a backslash and an n into the file, which the reader
    // has to turn into a line feed.
    w.english->text = "\xEF\xBB\xBF# comment without the sign\n"
                      "  title =  Mine \\nKing  \n"
                      "a=b=c\n"
                      "=x\n"
                      "cr = line\r\n"
                      "just words\n"
                      "\n"
                      "last=no line feed";
    Localization* loc = w.Make();
    // Trimming touches only the two ends of a text, so the space in front of the converted line
    // feed stays.
    EXPECT_EQ(loc->GetString("title"), "Mine \nKing");
    // Only the first equals sign splits the line, so "a=b=c" gives the key "a" and the text "b=c".
    // By the same rule "=x" is an entry with an empty key.
    EXPECT_EQ(loc->GetString("a"), "b=c");
    EXPECT_EQ(loc->GetString(""), "x");
    EXPECT_EQ(loc->GetString("cr"), "line");
    EXPECT_EQ(loc->GetString("last"), "no line feed");
    // A line without an equals sign is dropped, and looking it up gives the same empty text as a
    // key that was never there.
    EXPECT_EQ(loc->GetString("just words"), "");
    EXPECT_EQ(loc->GetString("missing"), "");
}

TEST(LocalizationTest, UnicodeWhiteSpaceAroundKeysAndTextsIsTrimmedToo) {
    World w(SystemLanguage::English);
    // These spaces take two or three bytes each in UTF-8, so a trim that looks only for
    // single-byte ASCII white space would leave them on the keys and the lookups below would fail.
    w.english->text = "\u3000full\u3000=\u3000宽\u3000\n"   // ideographic (full-width) space
                      "\u00A0nbsp\u00A0= a b\u00A0\u202F\n" // no-break spaces; inner spaces stay
                      "\u2003em\t=\u2009thin\uFEFF\n";
    Localization* loc = w.Make();
    EXPECT_EQ(loc->GetString("full"), "宽");
    EXPECT_EQ(loc->GetString("nbsp"), "a b");
    EXPECT_EQ(loc->GetString("em"), "thin");
}

TEST(LocalizationTest, AnEmptyOrDamagedLanguageFileIsReportedByName) {
    struct Case {
        std::string text;
        std::string logged; // "" when nothing is wrong
    } cases[] = {
        {"", "holds no key=value line"},
        {"\x89PNG\r\n\x1A\n\x00\x00", "holds no key=value line"},
        {"title = ok\nbad = \xFF\xFE\n", "is not valid UTF-8"},
        {"title = 深岩\n", ""},
    };
    for (const Case& c : cases) {
        World w(SystemLanguage::English);
        w.english->text = c.text;
        // Made before the Localization, because the file is read and reported on while that is
        // created.
        engine::LogCapture log;
        w.Make();
        if (c.logged.empty()) {
            // The reports checked here share the words "language file", so their absence means
            // that the good file drew no complaint.
            EXPECT_FALSE(log.Contains("language file")) << c.text;
        } else {
            EXPECT_TRUE(log.Contains("language file \"Language/English\" " + c.logged)) << c.text;
        }
    }
}

TEST(LocalizationTest, AnOverlongLineIsSkippedAndAnOversizedFileIsNotRead) {
    const std::string longLine = "long = " + std::string(16 * 1024, 'x'); // one byte over
    // The prefix "edge = " is 7 bytes long, so the line has 7 + 16377 = 16384 bytes. That is
    // exactly the limit, and the line must still be read.
    const std::string atBound = "edge = " + std::string(16 * 1024 - 7, 'y');
    struct Case {
        std::string text;
        std::string logged;
        std::string title; // GetString("title") afterwards
        std::string longText;
        std::string edgeText;
    } cases[] = {
        {"title = ok\n" + longLine + "\n" + atBound, "line 2 is longer than 16384 bytes: skipped", "ok", "",
         atBound.substr(7)},
        // Not read at all: the table in force (the Chinese one) stays.
        {"title = big\n" + std::string(1 << 20, '#'), "is larger than 1048576 bytes: not read", "深岩", "",
         ""},
    };
    // The first row shows that skipping one line leaves the lines before and after it in use. In
    // the second, the 1048576 signs plus the title line exceed the file limit, so even the good
    // title line is not taken.
    for (const Case& c : cases) {
        // Starting in Chinese puts a different table in force first, so a refused English file can
        // be recognised by the Chinese title that stays.
        World w(SystemLanguage::Chinese);
        w.english->text = c.text;
        Localization* loc = w.Make();
        // Starts after Make(), so it holds only what the switch to English writes.
        engine::LogCapture log;
        loc->SetLanguage(SystemLanguage::English);
        EXPECT_TRUE(log.Contains("language file \"Language/English\" " + c.logged)) << c.logged;
        EXPECT_EQ(loc->GetString("title"), c.title);
        EXPECT_EQ(loc->GetString("long"), c.longText);
        EXPECT_EQ(loc->GetString("edge"), c.edgeText);
    }
}

TEST(LocalizationTest, AKeyTwiceKeepsTheLaterTextAndSaysWhere) {
    World w(SystemLanguage::English);
    w.english->text = "k = one\nk = two\n";
    engine::LogCapture log;
    Localization* loc = w.Make();
    EXPECT_EQ(loc->GetString("k"), "two");
    EXPECT_TRUE(log.Contains("\"Language/English\" line 2: key \"k\" appears again; the later text wins"));
}

TEST(LocalizationTest, TheLanguageInForceIsNotReloadedAndAMissingFileKeepsTheTable) {
    World w(SystemLanguage::English);
    Localization* loc = w.Make();
    // Changed after loading. Asking for the language already in force returns the old text, so an
    // edited file takes effect only through a real change of language.
    w.english->text = "title = Changed\n";
    loc->SetLanguage(SystemLanguage::English);
    EXPECT_EQ(loc->GetString("title"), "Deep");

    loc->languages = {w.english}; // no Chinese file
    loc->SetLanguage(SystemLanguage::Chinese);
    // The language moves on although no file was found for it, so the language in force and the
    // table can differ. That also makes the next call a real change back to English, which reads
    // the file again and finds "Changed".
    EXPECT_EQ(loc->curLanguage, SystemLanguage::Chinese);
    EXPECT_EQ(loc->GetString("title"), "Deep");
    loc->SetLanguage(SystemLanguage::English);
    EXPECT_EQ(loc->GetString("title"), "Changed");
}

TEST(LocalizationTest, FormatTextsTakeNumberedArgumentsAndAMissingKeyIsFormattedItself) {
    World w(SystemLanguage::English);
    w.english->text = "need = Hold {0} coins\ntwo = {1} and {0}, {{0}}\n";
    Localization* loc = w.Make();
    EXPECT_EQ(loc->GetFormatString("need", {"500"}), "Hold 500 coins");
    // Arguments are picked by number, not by position: {1} gives "b" and {0} gives "a". Doubled
    // braces stand for single ones, so {{0}} comes out as {0} and is not filled in.
    EXPECT_EQ(loc->GetFormatString("two", {"a", "b"}), "b and a, {0}");
    // This key is not in the table, so the key itself serves as the format.
    EXPECT_EQ(loc->GetFormatString("Day {0}!", {"3"}), "Day 3!");
    engine::LogCapture log;
    // With no argument to take, the placeholder stays in the text and the log tells of it.
    EXPECT_EQ(loc->GetFormatString("need", {}), "Hold {0} coins");
    EXPECT_TRUE(log.Contains("placeholder without a matching argument"));
}

TEST(LocalizationTest, MalformedPlaceholdersStayAsWritten) {
    World w(SystemLanguage::English);
    Localization* loc = w.Make();
    std::string manyOpen;
    // Two thousand opening braces that are never closed: each has to be copied as plain text, with
    // the scan going on behind it, so that a valid {1} at the end is still replaced.
    for (int i = 0; i < 2000; ++i)
        manyOpen += "{x";
    // None of these formats is a key in the table, so each one is formatted itself. Leading zeros
    // are allowed up to nine digits: {000000001} means argument 1, which is "b", while ten digits
    // stay as written. In "{x}{0}{ {1}" only the two valid placeholders change, giving "{x}a{ b".
    struct Case {
        std::string format;
        std::string out;
        bool faulty;
    } cases[] = {
        {"{18446744073709551616}", "{18446744073709551616}", true}, // 2^64 would wrap to 0
        {"{0000000001}", "{0000000001}", true},                     // too many digits for any list
        {"{000000001}", "b", false},
        {"{x}{0}{ {1}", "{x}a{ b", true},
        {"{0", "{0", true},
        {"a{b{c", "a{b{c", true},
        {manyOpen + "{1}", manyOpen + "b", true},
        {manyOpen, manyOpen, true},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // Only the first 30 characters go into the message, since the longest formats run to about
        // 4000.
        EXPECT_EQ(loc->GetFormatString(c.format, {"a", "b"}), c.out) << c.format.substr(0, 30);
        EXPECT_EQ(log.Contains("placeholder without a matching argument"), c.faulty)
            << c.format.substr(0, 30);
    }
}

TEST(LocalizationTest, ShownNamesAndFileNamesOfTheTwoLanguages) {
    EXPECT_EQ(Localization::GetLanguageFileName(SystemLanguage::Chinese), "Chinese");
    EXPECT_EQ(Localization::GetLanguageFileName(SystemLanguage::English), "English");
    // Only the two languages that have a file get a name. Other Chinese variants give an empty
    // one, so they have to be turned into Chinese before a file is looked for.
    EXPECT_EQ(Localization::GetLanguageFileName(SystemLanguage::ChineseSimplified), "");
    EXPECT_EQ(Localization::GetLanguageShowName(SystemLanguage::Chinese), "简体中文");
    EXPECT_EQ(Localization::GetLanguageShowName(SystemLanguage::English), "English");
    EXPECT_EQ(Localization::GetLanguageShowName(SystemLanguage::Japanese), "");
}

TEST(LocalizationTest, TheLanguageButtonCyclesStoresLoadsAndTellsTheListeners) {
    World w(SystemLanguage::English);
    int raised = 0;
    ChangeLanguagePanel* panel = w.MakeLanguagePanel(true, raised);
    EXPECT_EQ(panel->languageNameText->text, "English");

    // The game runs in English, the last list entry, so this tap wraps round to Chinese. One tap
    // must store the choice, load the table, refresh the label and raise the event once.
    panel->languageBtn->Press();
    EXPECT_EQ(w.engine.settings()->GetString("systemLanguage", ""), "Chinese");
    EXPECT_EQ(Localization::Instance()->curLanguage, SystemLanguage::Chinese);
    EXPECT_EQ(Localization::Instance()->GetString("title"), "深岩");
    EXPECT_EQ(panel->languageNameText->text, "简体中文");
    EXPECT_EQ(raised, 1);

    panel->languageBtn->Press();
    EXPECT_EQ(w.engine.settings()->GetString("systemLanguage", ""), "English");
    EXPECT_EQ(Localization::Instance()->GetString("title"), "Deep");
    EXPECT_EQ(panel->languageNameText->text, "English");
    EXPECT_EQ(raised, 2);
}

TEST(LocalizationTest, WithoutChangeNowATapOnlyStepsThroughTheList) {
    World w(SystemLanguage::English);
    int raised = 0;
    ChangeLanguagePanel* panel = w.MakeLanguagePanel(false, raised);
    EXPECT_EQ(panel->languageNameText->text, "English"); // the list entry at the language in force

    panel->languageBtn->Press();
    // The label would read Chinese if the tap refreshed it. Only the panel's place in the list
    // moves; the stored choice, the language in force and the event counter stay untouched.
    EXPECT_EQ(panel->languageNameText->text, "English"); // not refreshed
    EXPECT_EQ(w.engine.settings()->GetString("systemLanguage", ""), "English");
    EXPECT_EQ(Localization::Instance()->curLanguage, SystemLanguage::English);
    EXPECT_EQ(raised, 0);
    // The next entry is seen from the panel's own place: after the tap that is Chinese, index 0,
    // so index 1, English, follows.
    EXPECT_EQ(panel->GetNextLanguage(), SystemLanguage::English); // the tap moved to Chinese
}
