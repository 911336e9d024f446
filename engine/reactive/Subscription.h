#pragma once
// RAII handle of a subscription: dropping it (or calling Dispose) disconnects the subscriber.
#include <functional>
#include <utility>

namespace engine {

class Subscription {
public:
    Subscription() = default;
    /// Wraps the action that undoes the subscription; it runs once, on Dispose or destruction.
    explicit Subscription(std::function<void()> dispose) : _dispose(std::move(dispose)) {}
    Subscription(Subscription&& other) noexcept : _dispose(std::exchange(other._dispose, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            _dispose = std::exchange(other._dispose, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    /// Disconnects now; later calls do nothing.
    void Dispose() {
        if (auto d = std::exchange(_dispose, nullptr)) d();
    }
    /// True while the subscription has not been disposed.
    [[nodiscard]] bool IsActive() const { return static_cast<bool>(_dispose); }

private:
    std::function<void()> _dispose;
};

}  // namespace engine
