/*
 * Runs a local HTTP or HTTPS server that checks signed form posts on two paths and can misbehave
 * on demand. Start binds the port and runs the listening loop on a thread of its own. Handle takes
 * each request on those paths through decoding, a possible fault, the answer, the record and the
 * log line. Settings, gift codes and recorded requests are shared between the caller and the
 * handlers under m_mutex, so they can be changed while the server runs. Stop wakes delayed
 * handlers before it joins the thread, and the destructor calls it.
 */
#include "tools/pavo-server/PavoTestServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

namespace pavo {
namespace {

using Form = std::vector<std::pair<std::string, std::string>>;

// Order matters in both lists. FieldsAre compares by position, and the answering methods then pick
// fields by index, such as form[3] for this token, so a change here must be made there too.
const std::vector<std::string> kUpdateFields = {"gameid", "ac", "ts", "token"};
const std::vector<std::string> kGiftFields = {"ac", "ts", "key", "gid", "secure", "device", "token"};

// A code outside the table still gets a valid string and never null, so CodeReply can put the
// result into JSON without a check.
const char* MessageOf(const std::string& code) {
    static const std::map<std::string, const char*> messages = {
        {"100", "success"},       {"101", "request expired"},     {"102", "token error"},
        {"107", "code expired"},  {"108", "code already used"},   {"110", "request illegal"},
        {"111", "code is empty"}, {"115", "code does not exist"}, {"116", "device id empty or malformed"}};
    auto it = messages.find(code);
    return it == messages.end() ? "" : it->second;
}

// The sizes are compared first, which keeps form[i] in range. Missing, extra, repeated or
// reordered fields are all refused.
bool FieldsAre(const Form& form, const std::vector<std::string>& names) {
    if (form.size() != names.size()) return false;
    for (size_t i = 0; i < names.size(); ++i)
        if (form[i].first != names[i]) return false;
    return true;
}

// Values are left out, so tokens and gift codes do not reach the log.
std::string FieldNames(const Form& form) {
    std::string out;
    for (auto& [name, value] : form)
        out += (out.empty() ? "" : ",") + name;
    return out;
}

std::optional<long long> ParseWhole(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an old error
    // would otherwise reject a good number. The check of *end refuses trailing text: "12x" stops
    // at the x.
    errno = 0;
    long long x = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return x;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes one name or value. "%41" gives 4 * 16 + 1 = 65, the letter A, and "+" gives a space. An
// escape cut short, such as "a%2", or one with a non-hexadecimal digit makes the whole part
// invalid.
std::optional<std::string> DecodePart(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%') {
            if (i + 2 >= s.size()) return std::nullopt;
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += char(hi * 16 + lo);
            // Two digits are skipped here and the loop's own step moves past the percent sign.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Bytes that are not valid UTF-8 are replaced in the output. By default the library throws on
// them, and replies can contain text set by the caller.
std::string Dump(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string CodeReply(const std::string& code) {
    return Dump(nlohmann::json{{"code", code}, {"msg", MessageOf(code)}});
}

// A self-signed certificate for 127.0.0.1, valid for a day.
std::pair<X509*, EVP_PKEY*> MakeSelfSigned() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) {
        // Both free functions accept null, so it does not matter which of the two allocations
        // failed.
        EVP_PKEY_free(key);
        X509_free(cert);
        return {nullptr, nullptr};
    }
    // The version field counts from zero, so 2 means X.509 version 3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Using the subject as issuer makes the certificate self-signed. It has to be set before
    // signing, because the signature covers it.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    // The caller owns both objects and must free them.
    return {cert, key};
}

} // namespace

// The names come from FaultName, so the two directions cannot disagree. A new fault must also be
// added to this list, or its name will not be recognised.
std::optional<Fault> FaultFromName(std::string_view name) {
    for (Fault f : {Fault::None, Fault::Slow, Fault::Refuse, Fault::Garbage, Fault::Empty, Fault::Huge,
                    Fault::Drop, Fault::Redirect})
        if (name == FaultName(f)) return f;
    return std::nullopt;
}

const char* FaultName(Fault f) {
    switch (f) {
    case Fault::None:
        return "none";
    case Fault::Slow:
        return "slow";
    case Fault::Refuse:
        return "refuse";
    case Fault::Garbage:
        return "garbage";
    case Fault::Empty:
        return "empty";
    case Fault::Huge:
        return "huge";
    case Fault::Drop:
        return "drop";
    case Fault::Redirect:
        return "redirect";
    }
    return "none";
}

// Each value is the reply code for that key. "100" marks a code that can still be redeemed;
// AnswerActivityKey changes it to "108" after the first use.
std::map<std::string, std::string> PavoTestServer::DefaultGiftCodes() {
    return {{"VOMO2024GIFT", "100"}, {"USEDGIFT0001", "108"}, {"OLDGIFT00001", "107"}};
}

// The signing values are taken over unchecked; Start verifies them and refuses to run if they do
// not fit.
PavoTestServer::PavoTestServer(PavoSigning signing)
    : m_signing(std::move(signing))
    , m_giftCodes(DefaultGiftCodes()) {}

PavoTestServer::~PavoTestServer() {
    Stop();
}

// On failure the result is false and m_error holds the reason. A running server has to be stopped
// before it can be started again.
bool PavoTestServer::Start(const std::string& host, int port, bool tls) {
    if (m_server) {
        m_error = "already running";
        return false;
    }
    if (std::string why = m_signing.Check(); !why.empty()) {
        m_error = "signing settings: " + why;
        return false;
    }
    if (tls) {
        auto [cert, key] = MakeSelfSigned();
        // MakeSelfSigned returns both objects or neither, so testing the certificate is enough.
        if (!cert) {
            m_error = "could not make a certificate";
            return false;
        }
        m_server = std::make_unique<httplib::SSLServer>(cert, key);
        // OpenSSL counts references and the server's context holds its own, so these two can be
        // released here.
        X509_free(cert);
        EVP_PKEY_free(key);
    } else {
        m_server = std::make_unique<httplib::Server>();
    }
    m_tls = tls;
    {
        std::lock_guard lock(m_mutex);
        // A previous Stop() leaves this flag set. Unless it is cleared, Fault::Slow would not wait
        // at all after a restart.
        m_stopping = false;
    }
    m_server->set_payload_max_length(64 * 1024);
    // One request per connection: an idle kept-alive connection would hold up Stop().
    m_server->set_keep_alive_max_count(1);
    m_server->Post(kCheckUpdatePath,
                   [this](const httplib::Request& q, httplib::Response& r) { Handle(q, r, true); });
    m_server->Post(kActivityKeyPath,
                   [this](const httplib::Request& q, httplib::Response& r) { Handle(q, r, false); });
    // Port 0 lets the system pick a free port, and m_port then holds the real number for
    // BaseUrl(). A failed bind becomes -1.
    m_port = port == 0 ? m_server->bind_to_any_port(host) : (m_server->bind_to_port(host, port) ? port : -1);
    if (m_port <= 0 || !m_server->is_valid()) {
        m_error = "cannot listen on " + host + ":" + std::to_string(port);
        // Without this reset the next Start would be refused as already running.
        m_server.reset();
        m_port = 0;
        return false;
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // This version of the library has no "wait until ready".
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The wait above means a caller can connect as soon as Start returns true, and a Stop() that
    // follows at once finds a loop it can end.
    return true;
}

// The order counts: handlers delayed by Fault::Slow are woken first, then the listening loop is
// ended, then the thread is joined, and only then is the server it uses destroyed. Without the
// wake-up the join could last as long as the delay. A second call returns at once.
void PavoTestServer::Stop() {
    if (!m_server) return;
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock so that a handler cannot check the flag, miss the change and then go
        // to sleep after the notification.
        m_stopping = true;
    }
    m_wake.notify_all();
    m_server->stop();
    if (m_thread.joinable()) m_thread.join();
    m_server.reset();
}

bool PavoTestServer::running() const {
    return m_server && m_server->is_running();
}

std::string PavoTestServer::BaseUrl() const {
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port);
}

void PavoTestServer::SetVersionReply(VersionReply reply) {
    std::lock_guard lock(m_mutex);
    m_version = std::move(reply);
}

// Takes effect for requests that reach ApplyFault afterwards; one already past its copy of the
// settings is not affected. The delay is used by Fault::Slow alone.
void PavoTestServer::SetFault(Fault fault, int delayMs) {
    std::lock_guard lock(m_mutex);
    m_fault = fault;
    m_delayMs = delayMs;
}

void PavoTestServer::SetHugeBytes(size_t bytes) {
    std::lock_guard lock(m_mutex);
    m_hugeBytes = bytes;
}

void PavoTestServer::SetGiftCodes(std::map<std::string, std::string> codes) {
    std::lock_guard lock(m_mutex);
    m_giftCodes = std::move(codes);
}

void PavoTestServer::SetClockOffset(long long seconds) {
    std::lock_guard lock(m_mutex);
    m_clockOffset = seconds;
}

long long PavoTestServer::LocalGameClockOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is the number of seconds east of UTC, so the result is the local zone's distance
    // from UTC+8. A machine on UTC gets 0 - 28800 = -28800, one on UTC+8 gets 0.
    return static_cast<long long>(local.tm_gmtoff) - 8 * 3600;
}

