/*
 * Runs scripts end to end and checks what a caller sees: the exit code, JSON lines for readings
 * and checks, and error text with line numbers. A check that fails gives kFailed and the script
 * goes on, while a bad line or an unusable target gives kScriptError and ends it. Since the engine
 * outlives a run, the frame counter shows how far a script got. The timed tests count on 30 frames
 * a second, and a bare Probe in a script means the one on /World/A.
 */
#include "engine/driver/ScriptRunner.h"

#include <gmock/gmock.h>

#include "DriverFixture.h"
#include "engine/core/Prefs.h"
#include "engine/core/SettingsStore.h"

namespace drivertest {
namespace {

using engine::ScriptRunner;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST_F(DriverTest, PassingScriptPrintsOneLinePerRead) {
    // The comment, the blank line and the frames command print nothing, so three lines come out.
    // Two frames give two ticks, because Probe counts one per Update.
    auto r = Run("# reads\n"
                 "\n"
                 "get /World/A:Probe.label\n"
                 "frames 2   # two frames\n"
                 "expect Probe.m_ticks == 2\n"
                 "get Probe.gameObject\n");
    EXPECT_EQ(r.code, ScriptRunner::kPassed) << r.errors;
    EXPECT_THAT(r.lines, ElementsAre(R"({"get":"/World/A:Probe.label","value":"a"})",
                                     R"({"expect":"Probe.m_ticks","ok":true,"value":2})",
                                     R"({"get":"Probe.gameObject","value":"/World/A"})"));
    EXPECT_EQ(frames(), 2u);
}

TEST_F(DriverTest, FailedExpectGivesOneButTheScriptGoesOn) {
    // The field is 0, so the first check fails; the exit code remembers that although the second
    // one passes.
    auto r = Run("expect Probe.count == 5\nexpect Probe.count == 0\n");
    EXPECT_EQ(r.code, ScriptRunner::kFailed);
    EXPECT_THAT(r.lines, ElementsAre(R"({"expect":"Probe.count","ok":false,"value":0})",
                                     R"({"expect":"Probe.count","ok":true,"value":0})"));
}

TEST_F(DriverTest, BadLinesStopTheRunBeforeAnythingHappens) {
    // The whole text is parsed before the first command runs. That is why three bad lines are
    // reported together and the good frames 3 above them has no effect.
    auto r = Run("frames 3\nget Probe.count\njump 3\nframes x\nexpect Probe.count =< 2\n");
    EXPECT_EQ(r.code, ScriptRunner::kScriptError);
    EXPECT_EQ(frames(), 0u);
    EXPECT_THAT(r.errors, HasSubstr(":3: unknown command \"jump\""));
    EXPECT_THAT(r.errors, HasSubstr(":4: expected a whole number of frames"));
    EXPECT_THAT(r.errors, HasSubstr(":5: unknown comparison \"=<\""));
    for (auto& l : r.lines)
        EXPECT_THAT(l, HasSubstr("\"error\""));
}

TEST_F(DriverTest, RuntimeErrorsNameTheLineAndStop) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"get Nope.count", "no type \"Nope\" is registered"},
        {"get Probe.nope", "Probe has no field \"nope\""},
        {"get Probe.stats.nope", "has no field \"nope\""},
        {"get Probe.count[0]", "a whole number cannot be indexed"},
        {"get Probe.scores.gold", "a dictionary (entries are written [key]) has no fields"},
        {"set Probe.count \"ten\"", "expected a whole number"},
        {"set /World/C:Probe.count 1", "absent"},
        {"set Probe.note \"Notes/none\"", "Notes/none"},
        {"get /World/A:Stats", "Stats is not a component type"},
        {"get Stats.hp", "Stats is not a component type"},
        {"set Probe.gameObject \"/World/B\"", "read-only"},
        {"call Probe Fly", "has no operation \"Fly\""},
        {"call Probe Sum 1", "expects 2 argument(s)"},
        {"call Probe Configure \"Furious\" [1, 2] \"x\"", "\"Furious\" is not a value of"},
        {"tap /World/A", "no screen-point hook"},
        {"tap /World/Missing", "names no live object"},
        {"until Probe.nope == 1 5", "Probe has no field \"nope\""},
        {"set Probe.friendRef \"/World/Nowhere:Probe\"", "no object at \"/World/Nowhere\""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The cases share one engine, so the count starts from wherever the last one left it.
        uint64_t before = frames();
        auto r = Run(std::string("frames 1\n") + c.line + "\nframes 5\n");
        EXPECT_EQ(r.code, ScriptRunner::kScriptError);
        EXPECT_THAT(r.errors, HasSubstr(":2: "));
        EXPECT_THAT(r.errors, HasSubstr(c.message));
        EXPECT_EQ(frames(), before + 1);
    }
}

