#pragma once
// Asynchronous HTTP GET. The transfer runs on the runtime's network worker; the result is handed
// to the main loop at the start of a frame, so IsDone() and Result() change only between frames.
// Await one from a frame-driven coroutine with `co_await request->Wait();`.
//
// Safe defaults: connect timeout 5 s, whole request 15 s, reply bodies over 64 KiB refused (the
// transfer stops as soon as the limit is passed), only http and https (redirects included).
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/async/Task.h"

namespace engine {

enum class HttpError {
    None,
    InvalidUrl,  // not an http or https address; no request was made
    Transport,   // could not connect, resolve, read...
    Timeout,     // the connect or whole-request timeout passed
    TooLarge,    // the reply passed the size limit
    Status,      // the server answered with a status of 400 or above
    Picture,     // an image download that does not decode
    Cancelled,   // the runtime closed before the reply came
};

struct HttpOptions {
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds totalTimeout{15000};
    size_t maxBodyBytes = 64 * 1024;
};

struct HttpResult {
    long status = 0;  // HTTP status; 0 when no reply came
    std::string body;
    HttpError error = HttpError::None;
    std::string errorText;  // empty when error is None

    /// A reply arrived with a 2xx/3xx status and nothing was refused.
    [[nodiscard]] bool Succeeded() const { return error == HttpError::None; }
};

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    /// Starts a GET of url on the current runtime's network worker. Main loop only.
    static std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});

    [[nodiscard]] bool IsDone() const { return _done; }
    /// The outcome; meaningful once IsDone().
    [[nodiscard]] const HttpResult& Result() const { return _result; }
    [[nodiscard]] const std::string& Url() const { return _url; }
    /// An awaitable that resumes on the first frame after the request is done; it keeps the
    /// request alive while waiting.
    [[nodiscard]] WaitUntil Wait() const;

    // Network-internal: the main loop hands the outcome over here.
    void Complete(HttpResult result);
    explicit HttpRequest(std::string url) : _url(std::move(url)) {}

private:
    std::string _url;
    HttpResult _result;
    bool _done = false;
};

/// True for an absolute http:// or https:// address (scheme case-insensitive) with a host.
[[nodiscard]] bool IsHttpUrl(const std::string& url);

/// Percent-encodes a query value: everything but A-Z a-z 0-9 - . _ ~ becomes %XX (UTF-8 bytes).
[[nodiscard]] std::string PercentEncode(const std::string& value);

}  // namespace engine
