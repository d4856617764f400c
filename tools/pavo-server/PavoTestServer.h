#pragma once
// A local stand-in for the game-box's two web endpoints, for tests (in-process, on
// 127.0.0.1 and a free port) and for trying the game's flows by hand (the pavo-server
// program). It checks what the real servers check: the form's field names and order, the
// request timestamp and the signature, and answers with the game-box's result codes.
//
//     pavo::PavoTestServer server(signing);
//     server.Start();                                   // 127.0.0.1, a free port
//     auto request = engine::WebRequest::Post(server.ActivityKeyUrl(), form);
//
// Every setter may be called while the server runs; the next request sees it.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tools/pavo-server/PavoSigning.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace pavo {

/// How the server misbehaves, for both endpoints.
enum class Fault {
    None,
    Slow,     // waits delayMs, then answers as usual
    Refuse,   // HTTP 503
    Garbage,  // a body that is not JSON
    Empty,    // an empty body
    Huge,     // a body of hugeBytes, sent in chunks without a length
    Drop,     // announces a body, then closes the connection before sending it
    Redirect, // HTTP 307 back to the same address (a client that follows it comes again)
};
std::optional<Fault> FaultFromName(std::string_view name);
const char* FaultName(Fault f);

/// The update check's answer. All values are sent as texts.
struct VersionReply {
    std::string code = "100";
    bool omitResult = false; // answer {"code": ...} alone
    std::string msg = "ok";
    std::string download_url = "https://www.pavogame.com/";
    std::string force_update = "-1";
    std::string tiptxt;
    std::string last_client_version = "1.0.1";
};

/// One request as the server saw it (the form decoded, in the order sent).
struct ReceivedRequest {
    std::string path;
    std::vector<std::pair<std::string, std::string>> form;
    std::string code; // the result code answered; empty when a fault answered
};

class PavoTestServer {
public:
    static constexpr const char* kCheckUpdatePath = "/pavo/gave/api/ApiGameActionV2.php";
    static constexpr const char* kActivityKeyPath = "/pavo/admincdkey/codesapi.php";
    /// A timestamp further than this from the server's clock is "101" (request expired).
    static constexpr long long kMaxClockSkewSeconds = 300;

    /// Gift codes answered out of the box: one that redeems, one used, one expired.
    static std::map<std::string, std::string> DefaultGiftCodes();

    explicit PavoTestServer(PavoSigning signing);
    ~PavoTestServer();
    PavoTestServer(const PavoTestServer&) = delete;
    PavoTestServer& operator=(const PavoTestServer&) = delete;

    /// Listens on host:port (port 0: a free one) on a thread of its own; with `tls`, HTTPS
    /// with a freshly made self-signed certificate (which a verifying client must refuse).
    /// False with error() filled when it cannot listen.
    bool Start(const std::string& host = "127.0.0.1", int port = 0, bool tls = false);
    /// Stops listening; a slow answer in progress is cut short. Safe to call twice.
    void Stop();
    bool running() const;

    int port() const { return m_port; }
    const std::string& error() const { return m_error; }
    /// "http://127.0.0.1:PORT" (https with tls).
    std::string BaseUrl() const;
    std::string CheckUpdateUrl() const { return BaseUrl() + kCheckUpdatePath; }
    std::string ActivityKeyUrl() const { return BaseUrl() + kActivityKeyPath; }

    void SetVersionReply(VersionReply reply);
    void SetFault(Fault fault, int delayMs = 0);
    void SetHugeBytes(size_t bytes);
    /// Code -> result code ("100" redeems once, then answers "108"; others stay as given).
    /// Codes not in the table answer "115".
    void SetGiftCodes(std::map<std::string, std::string> codes);
    /// The timestamp the server expects is Unix time plus this many seconds.
    void SetClockOffset(long long seconds);
    /// The offset that matches the game's timestamp on this machine: the game counts seconds
    /// from 1970-01-01 08:00 to the local wall-clock time, which is Unix time only in UTC+8.
    static long long LocalGameClockOffset();
    /// One line per request (path, field names, result code; never values); none by default.
    void SetLogger(std::function<void(const std::string&)> logger);

    std::vector<ReceivedRequest> Requests() const;
    size_t RequestCount() const;

    /// The answers of the two endpoints for a decoded form, without HTTP (also for tests).
    std::string AnswerCheckUpdate(const std::vector<std::pair<std::string, std::string>>& form,
                                  std::string& code);
    std::string AnswerActivityKey(const std::vector<std::pair<std::string, std::string>>& form,
                                  std::string& code);

    /// Decodes "a=1&b=x%20y+z" into pairs in order; nullopt when a part has no '=' or a bad escape.
    static std::optional<std::vector<std::pair<std::string, std::string>>> DecodeForm(std::string_view body);

private:
    void Handle(const httplib::Request& req, httplib::Response& res, bool update);
    /// The fault that answered, or None when the request is to be answered as usual.
    Fault ApplyFault(const httplib::Request& req, httplib::Response& res);
    /// "101" when ts is not within the allowed skew, "" when it is.
    std::string CheckClock(const std::string& ts) const;
    void Log(const std::string& line) const;

    PavoSigning m_signing;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    bool m_tls = false;
    std::string m_error;

    mutable std::mutex m_mutex; // guards everything below
    std::condition_variable m_wake;
    bool m_stopping = false;
    VersionReply m_version;
    Fault m_fault = Fault::None;
    int m_delayMs = 0;
    size_t m_hugeBytes = 5 << 20;
    std::map<std::string, std::string> m_giftCodes;
    long long m_clockOffset = 0;
    std::function<void(const std::string&)> m_logger;
    std::vector<ReceivedRequest> m_requests;
};

} // namespace pavo
