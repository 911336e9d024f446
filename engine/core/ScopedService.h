#pragma once
// What a facade installs in the running engine (the clock, the share sheet, the link launcher, the
// Android bridge, the reachability override, the input script's element locator), and the one way
// to replace it for a scope.
//
// The value belongs to the current Runtime, as its service InstalledValue<T>: a new runtime starts
// from an empty T (each facade says what empty means: the system clock, the logging sheet...) and
// the value dies with the runtime. Installing is for the runtime's own thread and needs a live
// runtime; reading (Get) is safe from any thread, so a worker that asks while the main thread
// installs or tears down sees either value whole, or an empty T once no runtime is alive.
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/Runtime.h"

namespace engine {

template <class T>
class InstalledValue {
public:
    explicit InstalledValue(Runtime&) {
        std::lock_guard lock(Live().mutex);
        Live().state = _state;
    }
    ~InstalledValue() {
        std::lock_guard lock(Live().mutex);
        if (Live().state.lock() == _state) Live().state.reset();
    }
    InstalledValue(const InstalledValue&) = delete;
    InstalledValue& operator=(const InstalledValue&) = delete;

    /// The live runtime's value; an empty T when nothing was installed or no runtime is alive.
    /// Any thread.
    static T Get() {
        std::shared_ptr<State> s = Find();
        if (!s) return T{};
        std::lock_guard lock(s->mutex);
        return s->value;
    }
    /// Changes with every installation (and differs between runtimes), so that what was derived
    /// from an earlier value can tell it is stale. 0 while nothing was installed in this runtime.
    static unsigned Generation() {
        std::shared_ptr<State> s = Find();
        if (!s) return 0;
        std::lock_guard lock(s->mutex);
        return s->generation;
    }
    /// Installs `value` in the live runtime (a programming error without one) and returns what it
    /// replaced. Main loop only.
    static T Exchange(T value) {
        return Exchange(*Runtime::Current().Service<InstalledValue>()._state, std::move(value));
    }

private:
    template <class>
    friend class ScopedService;

    struct State {
        std::mutex mutex;
        T value{};
        unsigned generation = 0;
    };
    // Where other threads find the live runtime's state: the runtime's service list is for its own
    // thread only.
    struct LiveState {
        std::mutex mutex;
        std::weak_ptr<State> state;
    };
    static LiveState& Live() {
        static LiveState live;
        return live;
    }
    static std::shared_ptr<State> Find() {
        std::lock_guard lock(Live().mutex);
        return Live().state.lock();
    }
    static T Exchange(State& s, T value) {
        static std::atomic<unsigned> installations{0};
        std::lock_guard lock(s.mutex);
        s.generation = ++installations;
        return std::exchange(s.value, std::move(value));
    }

    std::shared_ptr<State> _state = std::make_shared<State>();
};

/// Installs a value in the live runtime for the lifetime of this object and puts the previous one
/// back when destroyed (unless that runtime is gone by then). Scopes must end in reverse order of
/// creation; the runtime must be alive when the scope begins.
template <class T>
class ScopedService {
public:
    explicit ScopedService(T value) {
        auto& state = Runtime::Current().Service<InstalledValue<T>>()._state;
        _state = state;
        _previous = InstalledValue<T>::Exchange(*state, std::move(value));
    }
    ~ScopedService() {
        if (auto state = _state.lock()) InstalledValue<T>::Exchange(*state, std::move(_previous));
    }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    std::weak_ptr<typename InstalledValue<T>::State> _state;
    T _previous{};
};

}  // namespace engine
