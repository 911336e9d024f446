#include "engine/ads/MainLoopHandOff.h"

#include <climits>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::ads {

struct MainLoopHandOff::Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> calls;
    bool closed = false;

    bool Post(std::function<void()> fn) {
        std::lock_guard lock(mutex);
        if (closed || !fn) return false;
        calls.push_back(std::move(fn));
        return true;
    }
    // Runs what was queued when the drain began; a call that posts again runs next frame.
    void Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex);
            batch.swap(calls);
        }
        for (auto& fn : batch) {
            try {
                fn();
            } catch (const std::exception& e) {
                Log::Error(std::string("A call posted to the main loop threw: ") + e.what());
            }
        }
    }
    void Close() {
        std::vector<std::function<void()>> dropped;
        std::lock_guard lock(mutex);
        closed = true;
        dropped.swap(calls);
    }
};

namespace {

// The runtime's queue: drained first thing every frame, closed when the runtime's services go.
class HandOffService {
public:
    explicit HandOffService(Runtime& runtime)
        : _drain(runtime.AddFrameCallback(
              FramePhase::Input, [q = _queue] { q->Drain(); }, INT_MIN + 1)) {}
    ~HandOffService() { _queue->Close(); }
    HandOffService(const HandOffService&) = delete;
    HandOffService& operator=(const HandOffService&) = delete;

    std::weak_ptr<MainLoopHandOff::Queue> Handle() const { return _queue; }

private:
    std::shared_ptr<MainLoopHandOff::Queue> _queue = std::make_shared<MainLoopHandOff::Queue>();
    Subscription _drain;
};

}  // namespace

MainLoopHandOff MainLoopHandOff::ForCurrentRuntime() {
    return MainLoopHandOff(Runtime::Current().Service<HandOffService>().Handle());
}

bool MainLoopHandOff::Post(std::function<void()> fn) const {
    auto queue = _queue.lock();
    return queue && queue->Post(std::move(fn));
}

}  // namespace engine::ads
