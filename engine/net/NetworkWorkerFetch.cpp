// The network service of the browser build: the browser's fetch (Emscripten's fetch API) in place
// of curl, behind the same interface (engine/net/NetworkWorker.h). There are no threads: the
// browser runs every transfer and calls back between frames; the outcomes wait in a queue and
// are handed over at the start of the next frame, as the curl worker's are. Redirects are the
// browser's; a reply from another origin needs the server's CORS headers.
#ifdef __EMSCRIPTEN__

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/net/NetReply.h"
#include "engine/net/NetworkWorker.h"
#include "engine/reactive/Subscription.h"

namespace engine {
namespace {

struct Transfer {
    uint64_t id = 0;
    HttpOptions options;
    bool decodeImage = false;
    emscripten_fetch_t* fetch = nullptr;
    bool tooLarge = false;
    double startedMs = 0;  // emscripten_get_now() at the start
    struct Owner* owner = nullptr;
};

struct Owner {
    std::map<uint64_t, std::unique_ptr<Transfer>> active;
    std::vector<std::pair<uint64_t, NetOutcome>> completions;
};

NetOutcome Outcome(Transfer& t, const emscripten_fetch_t* f, bool failed) {
    NetOutcome out;
    out.http.status = f->status;
    const uint64_t size = f->numBytes;
    if (t.tooLarge || size > t.options.maxBodyBytes) {
        out.http.error = HttpError::TooLarge;
        out.http.errorText = ReplyTooLargeText(t.options);
        return out;
    }
    // The browser reports a transport failure (no connection, a refused CORS check, a timeout)
    // as status 0.
    if (failed && f->status == 0) {
        // The browser does not say which: the clock does.
        const bool timedOut = emscripten_get_now() - t.startedMs >= static_cast<double>(t.options.totalTimeout.count());
        out.http.status = 0;
        out.http.error = timedOut ? HttpError::Timeout : HttpError::Transport;
        out.http.errorText =
            timedOut ? "the request timed out"
                     : std::string("fetch failed") + (f->statusText[0] ? std::string(": ") + f->statusText : "");
        return out;
    }
    out.http.body.assign(f->data ? f->data : "", static_cast<size_t>(size));
    if (f->status >= 400) {
        out.http.error = HttpError::Status;
        out.http.errorText = "HTTP status " + std::to_string(f->status);
        return out;
    }
    if (t.decodeImage) DecodeReplyPicture(out);
    return out;
}

// Called by the browser between frames; the transfer is closed here and its outcome queued.
void Ended(emscripten_fetch_t* f, bool failed) {
    auto* t = static_cast<Transfer*>(f->userData);
    Owner* owner = t->owner;
    NetOutcome out = Outcome(*t, f, failed);
    if (!failed && f->status == 0) {  // success with no status: nothing came
        out.http.error = HttpError::Transport;
        out.http.errorText = "fetch failed";
    }
    owner->completions.emplace_back(t->id, std::move(out));
    emscripten_fetch_close(f);
    owner->active.erase(t->id);
}

void OnSuccess(emscripten_fetch_t* f) { Ended(f, false); }
void OnError(emscripten_fetch_t* f) { Ended(f, true); }

// A declared or growing length past the limit stops the transfer at once.
void OnProgress(emscripten_fetch_t* f) {
    auto* t = static_cast<Transfer*>(f->userData);
    if (t->tooLarge) return;
    if (f->totalBytes > t->options.maxBodyBytes || f->dataOffset + f->numBytes > t->options.maxBodyBytes) {
        t->tooLarge = true;
        NetOutcome out;
        out.http.status = f->status;
        out.http.error = HttpError::TooLarge;
        out.http.errorText = ReplyTooLargeText(t->options);
        Owner* owner = t->owner;
        owner->completions.emplace_back(t->id, std::move(out));
        emscripten_fetch_close(f);  // aborts; no other callback comes for it
        owner->active.erase(t->id);
    }
}

}  // namespace

struct NetworkWorker::Impl {
    Owner owner;
    Subscription drain;
    uint64_t nextId = 1;
    std::map<uint64_t, std::function<void(NetOutcome&&)>> waiting;

    void Deliver() {
        for (auto& [id, outcome] : std::exchange(owner.completions, {})) {
            auto it = waiting.find(id);
            if (it == waiting.end()) continue;
            auto deliver = std::move(it->second);
            waiting.erase(it);
            deliver(std::move(outcome));
        }
    }
};

NetworkWorker::NetworkWorker(Runtime& runtime) : _impl(std::make_unique<Impl>()) {
    Impl* impl = _impl.get();
    _impl->drain = runtime.AddFrameCallback(
        FramePhase::Input, [impl] { impl->Deliver(); }, -1000);
}

NetworkWorker::~NetworkWorker() {
    for (auto& [id, t] : _impl->owner.active)
        if (t->fetch) emscripten_fetch_close(t->fetch);
    _impl->owner.active.clear();
    _impl->owner.completions.clear();
    _impl->drain.Dispose();
    auto waiting = std::exchange(_impl->waiting, {});
    CancelWaiting(waiting);
}

void NetworkWorker::Submit(const std::string& url, const HttpOptions& options, bool decodeImage,
                           std::function<void(NetOutcome&&)> deliver) {
    auto t = std::make_unique<Transfer>();
    t->id = _impl->nextId++;
    t->options = options;
    t->decodeImage = decodeImage;
    t->owner = &_impl->owner;
    _impl->waiting.emplace(t->id, std::move(deliver));

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(options.totalTimeout.count());
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    attr.userData = t.get();
    const uint64_t id = t->id;
    t->startedMs = emscripten_get_now();
    _impl->owner.active.emplace(id, std::move(t));
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    // A fetch can fail before the call returns, and its transfer is gone then.
    if (auto it = _impl->owner.active.find(id); it != _impl->owner.active.end()) it->second->fetch = fetch;
}

size_t NetworkWorker::Pending() const { return _impl->waiting.size(); }

}  // namespace engine

#endif  // __EMSCRIPTEN__
