// The program's command line, run as a player or a script would run it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDataDir.h"

namespace {

using Outcome = testsupport::ProgramOutcome;

// Puts --headless in front of the arguments, so that no run here needs a display.
Outcome RunProgram(const std::string& args) {
    return testsupport::RunProgram("--headless " + args);
}

} // namespace

// The side of 63 is one below the 64 that ValuesAtTheBoundsRun accepts. The other cases cover
// zero, too large, incomplete, negative and empty values.
TEST(CommandLineTest, OutOfBoundValuesAreRefusedWithExitCodeTwoAndTheOptionNamed) {
    testsupport::TempDataDir dir{"cli"};
    const std::string data = " --data-dir '" + dir.path.string() + "'";
    struct Case {
        std::string args;
        std::string named;
    } cases[] = {
        {"--size 00x00", "--size"},    {"--size 99999x99999", "--size"}, {"--size 63x750", "--size"},
        {"--size 7681x750", "--size"}, {"--size 1334", "--size"},        {"--frames 99999999999", "--frames"},
        {"--frames -3", "--frames"},   {"--data-dir ''", "--data-dir"},
    };
    for (const Case& c : cases) {
        // The --data-dir case gets no second --data-dir, so the empty value is the one judged; the
        // other cases use the temporary folder.
        Outcome o = RunProgram(c.args + (c.named == "--data-dir" ? "" : data));
        EXPECT_EQ(o.code, 2) << c.args << "\n" << o.output;
        EXPECT_NE(o.output.find(c.named), std::string::npos) << c.args << "\n" << o.output;
    }
}

// The smallest size has to carry the Game scene through two frames, not merely pass the option
// check.
TEST(CommandLineTest, ValuesAtTheBoundsRun) {
    testsupport::TempDataDir dir{"cli"};
    for (const char* size : {"64x64", "1334x750"}) {
        Outcome o = RunProgram(std::string("--scene Game --frames 2 --size ") + size + " --data-dir '" +
                               dir.path.string() + "'");
        EXPECT_EQ(o.code, 0) << size << "\n" << o.output;
    }
}
