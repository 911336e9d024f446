#pragma once
// The one place where the advert networks hand calls to the main loop. A worker keeps a
// MainLoopHandOff (taken on the main loop) and posts through it; the calls run with the runtime's
// other posted calls at the start of a coming frame. Once the runtime is gone a post is dropped.
#include <functional>
#include <memory>

namespace engine {
class MainLoopQueue;
}

namespace engine::ads {

class MainLoopHandOff {
public:
    /// A hand-off that posts nothing (every Post returns false).
    MainLoopHandOff() = default;
    /// A hand-off to the live runtime's main loop. Main loop only, with a runtime alive.
    static MainLoopHandOff ForCurrentRuntime();

    /// Queues fn for the main loop. Any thread. False, and fn dropped, once the runtime is gone.
    bool Post(std::function<void()> fn) const;

private:
    explicit MainLoopHandOff(std::weak_ptr<MainLoopQueue> queue) : _queue(std::move(queue)) {}
    std::weak_ptr<MainLoopQueue> _queue;
};

}  // namespace engine::ads
