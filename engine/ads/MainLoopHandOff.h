#pragma once
// The one place where the advert networks hand calls to the main loop. A worker keeps a
// MainLoopHandOff (taken on the main loop) and posts through it; the calls run at the start of a
// coming frame, before its Input callbacks' own work. Once the runtime is gone a post is dropped.
//
// FIXME: this is a small queue of our own, drained by a frame callback, until the runtime's own
// posted-call queue is on this branch; then ForCurrentRuntime() takes Runtime::PostQueue() and the
// queue below goes away. Nothing outside this file depends on how the calls get there.
#include <functional>
#include <memory>

namespace engine::ads {

class MainLoopHandOff {
public:
    struct Queue;

    /// A hand-off that posts nothing (every Post returns false).
    MainLoopHandOff() = default;
    /// A hand-off to the live runtime's main loop. Main loop only, with a runtime alive.
    static MainLoopHandOff ForCurrentRuntime();

    /// Queues fn for the main loop. Any thread. False, and fn dropped, once the runtime is gone.
    bool Post(std::function<void()> fn) const;

private:
    explicit MainLoopHandOff(std::weak_ptr<Queue> queue) : _queue(std::move(queue)) {}
    std::weak_ptr<Queue> _queue;
};

}  // namespace engine::ads
