/*
 * Turns the command line into an Options value through CLI11, then finishes what the parser does
 * not do alone: it tells a given seed from a missing one, splits the size into two numbers and
 * picks a default data folder from the environment. An empty result means the program may go on; a
 * number is the exit code to stop with, and by then the options may be partly filled.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <regex>

namespace {
constexpr int kMinScreenSide = 64;
constexpr int kMaxScreenSide = 7680;
} // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"Stonedelver - a 2D mining game"};
    std::string size;
    // Kept apart from o.seed, because only seedOpt->count() below can tell --seed 0 from no seed.
    uint64_t seed = 0;
    app.add_flag("--headless", o.headless, "Run without window or sound device");
    app.add_option("--script", o.script, "Run an automation script")->check(CLI::ExistingFile);
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the random numbers");
    // A CLI11 check returns an empty string to accept a value and a message to reject it. Refusing
    // an empty value here lets an empty dataDir below mean that the option was not given.
    app.add_option("--data-dir", o.dataDir, "Settings store, external storage, screenshots")
        ->check([](const std::string& v) { return v.empty() ? "must not be empty" : ""; });
    app.add_option("--platform", o.platform, "Platform to run as")
        ->check(CLI::IsMember({"desktop", "android"}));
    app.add_option("--android-channel", o.androidChannel, "Channel the simulated Android side reports");
    app.add_option("--android-value", o.androidValues,
                   "KEY=VALUE setting of the simulated Android side (repeatable)")
        ->check([](const std::string& v) {
            return v.find('=') == std::string::npos ? "expected KEY=VALUE" : "";
        });
    app.add_option("--channel", o.channel, "The build's channel on other platforms");
    app.add_option("--device-language", o.deviceLanguage, "Device language (English, Chinese, zh_CN ...)");
    app.add_option("--size", size, "Screen size WxH (the window size when there is one)");
    app.add_flag("--fullscreen", o.fullscreen, "Full-screen window");
    app.add_flag("--offline", o.offline, "No network reachable");
    // A day of frames at 30 per second is more than any run needs.
    app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::Range(0L, 30L * 86400));
    app.add_option("--scene", o.scene, "First scene to load (default Boot; Game starts at the menu)");
    app.add_option("--resources", o.resourceDir,
                   "The game's data folder (default: next to the program as installed)");
    app.add_flag("--version", o.version, "Print the game's version and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 has a code per kind of error; callers only need "help" (0) or "bad command line" (2).
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (seedOpt->count()) o.seed = seed;
    if (!size.empty()) {
        std::smatch m;
        // Two to five digits a side keep std::stoi from overflowing. 50x50 matches here but fails
        // the range test below; 1334x750 passes both.
        if (!std::regex_match(size, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
            std::fprintf(stderr, "--size: expected WxH, e.g. 1334x750, got \"%s\"\n", size.c_str());
            return 2;
        }
        o.width = std::stoi(m[1]);
        o.height = std::stoi(m[2]);
        // Past 8K a frame buffer alone takes hundreds of megabytes; below 64 nothing fits.
        if (o.width < kMinScreenSide || o.height < kMinScreenSide || o.width > kMaxScreenSide ||
            o.height > kMaxScreenSide) {
            std::fprintf(stderr, "--size: each side must lie within %d..%d, got \"%s\"\n", kMinScreenSide,
                         kMaxScreenSide, size.c_str());
            return 2;
        }
    }
    if (o.dataDir.empty()) {
        // A variable that is set but empty counts as unset. With HOME=/home/me and no
        // XDG_DATA_HOME the folder is /home/me/.local/share/stonedelver; with neither it is
        // relative to the working directory.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg)
            o.dataDir = std::string(xdg) + "/stonedelver";
        else if (home && *home)
            o.dataDir = std::string(home) + "/.local/share/stonedelver";
        else
            o.dataDir = ".stonedelver";
    }
    return std::nullopt;
}
