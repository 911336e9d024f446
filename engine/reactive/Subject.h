#pragma once
// A stream of values: the owner keeps the Subject private and hands out Subscribe. An observer
// subscribed while a value is being delivered hears from the next value on; one removed meanwhile
// hears nothing more, not even the value under way.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/reactive/Subscription.h"

namespace engine {

struct Unit {};

template <class T = Unit>
class Subject {
public:
    using Observer = std::function<void(const T&)>;

    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    /// Delivers a value to every current observer, in subscription order.
    void OnNext(const T& value) {
        // Held locally: an observer may destroy this subject (its owner) during the delivery.
        auto state = _state;
        auto snapshot = state->observers;
        for (auto& [id, fn] : snapshot)
            if (IsSubscribed(*state, id)) fn(value);
    }
    /// Adds an observer; it is removed when the returned handle is dropped.
    [[nodiscard]] Subscription Subscribe(Observer observer) {
        unsigned long long id = _state->nextId++;
        _state->observers.emplace_back(id, std::move(observer));
        std::weak_ptr<State> weak = _state;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) std::erase_if(s->observers, [id](auto& p) { return p.first == id; });
        });
    }
    [[nodiscard]] size_t ObserverCount() const { return _state->observers.size(); }

private:
    struct State {
        std::vector<std::pair<unsigned long long, Observer>> observers;
        unsigned long long nextId = 1;
    };
    static bool IsSubscribed(const State& state, unsigned long long id) {
        for (auto& p : state.observers)
            if (p.first == id) return true;
        return false;
    }
    std::shared_ptr<State> _state = std::make_shared<State>();
};

/// Read-only view of a stream that someone else publishes.
template <class T = Unit>
class Observable {
public:
    explicit Observable(Subject<T>& subject) : _subject(&subject) {}
    [[nodiscard]] Subscription Subscribe(typename Subject<T>::Observer observer) const {
        return _subject->Subscribe(std::move(observer));
    }

private:
    Subject<T>* _subject;
};

/// A value that notifies on change. Subscribe delivers the current value at once, then changes.
template <class T>
class ReactiveProperty {
public:
    ReactiveProperty() = default;
    explicit ReactiveProperty(T initial) : _value(std::move(initial)) {}

    [[nodiscard]] const T& Value() const { return _value; }
    /// Sets the value; observers hear it only when it differs from the old one.
    void SetValue(T value) {
        if (value == _value) return;
        _value = std::move(value);
        _changed.OnNext(_value);
    }
    /// Sets and notifies even when unchanged.
    void SetValueAndForceNotify(T value) {
        _value = std::move(value);
        _changed.OnNext(_value);
    }
    [[nodiscard]] Subscription Subscribe(typename Subject<T>::Observer observer) {
        observer(_value);
        return _changed.Subscribe(std::move(observer));
    }
    /// Changes only, without the current value.
    [[nodiscard]] Subscription SubscribeChanges(typename Subject<T>::Observer observer) {
        return _changed.Subscribe(std::move(observer));
    }

private:
    T _value{};
    Subject<T> _changed;
};

}  // namespace engine