void PavoTestServer::SetLogger(std::function<void(const std::string&)> logger) {
    std::lock_guard lock(m_mutex);
    m_logger = std::move(logger);
}

std::vector<ReceivedRequest> PavoTestServer::Requests() const {
    std::lock_guard lock(m_mutex);
    // The list is copied under the lock, so the caller can read it while new requests come in.
    return m_requests;
}

size_t PavoTestServer::RequestCount() const {
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

void PavoTestServer::Log(const std::string& line) const {
    std::function<void(const std::string&)> logger;
    {
        std::lock_guard lock(m_mutex);
        logger = m_logger;
    }
    // Called on a copy after the lock is released, so a logger may itself call methods that take
    // m_mutex, such as Requests().
    if (logger) logger(line);
}

// An empty body is a valid form without fields, whereas any part lacking "=" makes the whole body
// malformed.
std::optional<Form> PavoTestServer::DecodeForm(std::string_view body) {
    Form form;
    if (body.empty()) return form;
    size_t start = 0;
    // The comparison includes the end, so "a=1&" yields a last, empty part and is refused. For
    // "a=1" the start moves to 4, past the size of 3, and the loop ends.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view part = body.substr(start, end - start);
        // The first "=" separates name and value, so a value may contain further ones.
        size_t eq = part.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        auto name = DecodePart(part.substr(0, eq));
        auto value = DecodePart(part.substr(eq + 1));
        if (!name || !value) return std::nullopt;
        form.emplace_back(std::move(*name), std::move(*value));
        start = end + 1;
    }
    return form;
}

