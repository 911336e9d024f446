#pragma once
// Work done away from the frame, through one seam: HTTP transfers, advert deliveries, picture
// encoding, reaping the desktop's helper processes. Two kinds, chosen at build time
// (ONDELLE_THREADS):
//   Threaded  a thread of the worker's own runs its jobs.
//   MainLoop  no threads (a browser page has none): the jobs run on the main loop at one fixed
//             phase of each frame, at the start of Runtime::Step just before the posted calls are
//             drained, so what a job posts runs in that same frame.
// Either way a job hands its results to the main loop with Runtime::Post (see Threading.h) and
// never touches game state itself.
//
// A job is called in slices until it says Done. A slice told `mayWait` may block until it has
// something to do (a socket, a child process); otherwise it must return promptly and say Again
// to be called in the next frame. Jobs of one worker run one at a time, in the order started.
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

namespace engine {

enum class JobStep { Done, Again };
enum class WorkerKind { Threaded, MainLoop };

class Worker {
public:
    using Job = std::function<JobStep(bool mayWait)>;

    /// A worker of the build's kind (or of the kind a test chose with ScopedWorkerKind).
    [[nodiscard]] static std::unique_ptr<Worker> Make();
    [[nodiscard]] static std::unique_ptr<Worker> Make(WorkerKind kind);
    /// What Make() gives now.
    [[nodiscard]] static WorkerKind DefaultKind();
    /// The build's kind: Threaded unless built with ONDELLE_THREADS off.
    [[nodiscard]] static WorkerKind BuildKind();

    /// Drops the jobs not started; the job under way gets no slice after the one running (a
    /// threaded worker waits for that one to return).
    virtual ~Worker() = default;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    /// Queues a job. Any thread. Dropped once the worker is being destroyed.
    virtual void Start(Job job) = 0;
    /// Returns once every job started so far is Done (a main-loop worker runs them here, their
    /// slices allowed to wait). Called from one of this worker's own jobs it returns at once.
    virtual void WaitIdle() = 0;
    /// Jobs started and not yet Done.
    [[nodiscard]] virtual size_t Pending() const = 0;
    /// The thread the jobs run on: the worker's own, or the main loop's (the thread that made a
    /// main-loop worker).
    [[nodiscard]] virtual std::thread::id ThreadId() const = 0;
    [[nodiscard]] virtual WorkerKind Kind() const = 0;

    /// One pass over every live main-loop worker: the jobs waiting when the pass began run,
    /// each worker's until one says Again. Runtime::Step calls this; main loop only.
    static void RunMainLoopSlices();

protected:
    Worker() = default;
};

/// Makes Worker::Make() give `kind` while it lives (tests run the thread tests on both kinds).
/// Workers made earlier keep their kind.
class ScopedWorkerKind {
public:
    explicit ScopedWorkerKind(WorkerKind kind);
    ~ScopedWorkerKind();
    ScopedWorkerKind(const ScopedWorkerKind&) = delete;
    ScopedWorkerKind& operator=(const ScopedWorkerKind&) = delete;

private:
    WorkerKind _previous;
};

}  // namespace engine
