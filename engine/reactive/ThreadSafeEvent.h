#pragma once
// A notification without arguments whose handlers can be added and removed from any thread.
// The handler list is immutable and replaced with an atomic compare-and-swap, so raising never
// takes a lock; a raise sees the list as it was when the raise began.
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/reactive/Subscription.h"

namespace engine {

class ThreadSafeEvent {
public:
    using Handler = std::function<void()>;

    ThreadSafeEvent() : _state(std::make_shared<State>()) {}
    ThreadSafeEvent(const ThreadSafeEvent&) = delete;
    ThreadSafeEvent& operator=(const ThreadSafeEvent&) = delete;

    /// Adds a handler; dropping the returned handle removes it (safe from any thread).
    [[nodiscard]] Subscription Add(Handler handler) {
        auto state = _state;
        unsigned long long id = state->nextId.fetch_add(1);
        state->Update([&](List& list) { list.emplace_back(id, handler); });  // copied: the CAS may retry
        std::weak_ptr<State> weak = state;
        return Subscription([weak, id] {
            if (auto s = weak.lock())
                s->Update([id](List& list) { std::erase_if(list, [id](auto& e) { return e.first == id; }); });
        });
    }
    /// Calls every handler, on the calling thread, in the order they were added.
    void Raise() const {
        auto list = _state->handlers.load();
        for (auto& [id, fn] : *list) fn();
    }
    [[nodiscard]] size_t HandlerCount() const { return _state->handlers.load()->size(); }

private:
    using List = std::vector<std::pair<unsigned long long, Handler>>;
    struct State {
        std::atomic<std::shared_ptr<const List>> handlers{std::make_shared<const List>()};
        std::atomic<unsigned long long> nextId{1};
        template <class F>
        void Update(F&& change) {
            auto old = handlers.load();
            for (;;) {
                auto next = std::make_shared<List>(*old);
                change(*next);
                if (handlers.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return;
            }
        }
    };
    std::shared_ptr<State> _state;
};

}  // namespace engine