TEST_F(DriverTest, AbsentTargetsReadAsNull) {
    // A place that could exist but holds nothing reads as null: a missing object, a component C
    // lacks, index 9 of three numbers, an unknown key. A field name the type does not have is an
    // error instead. The last line shows how a script can check that an object is gone.
    auto r = Run("get /World/Missing\n"
                 "get /World/C:Probe.count\n"
                 "get Probe.numbers[9]\n"
                 "get Probe.scores[none]\n"
                 "expect /World/Missing.name == null\n");
    EXPECT_EQ(r.code, ScriptRunner::kPassed) << r.errors;
    EXPECT_THAT(r.lines, ElementsAre(R"({"get":"/World/Missing","value":null})",
                                     R"({"get":"/World/C:Probe.count","value":null})",
                                     R"({"get":"Probe.numbers[9]","value":null})",
                                     R"({"get":"Probe.scores[none]","value":null})",
                                     R"({"expect":"/World/Missing.name","ok":true,"value":null})"));
}

TEST_F(DriverTest, ObjectsTransformsAndEngineFields) {
    // /World stands at the origin, so local and world positions agree. The two numbers given for B
    // leave z at 0. A type may be written with its namespace. The last get names the object, since
    // the set before it has just disabled that Probe.
    auto r = Run("get /World/A.name\n"
                 "get /Hidden.activeInHierarchy\n"
                 "get /Hidden:Probe.label\n"
                 "get /World/A.transform.parent\n"
                 "set /World/A.transform.localPosition [1, 2, 0]\n"
                 "get /World/A:Probe.transform.position\n"
                 "get /World/A.transform.position.y\n"
                 "set /World/B.transform.position [3, 4]\n"
                 "get /World/B.transform.localPosition\n"
                 "get drivertest.Probe.label\n"
                 "set Probe.enabled false\n"
                 "get /World/A:Probe.enabled\n");
    EXPECT_EQ(r.code, ScriptRunner::kPassed) << r.errors;
    EXPECT_THAT(r.lines, ElementsAre(R"({"get":"/World/A.name","value":"A"})",
                                     R"({"get":"/Hidden.activeInHierarchy","value":false})",
                                     R"({"get":"/Hidden:Probe.label","value":"hidden"})",
                                     R"({"get":"/World/A.transform.parent","value":"/World:Transform"})",
                                     R"({"get":"/World/A:Probe.transform.position","value":[1.0,2.0,0.0]})",
                                     R"({"get":"/World/A.transform.position.y","value":2.0})",
                                     R"({"get":"/World/B.transform.localPosition","value":[3.0,4.0,0.0]})",
                                     R"({"get":"drivertest.Probe.label","value":"a"})",
                                     R"({"get":"/World/A:Probe.enabled","value":false})"));
    EXPECT_FALSE(probeA->enabled());
}

