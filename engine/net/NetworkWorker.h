#pragma once
// The runtime's network service: one worker (engine/core/Worker.h) drives every transfer through
// curl's multi interface, on a thread of its own or, in a build without threads, a little in each
// frame on the main loop without ever blocking it; the outcomes are handed to the main loop at
// the start of each frame. Made on first use through
// Runtime::Service and stopped with the runtime: transfers still running then are aborted and
// their requests end as Cancelled, so nothing reaches a runtime that is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine {

class Runtime;

struct NetOutcome {
    HttpResult http;
    // Image downloads only: RGBA8, bottom row first, decoded on the worker.
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class NetworkWorker {
public:
    explicit NetworkWorker(Runtime& runtime);
    ~NetworkWorker();
    NetworkWorker(const NetworkWorker&) = delete;
    NetworkWorker& operator=(const NetworkWorker&) = delete;

    /// Queues a GET; deliver runs on the main loop exactly once (Cancelled if the runtime closes
    /// first). With decodeImage the body is decoded into NetOutcome's pixels.
    void Submit(const std::string& url, const HttpOptions& options, bool decodeImage,
                std::function<void(NetOutcome&&)> deliver);
    /// Requests submitted and not yet delivered.
    [[nodiscard]] size_t Pending() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