// Gives "101" both for a timestamp that is no whole number and for one too far from the clock in
// either direction. With an offset of -28800 the expected timestamp is 28800 seconds behind the
// system's.
std::string PavoTestServer::CheckClock(const std::string& ts) const {
    auto t = ParseWhole(ts);
    long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::lock_guard lock(m_mutex);
    if (!t || std::llabs(*t - (now + m_clockOffset)) > kMaxClockSkewSeconds) return "101";
    return {};
}

// The first failed check decides the code: form and action (110), then the clock (101), then the
// token (102). Only a request that passes them all gets the configured version reply.
std::string PavoTestServer::AnswerCheckUpdate(const Form& form, std::string& code) {
    if (!FieldsAre(form, kUpdateFields) || form[1].second != "readgameversion") {
        code = "110";
        return CodeReply(code);
    }
    const std::string& gameid = form[0].second;
    const std::string& ts = form[2].second;
    code = CheckClock(ts);
    if (code.empty() && form[3].second != m_signing.UpdateToken(gameid, ts)) code = "102";
    if (!code.empty()) return CodeReply(code);
    // Taken only now because CheckClock locks the same mutex; holding it across that call would
    // block the thread on itself.
    std::lock_guard lock(m_mutex);
    code = m_version.code;
    nlohmann::json reply{{"code", m_version.code}};
    if (!m_version.omitResult)
        reply["result"] = {{"msg", m_version.msg},
                           {"download_url", m_version.download_url},
                           {"force_update", m_version.force_update},
                           {"tiptxt", m_version.tiptxt},
                           {"last_client_version", m_version.last_client_version}};
    return Dump(reply);
}

