#include "engine/net/WebRequest.h"

// The calls go through pointers, which the checking macros of curl.h cannot wrap.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {

struct WebRequest::Private {};

namespace {

std::atomic<size_t> g_pending{0};

#define STONEDELVER_CURL_FUNCTIONS(X)                                                                        \
    X(curl_global_init)                                                                                      \
    X(curl_free)                                                                                             \
    X(curl_easy_escape)                                                                                      \
    X(curl_easy_init)                                                                                        \
    X(curl_easy_setopt)                                                                                      \
    X(curl_easy_getinfo)                                                                                     \
    X(curl_easy_strerror)                                                                                    \
    X(curl_easy_cleanup)                                                                                     \
    X(curl_multi_init)                                                                                       \
    X(curl_multi_add_handle)                                                                                 \
    X(curl_multi_remove_handle)                                                                              \
    X(curl_multi_perform)                                                                                    \
    X(curl_multi_info_read)                                                                                  \
    X(curl_multi_poll)                                                                                       \
    X(curl_multi_wakeup)                                                                                     \
    X(curl_multi_cleanup)                                                                                    \
    X(curl_url)                                                                                              \
    X(curl_url_set)                                                                                          \
    X(curl_url_get)                                                                                          \
    X(curl_url_cleanup)

/// libcurl, loaded (dlopen) by the first request: a run that sends none never maps it and the
/// two dozen libraries it brings.
struct Curl {
#define STONEDELVER_CURL_POINTER(name) decltype(&::name) name = nullptr;
    STONEDELVER_CURL_FUNCTIONS(STONEDELVER_CURL_POINTER)
#undef STONEDELVER_CURL_POINTER
    bool loaded = false;
    std::string error; // why it did not load
};

Curl LoadCurl() {
    Curl c;
    // Kept for the run: the worker's multi handle lives until the program ends.
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        c.error = std::string("the web library cannot be loaded: ") + (why ? why : "libcurl.so.4");
        return c;
    }
    auto find = [&](const char* name) -> void* {
        void* sym = dlsym(handle, name);
        if (!sym && c.error.empty()) c.error = std::string("the web library lacks ") + name;
        return sym;
    };
#define STONEDELVER_CURL_FIND(name) c.name = reinterpret_cast<decltype(c.name)>(find(#name));
    STONEDELVER_CURL_FUNCTIONS(STONEDELVER_CURL_FIND)
#undef STONEDELVER_CURL_FIND
    c.loaded = c.error.empty() && c.curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!c.loaded && c.error.empty()) c.error = "the web library did not start";
    return c;
}

const Curl& Lib() {
    static const Curl c = LoadCurl();
    return c;
}

/// As libcurl escapes form fields: every byte but letters, digits and "-._~" as %XX.
std::string Escape(const std::string& s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (unsigned char ch : s) {
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
            ch == '.' || ch == '_' || ch == '~') {
            out += char(ch);
        } else {
            out += '%';
            out += kHex[ch >> 4];
            out += kHex[ch & 15];
        }
    }
    return out;
}

std::string UrlPart(CURLU* u, CURLUPart part) {
    char* p = nullptr;
    if (Lib().curl_url_get(u, part, &p, 0) != CURLUE_OK || !p) return {};
    std::string out(p);
    Lib().curl_free(p);
    return out;
}

bool IsLoopbackHost(const std::string& url) {
    CURLU* u = Lib().curl_url();
    std::string host;
    if (Lib().curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK)
        host = UrlPart(u, CURLUPART_HOST);
    Lib().curl_url_cleanup(u);
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

} // namespace

// One background thread drives every transfer through a curl multi handle, so that a slow
// server never holds up a frame and several requests proceed at once.
class WebRequestWorker {
public:
    static WebRequestWorker& Get() {
        static WebRequestWorker worker;
        return worker;
    }

    ~WebRequestWorker() { Stop(false); }

    void Submit(std::shared_ptr<WebRequest> request, std::string body, const WebRequestOptions& options) {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(request);
        t->body = std::move(body);
        t->options = options;
        ++g_pending;
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable()) {
            m_multi = Lib().curl_multi_init();
            m_stop = false;
            m_thread = std::thread([this] { Run(); });
        }
        m_incoming.push_back(std::move(t));
        Lib().curl_multi_wakeup(m_multi);
    }

    /// Ends the thread; with `deliver`, aborted requests complete with an error.
    void Stop(bool deliver) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_thread.joinable()) return;
            m_stop = true;
            m_deliverOnStop = deliver;
            Lib().curl_multi_wakeup(m_multi);
        }
        m_thread.join();
        Lib().curl_multi_cleanup(m_multi);
        m_multi = nullptr;
    }

