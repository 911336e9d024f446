#pragma once
// The hand-over point from worker threads to the main loop (see engine/core/Threading.h).
// Any thread may Post; only the main loop drains. A drain runs the calls that were queued when it
// began, so a call that posts again runs in the next drain and a self-reposting call cannot hold a
// frame forever. Once closed (the runtime is going away) posts are dropped, never run.
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainLoopQueue {
public:
    /// Queues fn for the next drain. Thread-safe. False (and fn dropped) once the queue is closed.
    bool Post(std::function<void()> fn);
    /// Runs, in posting order, every call queued before this drain began. Main loop only.
    /// A call that throws is logged and the drain goes on with the next one.
    void Drain();
    /// Drops what is queued and refuses every later post. Thread-safe; idempotent.
    void Close();
    [[nodiscard]] bool IsClosed() const;
    /// Calls waiting for the next drain.
    [[nodiscard]] size_t Pending() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _queue;
    bool _closed = false;
    // Set with every post: an empty frame's drain then takes no lock.
    std::atomic<bool> _hasWork{false};
};

}  // namespace engine
