#pragma once
// The command line of the program (see docs/automation.md for --script).
#include <cstdint>
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    std::string script;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string platform = "desktop";
    std::string androidChannel;
    std::string channel;
    std::string deviceLanguage;
    int width = 1334;
    int height = 750;
    bool fullscreen = false;
    bool offline = false;
    long frames = -1;  // -1: until quit
    std::string scene = "Game";
    std::string resourceDir;
};

/// Parses argv; on --help or a bad option prints the message and returns its exit code.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);
