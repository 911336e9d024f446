/*
 * Runs queued deliveries one by one on a single thread. The mutex guards the queue and both flags
 * but is released during a delivery, so a handler may post more work.
 */
#include "engine/ads/AdWorker.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine::ads {

AdWorker::AdWorker() : _thread([this] { Run(); }) {}

AdWorker::~AdWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _queue.clear();
    }
    _wake.notify_all();
    _thread.join();
}

void AdWorker::Post(std::function<void()> delivery) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _queue.push_back(std::move(delivery));
    }
    _wake.notify_one();
}

void AdWorker::WaitIdle() {
    // A delivery waiting for itself to finish would never return.
    if (std::this_thread::get_id() == _thread.get_id()) return;
    std::unique_lock lock(_mutex);
    // The busy flag is needed because the delivery being run has already left the queue.
    _idle.wait(lock, [this] { return _stopping || (_queue.empty() && !_busy); });
}

void AdWorker::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
        // Checked before the queue, so stopping wins over any work left.
        if (_stopping) break;
        auto delivery = std::move(_queue.front());
        _queue.pop_front();
        _busy = true;
        lock.unlock();
        try {
            delivery();
        } catch (const std::exception& e) {
            Log::Error(std::string("An advert event handler threw: ") + e.what());
        }
        delivery = nullptr;  // its captures die here, outside the lock
        lock.lock();
        _busy = false;
        if (_queue.empty()) _idle.notify_all();
    }
    _busy = false;
    _idle.notify_all();
}

}  // namespace engine::ads
