#pragma once
// The command line of the program (see docs/automation.md for --script).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    std::string script;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string platform = "desktop";
    std::optional<std::string> androidChannel; // unset: the AndroidSim settings asset decides
    std::vector<std::string> androidValues;    // KEY=VALUE knobs of the Android stand-ins
    std::string channel;
    std::string deviceLanguage;
    int width = 1334;
    int height = 750;
    bool fullscreen = false;
    bool offline = false;
    long frames = -1;           // -1: until quit
    std::string scene = "Boot"; // logo or intro, consent, then "Game"
    std::string resourceDir;
    bool version = false; // print the version and exit
};

/// Parses argv; on --help or a bad option prints the message and returns its exit code.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);
