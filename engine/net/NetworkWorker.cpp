#include "engine/net/NetworkWorker.h"

// The browser build's network service is the browser's fetch (NetworkWorkerFetch.cpp).
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Worker.h"
#include "engine/net/NetReply.h"
#include "engine/reactive/Subscription.h"

namespace engine {
namespace {

void InitCurlOnce() {
    static std::once_flag once;
    // Global setup runs once per process, however many workers are made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Outcomes travel from the worker to the main loop through this queue only; the main loop drains
// it at the start of each frame.
class CompletionQueue {
public:
    void Push(uint64_t id, NetOutcome outcome) {
        std::lock_guard lock(_mutex);
        _items.emplace_back(id, std::move(outcome));
    }
    // Empties the queue in one swap, so the lock is not held while callbacks run.
    std::vector<std::pair<uint64_t, NetOutcome>> TakeAll() {
        std::lock_guard lock(_mutex);
        return std::exchange(_items, {});
    }

private:
    std::mutex _mutex;
    std::vector<std::pair<uint64_t, NetOutcome>> _items;
};

// Curl keeps raw pointers to this object and its error buffer, so its address must not change
// while the transfer runs. Holding it by unique_ptr lets it pass between vectors without moving.
struct Transfer {
    uint64_t id = 0;
    std::string url;
    HttpOptions options;
    bool decodeImage = false;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Curl calls this for each piece of the body. A total exactly at the limit is accepted: with
// 4194304 allowed and 4190000 stored, a piece of 4304 fits and one of 4305 is refused. The flag
// lets Finish report TooLarge instead of the plain write error that curl gives.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->options.maxBodyBytes) {
        // A short count makes curl stop the transfer at once.
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

NetOutcome Finish(Transfer& t, CURLcode code) {
    NetOutcome out;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    out.http.status = status;
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        out.http.error = HttpError::TooLarge;
        out.http.errorText = ReplyTooLargeText(t.options);
        return out;
    }
    if (code != CURLE_OK) {
        out.http.error = code == CURLE_OPERATION_TIMEDOUT ? HttpError::Timeout : HttpError::Transport;
        out.http.errorText = curl_easy_strerror(code);
        if (t.errorBuffer[0]) out.http.errorText += std::string(": ") + t.errorBuffer;
        return out;
    }
    out.http.body = std::move(t.body);
    if (status >= 400) {
        out.http.error = HttpError::Status;
        out.http.errorText = "HTTP status " + std::to_string(status);
        return out;
    }
    if (t.decodeImage) DecodeReplyPicture(out);
    return out;
}

void Configure(Transfer& t) {
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // Curl must not use signals for its timeouts here, because transfers run outside the main
    // thread.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.options.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.options.totalTimeout.count()));
    // A declared length over the limit is refused before any body arrives; the write callback
    // catches the rest (chunked replies, lying headers).
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    // Lets Run find the Transfer again from the bare handle in a completion message.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
}

}  // namespace

struct NetworkWorker::Impl {
    CompletionQueue completions;
    Subscription drain;

    // Main loop only.
    uint64_t nextId = 1;
    std::map<uint64_t, std::function<void(NetOutcome&&)>> waiting;

    // Shared with the job.
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> submitted;
    bool stopping = false;
    bool jobQueued = false;  // a job is started and has not said Done
    CURLM* multi = nullptr;

    // The job's own; the destructor's once the worker is gone.
    std::vector<std::unique_ptr<Transfer>> active;
    std::unique_ptr<Worker> worker;

    JobStep Slice(bool mayWait);
    void Deliver() {
        for (auto& [id, outcome] : completions.TakeAll()) {
            auto it = waiting.find(id);
            if (it == waiting.end()) continue;
            auto deliver = std::move(it->second);
            waiting.erase(it);
            deliver(std::move(outcome));
        }
    }
};

// One turn of curl's multi interface: new transfers join, every transfer moves on as far as it can
// without waiting, finished ones are handed over. On a thread of its own the job then sleeps until
// a socket, one of curl's timers, a new request or the stop wakes it; on the main loop it returns
// and takes its next turn in the next frame. Done once nothing is left to do.
JobStep NetworkWorker::Impl::Slice(bool mayWait) {
    {
        std::lock_guard lock(mutex);
        if (stopping) {
            jobQueued = false;
            return JobStep::Done;
        }
        for (auto& t : submitted) {
            t->easy = curl_easy_init();
            if (!t->easy) {
                NetOutcome out;
                out.http.error = HttpError::Transport;
                out.http.errorText = "cannot start a transfer";
                completions.Push(t->id, std::move(out));
                continue;
            }
            Configure(*t);
            curl_multi_add_handle(multi, t->easy);
            active.push_back(std::move(t));
        }
        submitted.clear();
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        const CURLcode code = msg->data.result;
        completions.Push(t->id, Finish(*t, code));
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        std::erase_if(active, [t](const std::unique_ptr<Transfer>& a) { return a.get() == t; });
    }
    {
        std::lock_guard lock(mutex);
        if (stopping || (active.empty() && submitted.empty())) {
            jobQueued = false;
            return JobStep::Done;
        }
    }
    if (mayWait) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    return JobStep::Again;
}

NetworkWorker::NetworkWorker(Runtime& runtime) : _impl(std::make_unique<Impl>()) {
    InitCurlOnce();
    _impl->multi = curl_multi_init();
    Impl* impl = _impl.get();
    _impl->drain = runtime.AddFrameCallback(
        FramePhase::Input, [impl] { impl->Deliver(); }, -1000);
    _impl->worker = Worker::Make();
}

NetworkWorker::~NetworkWorker() {
    {
        std::lock_guard lock(_impl->mutex);
        _impl->stopping = true;
    }
    curl_multi_wakeup(_impl->multi);
    _impl->worker.reset();  // a job under way ends its turn; none runs after it
    for (auto& t : _impl->active) {
        curl_multi_remove_handle(_impl->multi, t->easy);
        curl_easy_cleanup(t->easy);
    }
    _impl->active.clear();
    curl_multi_cleanup(_impl->multi);
    _impl->drain.Dispose();
    // Whatever did not finish ends here, on the main loop, while the requests' owners may still
    // be waiting on them.
    auto waiting = std::exchange(_impl->waiting, {});
    CancelWaiting(waiting);
}

void NetworkWorker::Submit(const std::string& url, const HttpOptions& options, bool decodeImage,
                           std::function<void(NetOutcome&&)> deliver) {
    auto t = std::make_unique<Transfer>();
    t->id = _impl->nextId++;
    t->url = url;
    t->options = options;
    t->decodeImage = decodeImage;
    _impl->waiting.emplace(t->id, std::move(deliver));
    bool startJob = false;
    {
        std::lock_guard lock(_impl->mutex);
        _impl->submitted.push_back(std::move(t));
        startJob = !std::exchange(_impl->jobQueued, true);
    }
    if (startJob) {
        Impl* impl = _impl.get();
        _impl->worker->Start([impl](bool mayWait) { return impl->Slice(mayWait); });
    }
    curl_multi_wakeup(_impl->multi);
}

// A finished transfer still counts until Deliver removes its entry.
size_t NetworkWorker::Pending() const { return _impl->waiting.size(); }

}  // namespace engine

#endif  // __EMSCRIPTEN__
