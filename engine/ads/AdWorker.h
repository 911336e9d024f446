#pragma once
// Where a simulated network raises its events, as real SDKs do off the main loop: a worker of the
// build's kind (engine/core/Worker.h), its own thread or, without threads, the main loop at the
// start of a frame. Deliveries run one at a time in the order they were handed over. Destroying
// the worker drops what has not started and waits for the delivery under way.
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/Worker.h"

namespace engine::ads {

class AdWorker {
public:
    AdWorker();
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    /// Queues a delivery. Any thread.
    void Post(std::function<void()> delivery);
    /// Waits until every delivery handed over so far has run (a main-loop worker runs them now).
    /// From a delivery itself it returns at once.
    void WaitIdle();
    /// The thread the deliveries run on.
    [[nodiscard]] std::thread::id ThreadId() const { return _worker->ThreadId(); }

private:
    std::unique_ptr<Worker> _worker;
};

}  // namespace engine::ads
