#include "engine/core/Worker.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

#ifndef ONDELLE_THREADS
#define ONDELLE_THREADS 1
#endif

namespace engine {
namespace {

std::atomic<WorkerKind>& Chosen() {
    static std::atomic<WorkerKind> kind{Worker::BuildKind()};
    return kind;
}

// One slice of a job; a job that throws is logged and counts as Done.
JobStep Slice(Worker::Job& job, bool mayWait) {
    try {
        return job(mayWait);
    } catch (const std::exception& e) {
        Log::Error(std::string("A worker's job threw: ") + e.what() + " (the job is dropped)");
    } catch (...) {
        Log::Error("A worker's job threw a non-standard exception (the job is dropped)");
    }
    return JobStep::Done;
}

class ThreadedWorker final : public Worker {
public:
    ThreadedWorker() : _thread([this] { Run(); }) {}
    ~ThreadedWorker() override {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
            _queue.clear();
        }
        _wake.notify_all();
        _idle.notify_all();
        _thread.join();
    }

    void Start(Job job) override {
        {
            std::lock_guard lock(_mutex);
            if (_stopping) return;
            _queue.push_back(std::move(job));
        }
        _wake.notify_one();
    }
    void WaitIdle() override {
        if (std::this_thread::get_id() == _thread.get_id()) return;
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _stopping || (_queue.empty() && !_busy); });
    }
    [[nodiscard]] size_t Pending() const override {
        std::lock_guard lock(_mutex);
        return _queue.size() + (_busy ? 1 : 0);
    }
    [[nodiscard]] std::thread::id ThreadId() const override { return _thread.get_id(); }
    [[nodiscard]] WorkerKind Kind() const override { return WorkerKind::Threaded; }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_stopping) break;
            Job job = std::move(_queue.front());
            _queue.pop_front();
            _busy = true;
            lock.unlock();
            while (Slice(job, true) == JobStep::Again) {
                std::lock_guard check(_mutex);
                if (_stopping) break;
            }
            job = nullptr;  // its captures die here, outside the lock
            lock.lock();
            _busy = false;
            if (_queue.empty()) _idle.notify_all();
        }
        _busy = false;
        _idle.notify_all();
    }

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _queue;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;  // last: starts once the members above exist
};

// A main-loop worker's jobs. Shared with the pass, which may outlive the worker by one slice.
struct Lane {
    mutable std::mutex mutex;
    std::deque<Worker::Job> queue;
    bool running = false;  // a job is out of the queue for a slice
    bool closed = false;
};

thread_local const Lane* currentLane = nullptr;

struct LaneRegistry {
    std::mutex mutex;
    std::vector<std::shared_ptr<Lane>> lanes;
    std::atomic<size_t> count{0};
};

// Never destroyed: a worker held by a static (the screen capture's) may go after it at exit.
LaneRegistry& Registry() {
    static auto* registry = new LaneRegistry;
    return *registry;
}

// Takes the lane's next job out for a slice; false when there is none (or the lane closed).
bool TakeJob(Lane& lane, Worker::Job& job) {
    std::lock_guard lock(lane.mutex);
    if (lane.closed || lane.queue.empty()) return false;
    job = std::move(lane.queue.front());
    lane.queue.pop_front();
    lane.running = true;
    return true;
}

// Puts a job that wants another slice back at the front, or lets it go.
void ReturnJob(Lane& lane, Worker::Job& job, JobStep step) {
    {
        std::lock_guard lock(lane.mutex);
        lane.running = false;
        if (step == JobStep::Again && !lane.closed) lane.queue.push_front(std::move(job));
    }
    job = nullptr;
}

JobStep SliceOn(const Lane& lane, Worker::Job& job, bool mayWait) {
    const Lane* outer = std::exchange(currentLane, &lane);
    const JobStep step = Slice(job, mayWait);
    currentLane = outer;
    return step;
}

class MainLoopWorker final : public Worker {
public:
    MainLoopWorker() : _lane(std::make_shared<Lane>()), _owner(std::this_thread::get_id()) {
        auto& r = Registry();
        std::lock_guard lock(r.mutex);
        r.lanes.push_back(_lane);
        r.count = r.lanes.size();
    }
    ~MainLoopWorker() override {
        {
            std::lock_guard lock(_lane->mutex);
            _lane->closed = true;
            _lane->queue.clear();
        }
        auto& r = Registry();
        std::lock_guard lock(r.mutex);
        std::erase(r.lanes, _lane);
        r.count = r.lanes.size();
    }

    void Start(Job job) override {
        std::lock_guard lock(_lane->mutex);
        if (!_lane->closed) _lane->queue.push_back(std::move(job));
    }
    void WaitIdle() override {
        if (currentLane == _lane.get()) return;
        Job job;
        while (TakeJob(*_lane, job)) {
            JobStep step = JobStep::Again;
            while (step == JobStep::Again && !IsClosed()) step = SliceOn(*_lane, job, true);
            ReturnJob(*_lane, job, JobStep::Done);
        }
    }
    [[nodiscard]] size_t Pending() const override {
        std::lock_guard lock(_lane->mutex);
        return _lane->queue.size() + (_lane->running ? 1 : 0);
    }
    [[nodiscard]] std::thread::id ThreadId() const override { return _owner; }
    [[nodiscard]] WorkerKind Kind() const override { return WorkerKind::MainLoop; }

private:
    [[nodiscard]] bool IsClosed() const {
        std::lock_guard lock(_lane->mutex);
        return _lane->closed;
    }

    std::shared_ptr<Lane> _lane;
    std::thread::id _owner;
};

}  // namespace

WorkerKind Worker::BuildKind() { return ONDELLE_THREADS ? WorkerKind::Threaded : WorkerKind::MainLoop; }

WorkerKind Worker::DefaultKind() { return Chosen().load(); }

std::unique_ptr<Worker> Worker::Make() { return Make(DefaultKind()); }

std::unique_ptr<Worker> Worker::Make(WorkerKind kind) {
    if (kind == WorkerKind::Threaded) return std::make_unique<ThreadedWorker>();
    return std::make_unique<MainLoopWorker>();
}

void Worker::RunMainLoopSlices() {
    auto& r = Registry();
    if (r.count.load(std::memory_order_relaxed) == 0) return;
    std::vector<std::shared_ptr<Lane>> lanes;
    {
        std::lock_guard lock(r.mutex);
        lanes = r.lanes;
    }
    for (auto& lane : lanes) {
        if (currentLane == lane.get()) continue;  // a pass from inside one of its own jobs
        size_t waiting = 0;
        {
            std::lock_guard lock(lane->mutex);
            waiting = lane->queue.size();
        }
        // Only what was there when the pass began: a job that starts another one cannot hold the frame.
        Worker::Job job;
        for (size_t i = 0; i < waiting && TakeJob(*lane, job); ++i) {
            const JobStep step = SliceOn(*lane, job, false);
            ReturnJob(*lane, job, step);
            if (step == JobStep::Again) break;
        }
    }
}

ScopedWorkerKind::ScopedWorkerKind(WorkerKind kind) : _previous(Chosen().exchange(kind)) {}

ScopedWorkerKind::~ScopedWorkerKind() { Chosen().store(_previous); }

}  // namespace engine
