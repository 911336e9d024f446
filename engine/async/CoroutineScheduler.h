#pragma once
// Owns started tasks and resumes them at the frame moments they wait for.
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/async/Task.h"

namespace engine {

class Component;

class CoroutineScheduler {
public:
    CoroutineScheduler() = default;
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    /// Starts a task now (it runs until its first wait). With an owner the task is cancelled
    /// when the owner is gone. An exception that escapes the task is logged and ends it.
    void Start(Task task, std::function<bool()> ownerAlive = {});
    /// Number of tasks still running.
    [[nodiscard]] size_t RunningCount() const { return _roots.size(); }

    /// Called by the frame loop when a frame begins; NextFrame waits count these.
    void BeginFrame() { ++_frame; }
    /// Called by the frame loop after Update with the current game time.
    void ResumeAfterUpdate(double gameTime);
    /// Called by the frame loop at the end of the frame.
    void ResumeEndOfFrame();
    /// Destroys every running task.
    void CancelAll();
    /// Destroys every task whose owner is gone. The runtime calls it before it frees destroyed
    /// components, so a task's locals are destroyed while the owner's memory still exists.
    void CancelOrphaned();

    // Used by the awaitables.
    enum class WaitKind { NextFrame, EndOfFrame, Delay, Until };
    void Wait(std::coroutine_handle<Task::promise_type> h, WaitKind kind, double seconds = 0,
              std::function<bool()> predicate = {});
    [[nodiscard]] double Now() const { return _now; }

private:
    struct Waiting {
        std::coroutine_handle<> handle;
        std::weak_ptr<CoroutineRoot> root;
        WaitKind kind;
        double wakeAt = 0;
        long long frame = 0;  // the frame during (or after) which the wait began
        std::function<bool()> predicate;
    };
    void ResumeOne(Waiting& w);
    void Reap();

    std::vector<std::shared_ptr<CoroutineRoot>> _roots;
    std::vector<Waiting> _waiting;
    double _now = 0;
    long long _frame = 0;
};

/// Starts a coroutine tied to a component's life.
void StartCoroutine(Component& owner, Task task);

}  // namespace engine
