#pragma once
// The thread on which a simulated network raises its events, as real SDKs may. Deliveries run one
// at a time in the order they were handed over. Destroying the worker drops what has not started
// and waits for the delivery under way.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::ads {

class AdWorker {
public:
    AdWorker();
    ~AdWorker();
    AdWorker(const AdWorker&) = delete;
    AdWorker& operator=(const AdWorker&) = delete;

    /// Queues a delivery. Any thread.
    void Post(std::function<void()> delivery);
    /// Waits until every delivery handed over so far has run. On the worker itself it returns at once.
    void WaitIdle();
    [[nodiscard]] std::thread::id ThreadId() const { return _thread.get_id(); }

private:
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _queue;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;  // last: starts once the members above exist
};

}  // namespace engine::ads
