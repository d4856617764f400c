// pavo-server: the local game-box server, for trying the game's update check and gift-code
// redemption by hand. See README.md beside this file.
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

#include "tools/pavo-server/PavoTestServer.h"

namespace {
// Set by the signal handler and polled by the loop at the end of main. The handler does nothing
// but store to this flag, because very little else may be done inside a signal handler; stopping
// the server, which involves a thread and a mutex, is left to main.
std::atomic<bool> g_quit{false};
void OnSignal(int) {
    g_quit = true;
}
} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Local stand-in for the game-box's update-check and gift-code endpoints"};
    std::string settings = pavo::DefaultSettingsFile().string();
    std::string host = "127.0.0.1";
    int port = 8088;
    bool tls = false;
    pavo::VersionReply version;
    std::string fault = "none";
    int delayMs = 3000;
    // 5 << 20 is 5 * 1,048,576 = 5,242,880 bytes, the same default as the server's own
    // m_hugeBytes. SetHugeBytes is called unconditionally below, so this value is the one in
    // force.
    size_t hugeBytes = 5 << 20;
    std::vector<std::string> giftCodes;
    long long clockOffset = 0;

    // capture_default_str() records the variable's value at this moment for the help text, so the
    // defaults above must be set before the options are registered.
    app.add_option("--settings", settings, "the signing settings file")->capture_default_str();
    app.add_option("--host", host, "address to listen on")->capture_default_str();
    app.add_option("--port", port, "port to listen on (0: any free one)")->capture_default_str();
    app.add_flag("--tls", tls, "serve HTTPS with a self-signed certificate (verifying clients refuse it)");
    app.add_option("--code", version.code, "update check: the reply's code")->capture_default_str();
    app.add_flag("--omit-result", version.omitResult, "update check: reply without \"result\"");
    app.add_option("--last-client-version", version.last_client_version, "update check: newest version")
        ->capture_default_str();
    app.add_option("--force-update", version.force_update, "update check: -1 none, 1 forced, 2 optional")
        ->capture_default_str();
    app.add_option("--tiptxt", version.tiptxt, "update check: the prompt's text");
    app.add_option("--fault", fault, "none, slow, refuse, garbage, empty, huge, drop or redirect")
        ->capture_default_str();
    app.add_option("--delay-ms", delayMs, "delay of the slow fault")->capture_default_str();
    app.add_option("--huge-bytes", hugeBytes, "body size of the huge fault")->capture_default_str();
    app.add_option("--gift-code", giftCodes, "CODE=RESULT, repeatable; replaces the built-in table");
    bool gameClock = false;
    app.add_option("--clock-offset", clockOffset, "seconds added to Unix time for the expected timestamp");
    app.add_flag("--game-clock", gameClock,
                 "expect the game's timestamp as this machine computes it (local time, UTC+8 based)");
    // The macro returns from main by itself on --help or a parse error, so the code below it runs
    // only with options that parsed.
    CLI11_PARSE(app, argc, argv);

    // CLI11 takes the fault as free text, so an unknown name is caught here. Exit status 2 means a
    // bad argument; 1 means that the settings did not load or the server could not listen.
    auto faultValue = pavo::FaultFromName(fault);
    if (!faultValue) {
        std::cerr << "pavo-server: unknown fault \"" << fault << "\"\n";
        return 2;
    }
    std::map<std::string, std::string> table;
    for (const std::string& entry : giftCodes) {
        // Splits at the first '=': "GIFT=108" maps GIFT to "108", and "A=B=C" maps A to "B=C". A
        // missing '=' or an empty code is refused, while an empty result, as in "GIFT=", is
        // accepted. When a code is repeated, the last entry wins.
        const size_t eq = entry.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::cerr << "pavo-server: --gift-code wants CODE=RESULT\n";
            return 2;
        }
        table[entry.substr(0, eq)] = entry.substr(eq + 1);
    }

    std::string error;
    auto signing = pavo::PavoSigning::Load(settings, error);
    if (!signing) {
        std::cerr << "pavo-server: " << error << "\n";
        return 1;
    }
    pavo::PavoTestServer server(*signing);
    // The options are applied before Start, so that even the first request is answered with them.
    server.SetVersionReply(version);
    server.SetFault(*faultValue, delayMs);
    server.SetHugeBytes(hugeBytes);
    // Without any --gift-code the built-in table stays; an empty table here means "not given", not
    // "no codes".
    if (!table.empty()) server.SetGiftCodes(table);
    // --game-clock takes precedence: a --clock-offset given along with it is ignored.
    server.SetClockOffset(gameClock ? pavo::PavoTestServer::LocalGameClockOffset() : clockOffset);
    server.SetLogger([](const std::string& line) { std::cerr << "pavo-server: " << line << std::endl; });
    if (!server.Start(host, port, tls)) {
        std::cerr << "pavo-server: " << server.error() << "\n";
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Prints server.port() rather than the option, since port 0 asks for a free port whose number
    // is known only after Start.
    std::cout << "pavo-server: listening on " << (tls ? "https" : "http") << "://" << host << ":"
              << server.port() << std::endl;
    std::cout << "  " << pavo::PavoTestServer::kCheckUpdatePath << "\n  "
              << pavo::PavoTestServer::kActivityKeyPath << std::endl;
    // Polling lets the handler stay a plain store; a signal is noticed after about 100 ms at most.
    // The loop also ends when the server stops running without a signal.
    while (!g_quit && server.running())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}