TEST_F(DriverTest, ReferenceChainsListsAndDestroyedReferences) {
    // The destroyed object is read after one more frame. The reference then gives null, and the
    // longer chain through it gives null as well instead of an error. party[1] counts from zero,
    // hence the squire.
    auto r = Run("get /World/A:Probe.friendRef\n"
                 "get /World/A:Probe.friendRef.party[1].title\n"
                 "get Probe.friendRef.gameObject.name\n"
                 "get Probe.target\n"
                 "call /World/B:Probe Vanish\n"
                 "frames 1\n"
                 "get /World/A:Probe.friendRef\n"
                 "get /World/A:Probe.friendRef.party[1].title\n");
    EXPECT_EQ(r.code, ScriptRunner::kPassed) << r.errors;
    EXPECT_THAT(r.lines, ElementsAre(R"({"get":"/World/A:Probe.friendRef","value":"/World/B:Probe"})",
                                     R"({"get":"/World/A:Probe.friendRef.party[1].title","value":"squire"})",
                                     R"({"get":"Probe.friendRef.gameObject.name","value":"B"})",
                                     R"({"get":"Probe.target","value":"/World/C"})",
                                     R"({"get":"/World/A:Probe.friendRef","value":null})",
                                     R"({"get":"/World/A:Probe.friendRef.party[1].title","value":null})"));
}

TEST_F(DriverTest, SetRecordsListsMapsAndReferences) {
    // Fields left out of a record show their defaults: stats has speed 1.5 and party[1] an empty
    // title. Setting friendRef to A's own Probe makes friendRef.target lead back through A to the
    // target set one line earlier. The value 0.1 is stored as a float and must print without the
    // digits that widening to double would bring out.
    auto r = Run("set Probe.stats {\"hp\": 3, \"title\": \"boss\"}\n"
                 "get Probe.stats\n"
                 "set Probe.party [{\"hp\": 1}, {\"hp\": 2, \"speed\": 0.1}]\n"
                 "get Probe.party[1]\n"
                 "set Probe.numbers [4, 5, 6]\n"
                 "set Probe.numbers[0] 40\n"
                 "get Probe.numbers\n"
                 "set Probe.scores {\"gold\": 9}\n"
                 "get Probe.scores[gold]\n"
                 "set Probe.friendRef \"/World/A:Probe\"\n"
                 "set Probe.target \"/World/B\"\n"
                 "get Probe.friendRef.target\n"
                 "set Probe.tint \"#FF000080\"\n"
                 "set Probe.ratio 0.1\n"
                 "get Probe.ratio\n"
                 "set Probe.note \"Notes/hint\"\n"
                 "get Probe.note\n");
    EXPECT_EQ(r.code, ScriptRunner::kPassed) << r.errors;
    EXPECT_THAT(r.lines, ElementsAre(R"({"get":"Probe.stats","value":{"hp":3,"speed":1.5,"title":"boss"}})",
                                     R"({"get":"Probe.party[1]","value":{"hp":2,"speed":0.1,"title":""}})",
                                     R"({"get":"Probe.numbers","value":[40,5,6]})",
                                     R"({"get":"Probe.scores[gold]","value":9})",
                                     R"({"get":"Probe.friendRef.target","value":"/World/B"})",
                                     R"({"get":"Probe.ratio","value":0.1})",
                                     R"({"get":"Probe.note","value":"hint"})"));
    ASSERT_TRUE(probeA->note);
    // The get prints the asset's name; the text shows that its content was loaded too.
    EXPECT_EQ(probeA->note->text, "Mine deeper.\n");
    EXPECT_EQ(probeA->friendRef.Get(), probeA);
    EXPECT_FLOAT_EQ(probeA->tint.r, 1.f);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(probeA->tint.a, 128.f / 255, 1e-6);
}

