#pragma once
// A notification without arguments that any thread may raise and whose handlers any thread may add
// or remove. Handlers always run on the main loop (engine/core/Threading.h):
//   - raised on the main loop, the handlers run at once, before Raise returns (the save store
//     relies on it: a write's listeners have heard it when the write returns);
//   - raised on any other thread, the call is posted to the main loop and the handlers registered
//     at the raise run at the start of the next frame; with no runtime alive it is dropped.
// A handler disposed before a posted call runs is never run by it. Disposing waits for a call of
// that handler that is running on the main loop right now, so once Dispose returns the handler is
// not running and never runs again. Trap: a worker that disposes while the main loop's handler
// waits for that worker deadlocks; handlers must not wait for workers.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Threading.h"
#include "engine/reactive/Subscription.h"

namespace engine {

class ThreadSafeEvent {
public:
    using Handler = std::function<void()>;

    ThreadSafeEvent() : _state(std::make_shared<State>()) {}
    ThreadSafeEvent(const ThreadSafeEvent&) = delete;
    ThreadSafeEvent& operator=(const ThreadSafeEvent&) = delete;

    /// Adds a handler; dropping the returned handle removes it (safe from any thread, see above).
    [[nodiscard]] Subscription Add(Handler handler) {
        auto entry = std::make_shared<Entry>(std::move(handler));
        {
            std::lock_guard lock(_state->mutex);
            _state->entries.push_back(entry);
        }
        std::weak_ptr<State> weakState = _state;
        std::weak_ptr<Entry> weakEntry = entry;
        const Entry* key = entry.get();  // stays unique: the list keeps the entry until this erases it
        return Subscription([weakState, weakEntry, key] {
            if (auto e = weakEntry.lock()) {
                std::lock_guard running(e->mutex);  // waits for a call in progress
                e->alive = false;
            }
            if (auto s = weakState.lock()) {
                std::lock_guard lock(s->mutex);
                std::erase_if(s->entries, [key](const std::shared_ptr<Entry>& x) { return x.get() == key; });
            }
        });
    }
    /// Calls every handler in the order they were added: now on the main loop, else posted to it.
    void Raise() const {
        auto snapshot = _state->Snapshot();
        if (OnMainThread()) {
            Call(snapshot);
            return;
        }
        std::weak_ptr<State> weakState = _state;
        Runtime::PostToCurrent([weakState, snapshot = std::move(snapshot)] {
            if (weakState.lock()) Call(snapshot);  // the event itself is gone: nobody raised anything
        });
    }
    [[nodiscard]] size_t HandlerCount() const {
        std::lock_guard lock(_state->mutex);
        return _state->entries.size();
    }

private:
    struct Entry {
        explicit Entry(Handler h) : fn(std::move(h)) {}
        std::recursive_mutex mutex;  // held while fn runs; recursive so fn may dispose itself
        bool alive = true;           // guarded by mutex
        Handler fn;
    };
    using List = std::vector<std::shared_ptr<Entry>>;
    struct State {
        mutable std::mutex mutex;
        List entries;
        List Snapshot() const {
            std::lock_guard lock(mutex);
            return entries;
        }
    };

    static void Call(const List& list) {
        for (const auto& e : list) {
            std::lock_guard running(e->mutex);
            if (e->alive) e->fn();
        }
    }

    std::shared_ptr<State> _state;
};

}  // namespace engine
