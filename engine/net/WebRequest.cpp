/*
 * Sends form POSTs through libcurl on a background thread and hands the results back to the main
 * thread. Post encodes the form and submits a Transfer to WebRequestWorker, whose Run loop starts
 * it, drives it and passes the finished one to Complete. Deliver then posts a call to
 * WebRequest::Finish on MainThread's queue, and that call alone fills in the result fields. The
 * two threads meet in the mutex-guarded list of incoming transfers and in the pending counter.
 * EnsureCurl has to succeed before any other libcurl call, because it looks the functions up at
 * run time.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/SharedLibrary.h"

namespace engine {

// The constructor is public so that make_shared can reach it, but it asks for a Private, and that
// type is complete only in this file. Other code therefore has to go through Post.
struct WebRequest::Private {};

namespace {

// libcurl and the TLS, name and compression libraries it brings are opened by the first
// request: most starts send none, and loading them cost a large part of the start.
#define STONEDELVER_CURL_FUNCTIONS(X)                                                                        \
    X(curl_global_init)                                                                                      \
    X(curl_free)                                                                                             \
    X(curl_easy_escape)                                                                                      \
    X(curl_easy_init)                                                                                        \
    X(curl_easy_setopt)                                                                                      \
    X(curl_easy_getinfo)                                                                                     \
    X(curl_easy_strerror)                                                                                    \
    X(curl_easy_cleanup)                                                                                     \
    X(curl_url)                                                                                              \
    X(curl_url_set)                                                                                          \
    X(curl_url_get)                                                                                          \
    X(curl_url_cleanup)                                                                                      \
    X(curl_multi_init)                                                                                       \
    X(curl_multi_add_handle)                                                                                 \
    X(curl_multi_remove_handle)                                                                              \
    X(curl_multi_perform)                                                                                    \
    X(curl_multi_info_read)                                                                                  \
    X(curl_multi_poll)                                                                                       \
    X(curl_multi_wakeup)                                                                                     \
    X(curl_multi_cleanup)
// The list is expanded twice, here for the pointers and in EnsureCurl for the lookup. A libcurl
// function newly used in this file has to be added to the list.
STONEDELVER_CURL_FUNCTIONS(STONEDELVER_LIBRARY_POINTER)

std::atomic<size_t> g_pending{0};

/// Opens libcurl once; empty when it can be used, else why not.
const std::string& EnsureCurl() {
    // The static runs its initializer once, even when threads race for it, and keeps the outcome.
    // A failed load is therefore not tried again, and every later request gets the same error.
    static const std::string error = [] {
        SharedLibrary library("libcurl.so.4", "the network library");
        STONEDELVER_CURL_FUNCTIONS(STONEDELVER_LIBRARY_FIND)
        if (library.loaded()) curl_global_init(CURL_GLOBAL_DEFAULT);
        return library.error();
    }();
    return error;
}

// libcurl allocates the escaped text, so it is copied and then released with curl_free. An empty s
// is passed with length 0, which makes libcurl measure the text itself and again find it empty.
std::string Escape(const std::string& s) {
    // The handle argument is unused by libcurl since 7.82.
    char* e = curl_easy_escape(nullptr, s.data(), int(s.size()));
    if (!e) return {};
    std::string out(e);
    curl_free(e);
    return out;
}

// A part that the address does not have is reported as an error by libcurl and comes back as an
// empty string, so callers can test for empty.
std::string UrlPart(CURLU* u, CURLUPart part) {
    char* p = nullptr;
    if (curl_url_get(u, part, &p, 0) != CURLUE_OK || !p) return {};
    std::string out(p);
    curl_free(p);
    return out;
}

bool IsLoopbackHost(const std::string& url) {
    CURLU* u = curl_url();
    std::string host;
    // The host is taken from the parsed address and compared whole, so a name that merely begins
    // with localhost does not count. libcurl returns an IPv6 host with its brackets, hence
    // "[::1]".
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK)
        host = UrlPart(u, CURLUPART_HOST);
    curl_url_cleanup(u);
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

    // Runs at static destruction, so remaining requests are dropped without posting to MainThread.
    // After Shutdown the thread is already gone and this does nothing.
    ~WebRequestWorker() { Stop(false); }

    void Submit(std::shared_ptr<WebRequest> request, std::string body, const WebRequestOptions& options) {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(request);
        t->body = std::move(body);
        t->options = options;
        // Counted before the worker can see the transfer, because the worker may finish it and
        // count down at once.
        ++g_pending;
        std::lock_guard lock(m_mutex);
        // The thread starts with the first request, and again after Stop. The multi handle must
        // exist and m_stop must be false before Run begins, since Run uses both straight away.
        if (!m_thread.joinable()) {
            m_multi = curl_multi_init();
            m_stop = false;
            m_thread = std::thread([this] { Run(); });
        }
        m_incoming.push_back(std::move(t));
        // Without the wakeup a new request could wait up to a second in curl_multi_poll. A wakeup
        // sent while the worker is not polling is kept for its next poll, so it is not lost.
        curl_multi_wakeup(m_multi);
    }

    /// Ends the thread; with `deliver`, aborted requests complete with an error.
    void Stop(bool deliver) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_thread.joinable()) return;
            m_stop = true;
            m_deliverOnStop = deliver;
            curl_multi_wakeup(m_multi);
        }
        // Joined outside the lock because Run takes m_mutex again on its way out; joining while
        // holding it would deadlock. The multi handle is freed only after the join, as Run uses it
        // to the end.
        m_thread.join();
        curl_multi_cleanup(m_multi);
        m_multi = nullptr;
    }

private:
    // libcurl keeps raw pointers to this object, its body and its error buffer while the easy
    // handle lives. A Transfer is therefore held by unique_ptr, which keeps its address fixed as
    // it moves between containers, and must outlive `easy`.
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
        // Checked before appending, so the stored reply never exceeds the limit; a reply of
        // exactly maxReplyBytes is accepted. The flag lets Complete tell this abort from other
        // write errors.
        if (t->reply.size() + bytes > t->options.maxReplyBytes) {
            t->tooLarge = true;
            return 0; // any other count than given aborts the transfer
        }
        t->reply.append(data, bytes);
        return bytes;
    }

    // Runs on the worker thread. On false the caller still has to pass the transfer to Deliver,
    // which frees an easy handle that was already created.
    bool Begin(Transfer& t) {
        t.easy = curl_easy_init();
        if (!t.easy) return false;
        CURL* e = t.easy;
        const std::string& url = t.request->url();
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, t.options.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t.options.totalTimeoutMs);
        // Refuses a reply whose announced length is over the limit before its body is read. OnData
        // counts the bytes for replies that announce no length.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.options.maxReplyBytes));
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.body.size()));
        // libcurl does not copy this data, so the body has to stay in the Transfer unchanged until
        // the transfer ends.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.c_str());
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Stonedelver");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        // Lets Run get from a finished easy handle back to its Transfer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        // A proxy from the environment must not see traffic meant for this machine.
        if (IsLoopbackHost(url)) curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
        return curl_multi_add_handle(m_multi, e) == CURLM_OK;
    }

    // Takes over the transfer and ends it: the easy handle must leave the multi handle before it
    // is cleaned up. Transfers that never started have no easy handle and skip that step.
    void Deliver(std::unique_ptr<Transfer> t, long code, std::string text, std::string error) {
        if (t->easy) {
            curl_multi_remove_handle(m_multi, t->easy);
            curl_easy_cleanup(t->easy);
            t->easy = nullptr;
        }
        // The queued call owns a reference to the request, which keeps it alive until Finish has
        // run even if the caller has dropped it. The lambda is mutable so that the text and error
        // can be moved out of it.
        MainThread::Post([request = std::move(t->request), code, text = std::move(text),
                          error = std::move(error)]() mutable {
            request->Finish(code, std::move(text), std::move(error));
        });
        // Counted down after the post, so when the count reads 0, every delivered result is
        // already in the main thread's queue.
        --g_pending;
    }

    void Complete(Transfer* raw, CURLcode result) {
        auto it = m_active.find(raw);
        if (it == m_active.end()) return;
        // Ownership leaves the map before the entry is erased; otherwise the erase would destroy
        // the transfer while it is still needed.
        std::unique_ptr<Transfer> t = std::move(it->second);
        m_active.erase(it);
        long code = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
        std::string error;
        // The size test comes first because an abort by OnData reaches this point as a plain write
        // error, whose message would hide the real cause.
        if (t->tooLarge || result == CURLE_FILESIZE_EXCEEDED)
            error = "reply larger than " + std::to_string(t->options.maxReplyBytes) + " bytes";
        else if (result != CURLE_OK)
            error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(result);
        else if (code < 200 || code >= 300) // redirects are not followed, so 3xx is no answer either
            error = "HTTP status " + std::to_string(code);
        // The body is kept when the transfer itself succeeded, whatever the status: a 503 gives
        // both the error "HTTP status 503" and the server's text. A transfer cut off midway may
        // have a code of 200 but still gives an empty text and an error.
        std::string text = (result == CURLE_OK && !t->tooLarge) ? std::move(t->reply) : std::string();
        Deliver(std::move(t), code, std::move(text), std::move(error));
    }

    // Called with m_mutex held. It moves each waiting transfer into m_active once started, or
    // delivers it at once with code 0 when it cannot start.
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
                // Leaving the loop from inside this block releases the lock, which is why it can
                // be taken again below.
                if (m_stop) break;
                TakeIncoming();
            }
            int running = 0;
            curl_multi_perform(m_multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* raw = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
                // The message belongs to libcurl and is no longer valid once its handle is
                // removed, which happens inside Complete. The transfer pointer and the result are
                // therefore read out first.
                Complete(raw, msg->data.result);
            }
            // Sleeps until a socket is ready, a wakeup arrives or a second has passed, so the
            // thread does not spin while idle.
            curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
        }
        std::lock_guard lock(m_mutex);
        // Requests submitted but not yet started join the active ones, so that one loop ends both
        // kinds. They have no easy handle.
        for (auto& t : m_incoming)
            m_active.emplace(t.get(), std::move(t));
        m_incoming.clear();
        for (auto& [raw, t] : m_active) {
            if (m_deliverOnStop) {
                Deliver(std::move(t), 0, {}, "request aborted: shutting down");
            } else {
                if (t->easy) {
                    curl_multi_remove_handle(m_multi, t->easy);
                    curl_easy_cleanup(t->easy);
                }
                // Nothing is posted in this case: the request is released without Finish, so its
                // `completed` is not called, but the counter still has to go down.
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
    // Created by Submit and freed by Stop. While the thread runs, other threads only call
    // curl_multi_wakeup on it, which libcurl allows; everything else on it is left to the worker.
    CURLM* m_multi = nullptr;
    std::thread m_thread;
};

WebRequest::WebRequest(const Private&, std::string url)
    : m_url(std::move(url)) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, const Form& form,
                                             WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>(Private{}, url);
    // Tested before EnsureCurl, so an offline run does not even open the library. Without a
    // current engine the test is skipped.
    if (Engine::HasCurrent() && Application::internetReachability() == NetworkReachability::NotReachable) {
        // Posted instead of finished here, so the caller can still set `completed` on the returned
        // request before the result arrives. The library error below takes the same route.
        MainThread::Post([request] { request->Finish(0, {}, "no internet connection (offline)"); });
        return request;
    }
    if (const std::string& error = EnsureCurl(); !error.empty()) {
        MainThread::Post([request, error] { request->Finish(0, {}, error); });
        return request;
    }
    WebRequestWorker::Get().Submit(request, EncodeForm(form), options);
    return request;
}

std::string WebRequest::EncodeForm(const Form& form) {
    std::string out;
    // Escape needs libcurl, so the library is opened here too when this is called on its own. If
    // that fails, the result is empty.
    if (!EnsureCurl().empty()) return out;
    for (auto& [name, value] : form) {
        // Every pair adds at least the '=', so `out` is empty only before the first pair, even
        // when a name is empty. Repeated names are kept as separate pairs.
        if (!out.empty()) out += '&';
        out += Escape(name);
        out += '=';
        out += Escape(value);
    }
    return out;
}

std::string WebRequest::LogTarget() const {
    // Stays the answer when the address cannot be parsed, so that the raw text with its query does
    // not end up in a log instead.
    std::string out = "(unreadable address)";
    if (!EnsureCurl().empty()) return out;
    CURLU* u = curl_url();
    if (curl_url_set(u, CURLUPART_URL, m_url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        out = UrlPart(u, CURLUPART_SCHEME) + "://" + UrlPart(u, CURLUPART_HOST);
        // The port is reported only when the address names one, so a default port is not added.
        if (std::string port = UrlPart(u, CURLUPART_PORT); !port.empty()) out += ":" + port;
        out += UrlPart(u, CURLUPART_PATH);
    }
    curl_url_cleanup(u);
    return out;
}

void WebRequest::Finish(long responseCode, std::string text, std::string error) {
    // The first result stands; a second call changes nothing and does not run the callback again.
    if (m_done) return;
    m_responseCode = responseCode;
    m_text = std::move(text);
    m_error = std::move(error);
    // Set after the result fields and before the callback, so code that sees isDone() as true, the
    // callback included, finds the result complete.
    m_done = true;
    if (!m_error.empty()) Log::EngineF(LogLevel::Warning, "net", "POST {} failed: {}", LogTarget(), m_error);
    // Released after the call, so that a callback holding this request does not keep it forever.
    auto callback = std::move(completed);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    completed = nullptr;
    if (callback) callback();
}

void WebRequest::Shutdown() {
    // Blocks until the worker thread has ended. By then the error completions are queued, and they
    // still need a drain of the main-thread queue to run.
    WebRequestWorker::Get().Stop(true);
}

size_t WebRequest::pendingCount() {
    return g_pending.load();
}

} // namespace engine