TEST_F(DriverTest, CallConvertsEnumVectorAndTextArguments) {
    // Configure and SetActive return nothing and print no line, while Sum returns 5 and does. The
    // enum travels by name, the bracketed pair becomes a Vector2, and the aim comes back as
    // [1.5,-2.0] because its parts are floats.
    auto r = Run("call /World/A:Probe Configure \"Angry\" [1.5, -2] \"north wind\"\n"
                 "expect Probe.mood == \"Angry\"\n"
                 "expect Probe.aim == [1.5, -2]\n"
                 "expect Probe.label == \"north wind\"\n"
                 "call Probe Sum 2 3\n"
                 "call /World/A SetActive false\n"
                 "get /World/A.activeSelf\n");
    EXPECT_EQ(r.code, ScriptRunner::kPassed) << r.errors;
    EXPECT_THAT(r.lines, ElementsAre(R"({"expect":"Probe.mood","ok":true,"value":"Angry"})",
                                     R"({"expect":"Probe.aim","ok":true,"value":[1.5,-2.0]})",
                                     R"({"expect":"Probe.label","ok":true,"value":"north wind"})",
                                     R"({"call":"Probe.Sum","value":5})",
                                     R"({"get":"/World/A.activeSelf","value":false})"));
    EXPECT_EQ(probeA->mood, Mood::Angry);
}

TEST_F(DriverTest, ComparisonsInScripts) {
    // A's Probe has ratio 0.5, count 0 and label "a". The tilde accepts a difference of 0.0004 and
    // rejects 0.002. For a list, contains looks for an element; for text it looks for a part, so
    // "idd" is found in "hidden".
    auto r = Run("expect Probe.ratio ~ 0.5004\n"
                 "expect Probe.ratio ~ 0.502\n"
                 "expect Probe.numbers contains 2\n"
                 "expect Probe.numbers contains 7\n"
                 "expect /Hidden:Probe.label contains \"idd\"\n"
                 "expect Probe.count < 1\n"
                 "expect Probe.count >= 1\n"
                 "expect Probe.label != \"a\"\n");
    EXPECT_EQ(r.code, ScriptRunner::kFailed);
    std::vector<bool> ok;
    for (auto& l : r.lines)
        ok.push_back(l.find("\"ok\":true") != std::string::npos);
    EXPECT_THAT(ok, ElementsAre(true, false, true, false, true, true, false, false));
}

TEST_F(DriverTest, UntilRunsFramesUntilTheConditionHolds) {
    // The limit of 2 seconds would allow 60 frames, but the run stops in the frame that brings the
    // tenth tick. The result is printed under the key expect, as for a plain check.
    auto r = Run("until Probe.m_ticks >= 10 2\nget Probe.m_ticks\n");
    EXPECT_EQ(r.code, ScriptRunner::kPassed) << r.errors;
    EXPECT_THAT(r.lines, ElementsAre(R"({"expect":"Probe.m_ticks","ok":true,"value":10})",
                                     R"({"get":"Probe.m_ticks","value":10})"));
    EXPECT_EQ(frames(), 10u);
}

TEST_F(DriverTest, UntilTimeoutIsAFailedExpectAndTheScriptGoesOn) {
    // Half a second is 15 frames, which is the tick count at the moment of giving up.
    auto r = Run("until Probe.m_ticks >= 1000 0.5\nget Probe.m_ticks\n");
    EXPECT_EQ(r.code, ScriptRunner::kFailed);
    EXPECT_THAT(r.lines, ElementsAre(R"({"expect":"Probe.m_ticks","ok":false,"value":15})",
                                     R"({"get":"Probe.m_ticks","value":15})"));
}

TEST_F(DriverTest, WaitCountsGameTimeAndRealTimeWhilePaused) {
    EXPECT_EQ(Run("wait 1").code, ScriptRunner::kPassed);
    EXPECT_EQ(frames(), 30u);
    // With the time scale at 0 game time stands still, so a wait that counted it alone would not
    // end. The half second is counted in real time and adds 15 frames to the first 30.
    eng->time().timeScale = 0;
    EXPECT_EQ(Run("wait 0.5").code, ScriptRunner::kPassed);
    EXPECT_EQ(frames(), 45u);
}