private:
    struct Transfer {
        std::shared_ptr<WebRequest> request;
        std::string body;
        WebRequestOptions options;
        CURL* easy = nullptr;
        std::string reply;
        bool tooLarge = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    static size_t OnData(char* data, size_t size, size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * n;
        if (t->reply.size() + bytes > t->options.maxReplyBytes) {
            t->tooLarge = true;
            return 0; // any other count than given aborts the transfer
        }
        t->reply.append(data, bytes);
        return bytes;
    }

    bool Begin(Transfer& t) {
        t.easy = Lib().curl_easy_init();
        if (!t.easy) return false;
        CURL* e = t.easy;
        const std::string& url = t.request->url();
        Lib().curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        Lib().curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        Lib().curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        Lib().curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        Lib().curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        Lib().curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        Lib().curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        Lib().curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.options.connectTimeoutMs);
        Lib().curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t.options.totalTimeoutMs);
        Lib().curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.options.maxReplyBytes));
        Lib().curl_easy_setopt(e, CURLOPT_POST, 1L);
        Lib().curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.body.size()));
        Lib().curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.c_str());
        Lib().curl_easy_setopt(e, CURLOPT_USERAGENT, "Stonedelver");
        Lib().curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnData);
        Lib().curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        Lib().curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        Lib().curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        // A proxy from the environment must not see traffic meant for this machine.
        if (IsLoopbackHost(url)) Lib().curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
        return Lib().curl_multi_add_handle(m_multi, e) == CURLM_OK;
    }

    void Deliver(std::unique_ptr<Transfer> t, long code, std::string text, std::string error) {
        if (t->easy) {
            Lib().curl_multi_remove_handle(m_multi, t->easy);
            Lib().curl_easy_cleanup(t->easy);
            t->easy = nullptr;
        }
        MainThread::Post([request = std::move(t->request), code, text = std::move(text),
                          error = std::move(error)]() mutable {
            request->Finish(code, std::move(text), std::move(error));
        });
        --g_pending;
    }

    void Complete(Transfer* raw, CURLcode result) {
        auto it = m_active.find(raw);
        if (it == m_active.end()) return;
        std::unique_ptr<Transfer> t = std::move(it->second);
        m_active.erase(it);
        long code = 0;
        Lib().curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
        std::string error;
        if (t->tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            error = "reply larger than " + std::to_string(t->options.maxReplyBytes) + " bytes";
        else if (result != CURLE_OK)
            error = t->errorBuffer[0] ? t->errorBuffer : Lib().curl_easy_strerror(result);
        else if (code < 200 || code >= 300) // redirects are not followed, so 3xx is no answer either
            error = "HTTP status " + std::to_string(code);
        std::string text = (result == CURLE_OK && !t->tooLarge) ? std::move(t->reply) : std::string();
        Deliver(std::move(t), code, std::move(text), std::move(error));
    }

    void TakeIncoming() {
        for (auto& t : m_incoming) {
            Transfer* raw = t.get();
            if (!Begin(*raw)) {
                Deliver(std::move(t), 0, {}, "could not start the transfer");
                continue;
            }
            m_active.emplace(raw, std::move(t));
        }
        m_incoming.clear();
    }

    void Run() {
        for (;;) {
            {
                std::lock_guard lock(m_mutex);
                if (m_stop) break;
                TakeIncoming();
            }
            int running = 0;
            Lib().curl_multi_perform(m_multi, &running);
            int left = 0;
            while (CURLMsg* msg = Lib().curl_multi_info_read(m_multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* raw = nullptr;
                Lib().curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
                Complete(raw, msg->data.result);
            }
            Lib().curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
        }
        std::lock_guard lock(m_mutex);
        for (auto& t : m_incoming)
            m_active.emplace(t.get(), std::move(t));
        m_incoming.clear();
        for (auto& [raw, t] : m_active) {
            if (m_deliverOnStop) {
                Deliver(std::move(t), 0, {}, "request aborted: shutting down");
            } else {
                if (t->easy) {
                    Lib().curl_multi_remove_handle(m_multi, t->easy);
                    Lib().curl_easy_cleanup(t->easy);
                }
                --g_pending;
            }
        }
        m_active.clear();
    }

    std::mutex m_mutex; // guards m_incoming, m_stop, m_deliverOnStop and the thread's start
    std::vector<std::unique_ptr<Transfer>> m_incoming;
    std::map<Transfer*, std::unique_ptr<Transfer>> m_active; // worker thread only
    bool m_stop = false;
    bool m_deliverOnStop = false;
    CURLM* m_multi = nullptr;
    std::thread m_thread;
};

WebRequest::WebRequest(const Private&, std::string url)
    : m_url(std::move(url)) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, const Form& form,
                                             WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>(Private{}, url);
    if (Engine::HasCurrent() && Application::internetReachability() == NetworkReachability::NotReachable) {
        MainThread::Post([request] { request->Finish(0, {}, "no internet connection (offline)"); });
        return request;
    }
    if (!Lib().loaded) {
        MainThread::Post([request] { request->Finish(0, {}, Lib().error); });
        return request;
    }
    WebRequestWorker::Get().Submit(request, EncodeForm(form), options);
    return request;
}

std::string WebRequest::EncodeForm(const Form& form) {
    std::string out;
    for (auto& [name, value] : form) {
        if (!out.empty()) out += '&';
        out += Escape(name);
        out += '=';
        out += Escape(value);
    }
    return out;
}

std::string WebRequest::LogTarget() const {
    if (!Lib().loaded) return "(unreadable address)";
    CURLU* u = Lib().curl_url();
    std::string out = "(unreadable address)";
    if (Lib().curl_url_set(u, CURLUPART_URL, m_url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        out = UrlPart(u, CURLUPART_SCHEME) + "://" + UrlPart(u, CURLUPART_HOST);
        if (std::string port = UrlPart(u, CURLUPART_PORT); !port.empty()) out += ":" + port;
        out += UrlPart(u, CURLUPART_PATH);
    }
    Lib().curl_url_cleanup(u);
    return out;
}

void WebRequest::Finish(long responseCode, std::string text, std::string error) {
    if (m_done) return;
    m_responseCode = responseCode;
    m_text = std::move(text);
    m_error = std::move(error);
    m_done = true;
    if (!m_error.empty()) Log::EngineF(LogLevel::Warning, "net", "POST {} failed: {}", LogTarget(), m_error);
    // Released after the call, so that a callback holding this request does not keep it forever.
    auto callback = std::move(completed);
    completed = nullptr;
    if (callback) callback();
}

void WebRequest::Shutdown() {
    WebRequestWorker::Get().Stop(true);
}

size_t WebRequest::pendingCount() {
    return g_pending.load();
}

} // namespace engine
