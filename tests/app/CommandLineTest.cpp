// The program's command line, run as a player or a script would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "tests/support/TempDataDir.h"

namespace {

struct Outcome {
    int code = -1;
    std::string output; // standard output and error
};

Outcome RunProgram(const std::string& args) {
    std::string cmd = "env -u DISPLAY '" STONEDELVER_BINARY "' --headless " + args + " 2>&1";
    Outcome o;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return o;
    std::array<char, 512> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p))
        o.output.append(buf.data(), n);
    int status = ::pclose(p);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

} // namespace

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
        Outcome o = RunProgram(c.args + (c.named == "--data-dir" ? "" : data));
        EXPECT_EQ(o.code, 2) << c.args << "\n" << o.output;
        EXPECT_NE(o.output.find(c.named), std::string::npos) << c.args << "\n" << o.output;
    }
}

TEST(CommandLineTest, ValuesAtTheBoundsRun) {
    testsupport::TempDataDir dir{"cli"};
    for (const char* size : {"64x64", "1334x750"}) {
        Outcome o = RunProgram(std::string("--scene Game --frames 2 --size ") + size + " --data-dir '" +
                               dir.path.string() + "'");
        EXPECT_EQ(o.code, 0) << size << "\n" << o.output;
    }
}
