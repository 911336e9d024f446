#pragma once
// An advert event whose handlers may be added and removed on any thread and which is raised on the
// network's own thread. Every event of one advert shares one re-entrant lock, held while any of
// them is raised: so once Dispose (or the advert's Destroy) returns, none of its handlers is
// running and none runs again. A handler may add or dispose subscriptions, or destroy its advert,
// on the raising thread. Trap: a handler must never wait for the main loop, since the main loop
// may be waiting in Dispose for that very handler.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/reactive/Subscription.h"

namespace engine::ads {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(const Args&...)>;

    explicit AdEvent(std::shared_ptr<std::recursive_mutex> lock) : _state(std::make_shared<State>()) {
        _state->lock = std::move(lock);
    }
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    /// Adds a handler; dropping the handle removes it, waiting for a raise of it under way elsewhere.
    [[nodiscard]] Subscription Add(Handler handler) {
        std::lock_guard guard(*_state->lock);
        unsigned long long id = _state->nextId++;
        _state->handlers.emplace_back(id, std::move(handler));
        std::weak_ptr<State> weak = _state;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) {
                std::lock_guard guard(*s->lock);
                std::erase_if(s->handlers, [id](auto& e) { return e.first == id; });
            }
        });
    }

    /// Calls every handler on the calling thread, in the order they were added. A handler removed
    /// by an earlier one is not called; one added meanwhile waits for the next raise.
    void Raise(const Args&... args) const {
        std::lock_guard guard(*_state->lock);
        auto snapshot = _state->handlers;
        for (auto& [id, fn] : snapshot)
            if (Contains(id)) fn(args...);
    }

    [[nodiscard]] size_t HandlerCount() const {
        std::lock_guard guard(*_state->lock);
        return _state->handlers.size();
    }

private:
    struct State {
        std::shared_ptr<std::recursive_mutex> lock;
        std::vector<std::pair<unsigned long long, Handler>> handlers;
        unsigned long long nextId = 1;
    };
    bool Contains(unsigned long long id) const {
        for (auto& e : _state->handlers)
            if (e.first == id) return true;
        return false;
    }
    std::shared_ptr<State> _state;
};

}  // namespace engine::ads
