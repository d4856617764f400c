#pragma once
// HTTP POST of a URL-encoded form for the game's routines. Transfers run on one background
// thread; the result lands on the main thread (through MainThread's queue) before the request
// reports done, so a routine can simply
//
//     auto request = engine::WebRequest::Post(url, {{"ac", "checkkey"}, {"ts", ts}});
//     co_await *request;
//     if (request->error().empty()) Read(request->text());
//
// TLS peer and host verification are on; only http and https are spoken; redirects are not
// followed. When the engine runs offline (`--offline`) the request fails without any
// traffic, at the next drain of the queue like every completion.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

struct WebRequestOptions {
    long connectTimeoutMs = 5000;   // connecting, TLS handshake included
    long totalTimeoutMs = 15000;    // the whole transfer
    size_t maxReplyBytes = 1 << 20; // a longer reply aborts the transfer with an error
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    using Form = std::vector<std::pair<std::string, std::string>>;

    /// Starts a POST of `form` (encoded in the given order) and returns at once. The request
    /// stays alive until it completes even if the caller drops it. Main thread.
    static std::shared_ptr<WebRequest> Post(const std::string& url, const Form& form,
                                            WebRequestOptions options = {});

    /// "a=1&b=x%20y": names and values escaped, in the given order.
    static std::string EncodeForm(const Form& form);

    /// Main thread. The fields below are filled in when this turns true; before that they
    /// are empty / 0.
    bool isDone() const { return m_done; }
    /// HTTP status of the reply; 0 when no reply came (offline, refused, timed out).
    long responseCode() const { return m_responseCode; }
    /// Reply body; empty when the transfer failed (a cut-off reply is never handed on).
    const std::string& text() const { return m_text; }
    /// Empty when a complete reply with a 2xx status came; otherwise why not ("HTTP status
    /// 503" keeps its body in text()). Never holds the form's values.
    const std::string& error() const { return m_error; }
    /// The address as given (for logs prefer its host and path: see LogTarget()).
    const std::string& url() const { return m_url; }
    /// "host/path" of the address, without query or credentials: safe to log.
    std::string LogTarget() const;

    /// Runs once on the main thread when the request completes, after isDone() turns true.
    std::function<void()> completed;

    /// Waiting keeps the request alive until the waiter resumes.
    WaitUntil operator co_await() const {
        auto self = shared_from_this();
        return WaitUntil{[self] { return self->m_done; }};
    }

    /// Aborts transfers still running and stops the background thread; their requests
    /// complete with an error at the next drain of the main-thread queue. Called at exit;
    /// a later Post starts the thread again.
    static void Shutdown();

    /// Transfers started and not yet handed to the main thread (tests, diagnostics).
    static size_t pendingCount();

    struct Private;
    WebRequest(const Private&, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

private:
    friend class WebRequestWorker;
    /// Main thread: publishes the result and runs `completed`.
    void Finish(long responseCode, std::string text, std::string error);

    std::string m_url;
    bool m_done = false;
    long m_responseCode = 0;
    std::string m_text;
    std::string m_error;
};

} // namespace engine
