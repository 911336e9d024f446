#pragma once
// A journal of advert events that any thread may write, with the thread each one arrived on.
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace AdsTest {

class EventJournal {
public:
    void Add(std::string event) {
        std::lock_guard lock(_mutex);
        _events.push_back(std::move(event));
        _threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> Events() const {
        std::lock_guard lock(_mutex);
        return _events;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(_mutex);
        return _threads;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _events.clear();
        _threads.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _events;
    std::vector<std::thread::id> _threads;
};

}  // namespace AdsTest
