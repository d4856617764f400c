/*
 * Pins down the script language at the level of text, without an engine or a scene. Single lines
 * go through ParseLine, which reports success and a command separately, so a blank line can
 * succeed and yield nothing. Whole scripts go through Parse, which gathers the good commands and
 * the errors side by side with their line numbers. The test for malformed lines looks for
 * fragments of the messages, while the one for the size limits compares them in full.
 */
#include "engine/driver/ScriptParser.h"

#include <gtest/gtest.h>

namespace {

using engine::ScriptCommand;
using engine::ScriptParser;
using Kind = ScriptCommand::Kind;

// Parses a line that has to hold a command. On failure the test is marked and an empty command
// comes back, so the caller goes on with defaults instead of reading an empty optional.
ScriptCommand One(const char* line) {
    std::optional<ScriptCommand> c;
    std::string error;
    EXPECT_TRUE(ScriptParser::ParseLine(line, c, error)) << line << ": " << error;
    EXPECT_TRUE(c) << line;
    return c ? *c : ScriptCommand{};
}

TEST(ScriptParserTest, ReadsEveryCommand) {
    auto frames = One("frames 12");
    EXPECT_EQ(frames.kind, Kind::Frames);
    EXPECT_EQ(frames.frames, 12);
    EXPECT_DOUBLE_EQ(One("wait 0.25").seconds, 0.25);
    auto key = One("key Escape up");
    EXPECT_EQ(key.key, engine::KeyCode::Escape);
    EXPECT_FALSE(key.down);
    EXPECT_EQ(One("tap /Canvas/Play:Button").target.path, "/Canvas/Play");
    // Blanks inside quotes or brackets do not split an argument, so this makes five: "Angry",
    // [1.5, -2], "north wind", 3 and true.
    auto call = One("call Probe Configure \"Angry\" [1.5, -2] \"north wind\" 3 true");
    EXPECT_EQ(call.name, "Configure");
    ASSERT_EQ(call.args.size(), 5u);
    EXPECT_EQ(call.args[1].Dump(), "[1.5,-2]");
    EXPECT_EQ(call.args[2].AsString(), "north wind");
    auto set = One("set Probe.stats {\"hp\": 3, \"title\": \"a b\"}");
    EXPECT_EQ(set.args[0].Dump(), R"({"hp":3,"title":"a b"})");
    // The number after the JSON value is the time limit in seconds.
    auto until = One("until Probe.count >= 3 1.5");
    EXPECT_EQ(until.op, engine::CompareOp::GreaterEqual);
    EXPECT_DOUBLE_EQ(until.seconds, 1.5);
    auto pref = One("expect-pref coin ~ 2.5");
    EXPECT_EQ(pref.name, "coin");
    EXPECT_EQ(pref.op, engine::CompareOp::Near);
    // The text runs to the end of the line: inner blanks are kept, trailing ones cut.
    EXPECT_EQ(One("expect-log cur channel   ").name, "cur channel");
    EXPECT_EQ(One("screenshot out/menu 1.png").name, "out/menu 1.png");
    EXPECT_EQ(One("log-mark").kind, Kind::LogMark);
    EXPECT_EQ(One("quit").kind, Kind::Quit);
}

TEST(ScriptParserTest, CommentsStartAtAHashThatStartsAWord) {
    // The first hash stands inside quotes and belongs to the value; the second follows a blank and
    // starts the comment.
    EXPECT_EQ(One("set Probe.tint \"#FF0000\"  # red").args[0].AsString(), "#FF0000");
    EXPECT_EQ(One("expect-log coin # after").name, "coin");
    EXPECT_EQ(One("expect-log \"error #3\"").name, "error #3");
    EXPECT_EQ(One("expect-log a#b").name, "a#b");
    std::optional<ScriptCommand> c;
    std::string error;
    EXPECT_TRUE(ScriptParser::ParseLine("   # only a comment", c, error));
    EXPECT_FALSE(c);
    EXPECT_TRUE(ScriptParser::ParseLine("", c, error));
    EXPECT_FALSE(c);
}

TEST(ScriptParserTest, ReportsMalformedLines) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"frames", "expected \"frames N\""},
        {"frames -1", "whole number of frames"},
        {"frames 2.5", "whole number of frames"},
        {"wait soon", "expected seconds"},
        {"wait -1", "expected seconds"},
        {"key Hyper down", "unknown key \"Hyper\""},
        {"key A sideways", "expected down or up"},
        {"tap", "expected \"tap TARGET\""},
        {"tap a b", "expected \"tap TARGET\""},
        {"get .x", "bad target \".x\""},
        {"set Probe.label north", "bad JSON value north"},
        {"set Probe.label", "expected \"set TARGET JSON\""},
        {"set Probe.x 1 2", "expected \"set TARGET JSON\""},
        {"expect Probe.x => 1", "unknown comparison \"=>\""},
        {"until Probe.x == 1", "expected \"until TARGET OP JSON SECONDS\""},
        {"call Probe", "expected \"call TARGET OPERATION"},
        {"call Probe Do-It", "bad operation name"},
        {"call Probe Add [1, 2", "unclosed bracket"},
        {"get \"/open", "unterminated quote"},
        {"log-mark now", "expected \"log-mark\""},
        {"expect-log", "expected \"expect-log TEXT\""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::optional<ScriptCommand> cmd;
        std::string error;
        EXPECT_FALSE(ScriptParser::ParseLine(c.line, cmd, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ScriptParserTest, ParseNumbersLinesAndCollectsEveryError) {
    std::vector<engine::ScriptError> errors;
    auto commands =
        ScriptParser::Parse("\xEF\xBB\xBF# head\r\nframes 1\r\n\nbogus\nget Probe.x\nwait x\n", errors);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[0].source, "frames 1");
    EXPECT_EQ(commands[1].line, 5);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].line, 4);
    EXPECT_EQ(errors[1].line, 6);
}

TEST(ScriptParserTest, AnOverlongLineOrScriptIsRefusedWithItsBound) {
    const std::string longValue = "set Probe.title \"" + std::string(engine::kMaxScriptLine, 'x') + "\"";
    // The prefix "expect-log " has 11 characters, so this line is exactly as long as the bound and
    // still passes.
    const std::string atBound = "expect-log " + std::string(engine::kMaxScriptLine - 11, 'y');
    struct Case {
        std::string text;
        size_t commands;
        int errorLine; // 0 for the whole script, -1 for none
        std::string message;
    } cases[] = {
        {"frames 1\n" + longValue + "\nframes 2\n", 2, 2, "line longer than 65536 bytes"},
        {atBound + "\n", 1, -1, ""},
        {std::string(engine::kMaxScriptText + 1, '\n'), 0, 0, "script larger than 16777216 bytes"},
    };
    for (const Case& c : cases) {
        std::vector<engine::ScriptError> errors;
        auto commands = ScriptParser::Parse(c.text, errors);
        EXPECT_EQ(commands.size(), c.commands) << c.message;
        if (c.errorLine < 0) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << c.message;
        EXPECT_EQ(errors[0].line, c.errorLine);
        EXPECT_EQ(errors[0].message, c.message);
    }
}

} // namespace