// Checks run in a fixed order, so a request with several errors gets the first code: 110, 101,
// 102, 116 for the device, 111 for an empty key, and last the lookup, with 115 for an unknown one.
std::string PavoTestServer::AnswerActivityKey(const Form& form, std::string& code) {
    if (!FieldsAre(form, kGiftFields) || form[0].second != "checkkey") {
        code = "110";
        return CodeReply(code);
    }
    const std::string& ts = form[1].second;
    const std::string& key = form[2].second;
    code = CheckClock(ts);
    if (code.empty() && form[6].second != m_signing.GiftToken(ts, key)) code = "102";
    if (code.empty() && form[5].second.empty()) code = "116";
    if (code.empty() && key.empty()) code = "111";
    if (code.empty()) {
        // Lookup and change share one lock, so two simultaneous requests cannot both redeem the
        // same code.
        std::lock_guard lock(m_mutex);
        auto it = m_giftCodes.find(key);
        // The code is copied before the entry changes. The first request is therefore answered
        // with 100 and the next one with 108.
        code = it == m_giftCodes.end() ? "115" : it->second;
        // A gift code is good for one redemption.
        if (it != m_giftCodes.end() && it->second == "100") it->second = "108";
    }
    return CodeReply(code);
}

// Returns None when the normal answer should follow, otherwise the fault whose response has been
// placed in res.
Fault PavoTestServer::ApplyFault(const httplib::Request& req, httplib::Response& res) {
    Fault fault;
    int delayMs;
    size_t hugeBytes;
    {
        // A unique_lock is needed because wait_for releases it while sleeping, so other requests
        // and the setters are not held up by the delay.
        std::unique_lock lock(m_mutex);
        fault = m_fault;
        delayMs = m_delayMs;
        hugeBytes = m_hugeBytes;
        if (fault == Fault::Slow)
            m_wake.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return m_stopping; });
    }
    switch (fault) {
    case Fault::None:
    case Fault::Slow:
        // A slow request is late but otherwise ordinary, so it reports None and gets the normal
        // answer.
        return Fault::None;
    case Fault::Refuse:
        res.status = 503;
        res.set_content("Service Unavailable", "text/plain");
        return fault;
    case Fault::Garbage:
        res.set_content("<html><body>502 Bad Gateway</body></html>", "text/html");
        return fault;
    case Fault::Empty:
        res.set_content("", "application/json");
        return fault;
    case Fault::Huge:
        // The body goes out in chunks with no total length announced. For 100000 bytes the calls
        // write 65536 and then 34464, and the next one ends the stream. The size is captured by
        // value because this function has returned by the time the provider runs.
        res.set_chunked_content_provider(
            "application/json", [hugeBytes](size_t offset, httplib::DataSink& sink) {
                static const std::string block(64 * 1024, ' ');
                if (offset >= hugeBytes) {
                    sink.done();
                    return true;
                }
                return sink.write(block.data(), std::min(block.size(), hugeBytes - offset));
            });
        return fault;
    case Fault::Drop:
        // 1024 bytes are announced but the provider fails at once, so the client sees the
        // connection break off in the middle of a response.
        res.set_content_provider(1024, "application/json",
                                 [](size_t, size_t, httplib::DataSink&) { return false; });
        return fault;
    case Fault::Redirect:
        // Status 307 makes a client repeat the POST with its body, and the target is the same
        // path. A client that follows redirects keeps coming back for as long as the fault is set.
        res.set_redirect(req.path, 307);
        return fault;
    }
    return Fault::None;
}

void PavoTestServer::Handle(const httplib::Request& req, httplib::Response& res, bool update) {
    auto form = DecodeForm(req.body);
    // A malformed body is recorded with no fields, and the code stays empty when a fault replaces
    // the answer.
    ReceivedRequest seen{req.path, form ? *form : Form{}, {}};
    std::string body;
    // Applied before the form is judged, so a fault also covers malformed requests.
    const Fault fault = ApplyFault(req, res);
    if (fault == Fault::None) {
        std::string code;
        if (!form) {
            code = "110";
            body = CodeReply(code);
        } else {
            body = update ? AnswerCheckUpdate(*form, code) : AnswerActivityKey(*form, code);
        }
        seen.code = code;
        res.set_content(body, "application/json; charset=utf-8");
    }
    {
        std::lock_guard lock(m_mutex);
        // Recorded before the handler returns and the response is sent, so a client that has its
        // answer will find the request in Requests(). A delayed request is counted only after its
        // wait.
        m_requests.push_back(seen);
    }
    Log("POST " + req.path + " fields=" + (form ? FieldNames(*form) : std::string("(malformed)")) + " -> " +
        (fault != Fault::None ? std::string("fault ") + FaultName(fault) : seen.code));
}

} // namespace pavo
