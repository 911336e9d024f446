#include "engine/device/Spawn.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Worker.h"

extern char** environ;

namespace engine {
namespace {

// Reaps the helpers, one worker for the process. Never destroyed: a helper may outlive the game,
// and the system reaps it then.
Worker& Reaper() {
    static std::mutex mutex;
    static Worker* reaper = nullptr;
    std::lock_guard lock(mutex);
    // A test may ask for the other kind of worker; it is changed only while nothing is pending.
    if (!reaper || (reaper->Kind() != Worker::DefaultKind() && reaper->Pending() == 0)) {
        delete reaper;
        reaper = Worker::Make().release();
    }
    return *reaper;
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv) {
#ifdef __EMSCRIPTEN__
    // A browser page starts no processes: every helper is "not available" (links and sharing go
    // through engine/device/web there).
    (void)Reaper;
    return false;
#else
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // Reaped off the frame: the helper may take its time. Looked for every 50 ms on a thread (once
    // a frame on the main loop) rather than blocking in waitpid, so an exit never waits on one.
    Reaper().Start([pid](bool mayWait) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) return JobStep::Done;
        if (mayWait) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return JobStep::Again;
    });
    return true;
#endif
}

}  // namespace engine
