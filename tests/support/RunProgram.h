#pragma once
// Runs the game program itself with a command line, without a display, and keeps what it
// printed (standard output and error) and its exit code. Header only, like tests/support.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testsupport {

struct ProgramOutcome {
    int code = -1;      // -1 when it did not exit normally
    std::string output; // standard output and error
};

inline ProgramOutcome RunProgram(const std::string& args) {
    std::string cmd = "env -u DISPLAY '" STONEDELVER_BINARY "' " + args + " 2>&1";
    ProgramOutcome o;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return o;
    std::array<char, 512> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p))
        o.output.append(buf.data(), n);
    int status = ::pclose(p);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

} // namespace testsupport
