#pragma once
// Frame-driven coroutines. A Task is a lazily started coroutine; it runs when started on the
// scheduler (CoroutineScheduler::Start / StartCoroutine) or when another Task co_awaits it.
// Inside a Task, co_await NextFrame{}, EndOfFrame{}, Delay{seconds} or WaitUntil{predicate}
// suspends until the frame loop reaches that moment. Everything resumes on the main loop.
//
// Warning: a Task started with an owner is destroyed, mid-wait, when the owner is destroyed; its
// locals are destroyed then and the code after the await never runs.
//
// A child hands control back to its parent without symmetric transfer (an await_suspend that
// returns a handle compiles to a tail call, which WebAssembly has only as an extension some phone
// browsers lack): the parent resumes the child in its await_suspend and goes on at once if the
// child is done by then; a child that finishes later, resumed by the scheduler, resumes its parent
// from its final suspend. The stack then grows by one frame per level of nesting, not per await.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct CoroutineRoot;

class Task {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::shared_ptr<CoroutineRoot> root;  // the top-level task this frame runs under
        std::exception_ptr error;
        bool startingInline = false;  // the parent's await_suspend is running the child's first part

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                // Inline: the parent's await_suspend sees done() and goes on itself. The parent
                // may destroy this frame as it resumes, so nothing here is touched after.
                promise_type& p = h.promise();
                if (p.startingInline) return;
                if (std::coroutine_handle<> c = p.continuation) c.resume();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : _handle(h) {}
    Task(Task&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (_handle) _handle.destroy();
    }

    [[nodiscard]] bool Done() const { return !_handle || _handle.done(); }
    /// Gives up ownership of the coroutine frame (used by the scheduler).
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a Task runs it as a child of the awaiting Task.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> parent) noexcept {
        promise_type& child = _handle.promise();
        child.continuation = parent;
        child.root = parent.promise().root;
        child.startingInline = true;
        _handle.resume();
        if (_handle.done()) return false;  // finished at once: the parent goes on without suspending
        child.startingInline = false;      // it resumes the parent when it finishes
        return true;
    }
    void await_resume() {
        if (_handle && _handle.promise().error) std::rethrow_exception(_handle.promise().error);
    }

private:
    Handle _handle;
};

/// Bookkeeping of one started top-level task.
struct CoroutineRoot {
    Task::Handle handle;
    std::function<bool()> ownerAlive;  // empty: no owner
    bool cancelled = false;
};

/// Resumes on the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h);
    void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame, after rendering.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h);
    void await_resume() const noexcept {}
};

/// Resumes once the given seconds of game time have passed (checked after Update each frame).
struct Delay {
    double seconds;
    bool await_ready() const noexcept { return seconds <= 0.0; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h);
    void await_resume() const noexcept {}
};

/// Resumes on the first frame (after Update) at which the predicate holds; not at once if it
/// already holds when awaited, so a WaitUntil always costs at least the rest of this frame.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h);
    void await_resume() const noexcept {}
};

}  // namespace engine