TEST_F(DriverTest, KeysReachInputForTheFollowingFrames) {
    // The key stays down until the script lifts it: two frames see it held, the first of them also
    // sees the press, and the third sees the release but no longer counts as held.
    auto r = Run("key A down\n"
                 "frames 2\n"
                 "key A up\n"
                 "frames 1\n"
                 "expect Probe.m_keyDowns == 1\n"
                 "expect Probe.m_keyHeldFrames == 2\n"
                 "expect Probe.m_keyUps == 1\n");
    EXPECT_EQ(r.code, ScriptRunner::kPassed) << r.errors;
    EXPECT_EQ(r.lines.size(), 3u);
}

TEST_F(DriverTest, PointerCommandsFeedInputFrameByFrame) {
    struct Seen {
        engine::Vector2 at;
        bool down, held, up;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    engine::ScriptRunner::Hooks hooks;
    // This hook takes over the stepping, so it has to call Step itself. It records the input
    // beforehand, which is the state the coming frame is about to see.
    hooks.stepFrame = [&] {
        auto& in = eng->input();
        seen.push_back({in.mousePosition, in.mouseDown[0], in.mouseHeld[0], in.mouseUp[0]});
        eng->Step(1.f / 30);
    };
    hooks.screenPoint = [](const engine::GameObject& go) -> std::optional<engine::Vector2> {
        if (go.name() == "A") return engine::Vector2{100, 200};
        if (go.name() == "B") return engine::Vector2{5, 6};
        return std::nullopt;
    };
    // A tap takes two frames, one with the button going down and one with it coming up. press and
    // release are its two halves, and leave moves the pointer to (-10000, -10000) with no button,
    // which makes five frames. The hooks are passed as a copy, so they can be used again below.
    auto r = Run("tap /World/A\npress Probe.friendRef\nrelease /World/B\nleave /World/B\n", hooks);
    EXPECT_EQ(r.code, ScriptRunner::kPassed) << r.errors;
    const engine::Vector2 a{100, 200}, b{5, 6}, out{-10000, -10000};
    EXPECT_THAT(seen, ElementsAre(Seen{a, true, true, false}, Seen{a, false, false, true},
                                  Seen{b, true, true, false}, Seen{b, false, false, true},
                                  Seen{out, false, false, false}));

    // The hook exists here but answers nullopt for C, which gives a message of its own, different
    // from the one for a missing hook.
    auto noPoint = Run("tap /World/C\n", hooks);
    EXPECT_EQ(noPoint.code, ScriptRunner::kScriptError);
    EXPECT_THAT(noPoint.errors, HasSubstr("\"/World/C\" has no point on the screen"));
}

TEST_F(DriverTest, LogMarkAndExpectLog) {
    // A mark hides earlier log lines from expect-log, so the same search succeeds before it and
    // fails after it. The value is the full logged line, even when the script asked for a part of
    // it.
    auto r = Run("call Probe Shout \"first blow\"\n"
                 "expect-log first\n"
                 "log-mark\n"
                 "expect-log first\n"
                 "call Probe Shout \"second blow\"\n"
                 "expect-log \"second blow\"\n");
    EXPECT_EQ(r.code, ScriptRunner::kFailed);
    EXPECT_THAT(r.lines, ElementsAre(R"({"expect-log":"first","ok":true,"value":"first blow"})",
                                     R"({"expect-log":"first","ok":false,"value":null})",
                                     R"({"expect-log":"second blow","ok":true,"value":"second blow"})"));
}

TEST_F(DriverTest, ScreenshotsGoThroughTheHook) {
    std::vector<std::filesystem::path> asked;
    engine::ScriptRunner::Hooks hooks;
    hooks.screenshot = [&](const std::filesystem::path& p) {
        asked.push_back(p);
        return true;
    };
    // The directory shots does not exist yet. The hook merely notes the path, so the directory
    // found afterwards was made by the runner.
    auto shot = tempDir / "shots" / "menu.png";
    auto r = Run("screenshot " + shot.string() + "\n", hooks);
    EXPECT_EQ(r.code, ScriptRunner::kPassed) << r.errors;
    EXPECT_THAT(asked, ElementsAre(shot));
    EXPECT_TRUE(std::filesystem::is_directory(shot.parent_path()));
    EXPECT_THAT(r.lines, ElementsAre("{\"screenshot\":\"" + shot.string() + "\",\"ok\":true}"));

    // Without a hook a screenshot counts as a failed check and not as a script error.
    auto none = Run("screenshot menu.png\n");
    EXPECT_EQ(none.code, ScriptRunner::kFailed);
    EXPECT_THAT(none.lines, ElementsAre(R"({"screenshot":"menu.png","ok":false})"));
}

TEST_F(DriverTest, QuitStopsTheScriptAndSoDoesTheGame) {
    auto r = Run("quit\nframes 5\n");
    EXPECT_EQ(r.code, ScriptRunner::kPassed);
    EXPECT_EQ(frames(), 0u);

    auto q = Run("call Probe RequestQuit\nframes 3\nframes 10\nget Probe.count\n");
    EXPECT_EQ(q.code, ScriptRunner::kPassed);
    EXPECT_EQ(frames(), 1u);
    EXPECT_THAT(q.lines, IsEmpty());
    EXPECT_THAT(q.errors, HasSubstr(":2: the game quit here"));
}

TEST_F(DriverTest, MissingScriptIsAScriptError) {
    std::ostringstream out, err;
    engine::ScriptRunner runner(*eng, tempDir / "absent.script", out, {}, err);
    EXPECT_EQ(runner.Run(), ScriptRunner::kScriptError);
    EXPECT_THAT(err.str(), HasSubstr("cannot read the script"));
}

TEST_F(DriverTest, AScriptFileOverTheBoundIsNotRead) {
    auto file = tempDir / "huge.script";
    std::ofstream(file) << "frames 1\n";
    std::filesystem::resize_file(file, engine::kMaxScriptText + 1); // sparse: nothing is written
    std::ostringstream out, err;
    engine::ScriptRunner runner(*eng, file, out, {}, err);
    EXPECT_EQ(runner.Run(), ScriptRunner::kScriptError);
    EXPECT_THAT(err.str(), HasSubstr(":0: script larger than 16777216 bytes"));
    EXPECT_EQ(frames(), 0u);
}

// Adds a data directory, which the base class places below the temporary one, so that the engine
// has a persistent settings store.
class DriverPrefsTest : public DriverTest {
protected:
    DriverPrefsTest()
        : DriverTest(engine::EngineConfig{.dataDir = "data"}) {}
};

TEST_F(DriverPrefsTest, PrefsReadTheSettingsStoreByType) {
    ASSERT_NE(eng->settings(), nullptr);
    ASSERT_TRUE(eng->settings()->IsPersistent());
    engine::Prefs::SetInt("coin", 42);
    engine::Prefs::SetFloat("volume", 0.25f);
    engine::Prefs::SetString("systemLanguage", "English");
    // Stored types carry over to JSON: a whole number, a fraction and a text. A missing key reads
    // as null. 42 passes >= 40 and fails == 41, and that one failure sets the exit code.
    auto r = Run("pref coin\n"
                 "pref volume\n"
                 "pref systemLanguage\n"
                 "pref missing\n"
                 "expect-pref coin >= 40\n"
                 "expect-pref coin == 41\n"
                 "expect-pref missing == null\n");
    EXPECT_EQ(r.code, ScriptRunner::kFailed);
    EXPECT_THAT(r.lines, ElementsAre(R"({"pref":"coin","value":42})", R"({"pref":"volume","value":0.25})",
                                     R"({"pref":"systemLanguage","value":"English"})",
                                     R"({"pref":"missing","value":null})",
                                     R"({"expect-pref":"coin","ok":true,"value":42})",
                                     R"({"expect-pref":"coin","ok":false,"value":42})",
                                     R"({"expect-pref":"missing","ok":true,"value":null})"));
}

} // namespace
} // namespace drivertest
