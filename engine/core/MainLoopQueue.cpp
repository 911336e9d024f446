#include "engine/core/MainLoopQueue.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

bool MainLoopQueue::Post(std::function<void()> fn) {
    if (!fn) return false;
    std::lock_guard lock(_mutex);
    if (_closed) return false;
    _queue.push_back(std::move(fn));
    _hasWork.store(true, std::memory_order_release);
    return true;
}

void MainLoopQueue::Drain() {
    if (!_hasWork.load(std::memory_order_acquire)) return;  // a post racing this lands next frame
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_queue);
        _hasWork.store(false, std::memory_order_relaxed);
    }
    // Run outside the lock: a call may post again (it lands in the next drain).
    for (auto& fn : batch) {
        if (IsClosed()) return;  // closed by an earlier call: the rest is dropped
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("A call posted to the main loop threw: ") + e.what());
        } catch (...) {
            Log::Error("A call posted to the main loop threw a non-standard exception");
        }
    }
}

void MainLoopQueue::Close() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(_mutex);
        _closed = true;
        dropped.swap(_queue);
    }
    // `dropped` is destroyed here, outside the lock, in case a capture's destructor posts.
}

bool MainLoopQueue::IsClosed() const {
    std::lock_guard lock(_mutex);
    return _closed;
}

size_t MainLoopQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

}  // namespace engine
