/*
 * Keeps started tasks in _roots and their suspended waits in _waiting, and resumes each wait when
 * the frame loop reaches its moment. Awaiting a frame awaitable calls Wait, which records the
 * handle; ResumeAfterUpdate and ResumeEndOfFrame later pick the due entries and pass them to
 * ResumeOne. Cancelling only flags a root, and Reap then destroys the frames of flagged and
 * finished tasks and drops their waits. The awaitables find the scheduler through
 * Runtime::Current().
 */
#include "engine/async/CoroutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// A child's exception is rethrown into its parent by await_resume, so only one that no task caught
// ends up in the root's promise. Rethrowing it here is how its text is reached for the log.
void CheckError(CoroutineRoot& root) {
    auto& p = root.handle.promise();
    if (!p.error) return;
    try {
        std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Coroutine failed: ") + e.what());
    } catch (...) {
        Log::Error("Coroutine failed with an unknown exception");
    }
    p.error = nullptr;
}

}  // namespace

CoroutineScheduler::~CoroutineScheduler() { CancelAll(); }

void CoroutineScheduler::Start(Task task, std::function<bool()> ownerAlive) {
    auto root = std::make_shared<CoroutineRoot>();
    root->handle = task.Release();
    // An empty Task has no frame, so nothing is registered for it.
    if (!root->handle) return;
    root->ownerAlive = std::move(ownerAlive);
    // Must be set before the first resume: Wait and awaited children take the root from the
    // promise. The promise then shares ownership of the root until Reap destroys the frame.
    root->handle.promise().root = root;
    _roots.push_back(root);
    root->handle.resume();
    CheckError(*root);
    // A task that never waits is already done here and is gone before Start returns.
    Reap();
}

void CoroutineScheduler::Wait(std::coroutine_handle<Task::promise_type> h, WaitKind kind, double seconds,
                              std::function<bool()> predicate) {
    Waiting w;
    // This may be the frame of a nested child. Resuming it continues the innermost task, and its
    // parent follows when it finishes, while cancellation is decided by the shared root.
    w.handle = h;
    w.root = h.promise().root;
    w.kind = kind;
    w.wakeAt = Runtime::Current().GameTime() + seconds;
    w.frame = _frame;
    w.predicate = std::move(predicate);
    _waiting.push_back(std::move(w));
}

void CoroutineScheduler::ResumeOne(Waiting& w) {
    // An entry in a batch can outlast its task when an earlier entry's work led to a Reap, so the
    // handle is used only after the root proves alive.
    auto root = w.root.lock();
    if (!root || root->cancelled) return;
    // The owner may have gone since the frame began (DestroyImmediate, or another task's doing).
    if (root->ownerAlive && !root->ownerAlive()) {
        root->cancelled = true;
        return;
    }
    w.handle.resume();
    CheckError(*root);
}

void CoroutineScheduler::ResumeAfterUpdate(double gameTime) {
    _now = gameTime;
    CancelOrphaned();  // before anything resumes
    // Waits added while resuming belong to later frames.
    std::vector<Waiting> batch;
    // Emptying the member first also keeps the loop valid, since a resumed task that waits again
    // pushes into _waiting.
    batch.swap(_waiting);
    for (auto& w : batch) {
        bool due = false;
        switch (w.kind) {
            // Not in the frame the wait began in (a task started in Start or Update waits a whole frame).
            case WaitKind::NextFrame:
                // A wait begun in frame 7 fails 7 > 7 and resumes in frame 8, even if it began at
                // the very end of frame 7.
                due = _frame > w.frame;
                break;
            case WaitKind::Delay:
                // The tolerance absorbs rounding: a wake time of 12.5 is met at 12.4999999999.
                due = _now + 1e-9 >= w.wakeAt;
                break;
            case WaitKind::Until:
                // A wait with an empty predicate never falls due and stays until its task is
                // cancelled.
                due = w.predicate && w.predicate();
                break;
            case WaitKind::EndOfFrame:
                due = false;
                break;
        }
        if (due)
            ResumeOne(w);
        else
            _waiting.push_back(std::move(w));
    }
    Reap();
}

void CoroutineScheduler::ResumeEndOfFrame() {
    std::vector<Waiting> batch;
    std::vector<Waiting> keep;
    // The due waits are taken out before any resume, so a task that awaits EndOfFrame again in a
    // loop runs once a frame instead of forever.
    for (auto& w : _waiting) (w.kind == WaitKind::EndOfFrame ? batch : keep).push_back(std::move(w));
    _waiting.swap(keep);
    for (auto& w : batch) ResumeOne(w);
    Reap();
}

void CoroutineScheduler::Reap() {
    auto finished = [](const std::shared_ptr<CoroutineRoot>& r) { return r->cancelled || r->handle.done(); };
    std::vector<std::shared_ptr<CoroutineRoot>> dead;
    for (auto& r : _roots)
        if (finished(r)) dead.push_back(r);
    if (dead.empty()) return;
    // Roots leave the list before their frames are destroyed, because destructors of a task's
    // locals may call back into the scheduler, and a nested Reap must not find them again.
    _roots.erase(std::remove_if(_roots.begin(), _roots.end(), finished), _roots.end());
    for (auto& r : dead) {
        // Finished tasks are flagged too, so the filter below and any batch still running skip
        // their waits.
        r->cancelled = true;
        auto h = std::exchange(r->handle, {});
        if (h) h.destroy();  // destroys child frames through the Task locals they live in
    }
    _waiting.erase(std::remove_if(_waiting.begin(), _waiting.end(),
                                  [](const Waiting& w) {
                                      auto r = w.root.lock();
                                      return !r || r->cancelled;
                                  }),
                   _waiting.end());
}

void CoroutineScheduler::CancelOrphaned() {
    for (auto& r : _roots)
        if (r->ownerAlive && !r->ownerAlive()) r->cancelled = true;
    Reap();
}

void CoroutineScheduler::CancelAll() {
    for (auto& r : _roots) r->cancelled = true;
    Reap();
    _waiting.clear();
}

void NextFrame::await_suspend(std::coroutine_handle<Task::promise_type> h) {
    Runtime::Current().Coroutines().Wait(h, CoroutineScheduler::WaitKind::NextFrame);
}
void EndOfFrame::await_suspend(std::coroutine_handle<Task::promise_type> h) {
    Runtime::Current().Coroutines().Wait(h, CoroutineScheduler::WaitKind::EndOfFrame);
}
void Delay::await_suspend(std::coroutine_handle<Task::promise_type> h) {
    Runtime::Current().Coroutines().Wait(h, CoroutineScheduler::WaitKind::Delay, seconds);
}
void WaitUntil::await_suspend(std::coroutine_handle<Task::promise_type> h) {
    Runtime::Current().Coroutines().Wait(h, CoroutineScheduler::WaitKind::Until, 0, predicate);
}

void StartCoroutine(Component& owner, Task task) {
    Ref<Component> ref(&owner);
    // The lambda keeps its own Ref, whose truth value is the test made before each later resume.
    Runtime::Current().Coroutines().Start(std::move(task), [ref] { return static_cast<bool>(ref); });
}

}  // namespace engine
