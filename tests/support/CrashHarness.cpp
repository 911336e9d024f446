#include "tests/support/CrashHarness.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace TestSupport {

namespace {

// Writes all of `size` bytes, or gives up quietly: the child has nobody to complain to.
void WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

[[noreturn]] void RunChild(const std::function<void(std::int64_t)>& writeStep, std::int64_t first, int ackFd,
                           int errorFd) {
    try {
        for (std::int64_t value = first;; ++value) {
            writeStep(value);
            // 8 bytes is below PIPE_BUF, so the parent sees each acknowledgement whole or not at all.
            WriteAll(ackFd, &value, sizeof value);
        }
    } catch (const std::exception& error) {
        WriteAll(errorFd, error.what(), std::strlen(error.what()));
    } catch (...) {
        WriteAll(errorFd, "unknown exception", 17);
    }
    // _exit: no atexit handlers, no flushing of stdio buffers inherited from the parent.
    ::_exit(1);
}

class Pipe {
public:
    Pipe() {
        if (::pipe(_fds) != 0) throw std::runtime_error("pipe() failed");
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int Read() const { return _fds[0]; }
    int Write() const { return _fds[1]; }
    void CloseRead() { Close(_fds[0]); }
    void CloseWrite() { Close(_fds[1]); }

private:
    static void Close(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    int _fds[2] = {-1, -1};
};

// Collects 8-byte acknowledgements from the pipe, however the reads split them.
class AckReader {
public:
    // Reads what is available; false at end of file.
    bool ReadSome(int fd, CrashRun& run) {
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) return errno == EINTR;
        if (got == 0) return false;
        _pending.insert(_pending.end(), buffer, buffer + got);
        std::size_t offset = 0;
        for (; offset + sizeof(std::int64_t) <= _pending.size(); offset += sizeof(std::int64_t)) {
            std::memcpy(&run.LastAcknowledged, _pending.data() + offset, sizeof(std::int64_t));
            ++run.Acknowledged;
        }
        _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(offset));
        return true;
    }

private:
    std::vector<char> _pending;
};

std::string ReadAllText(int fd) {
    std::string text;
    char buffer[512];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// Reads acknowledgements until `done` says so, the child's pipe closes, or `deadline` passes.
// Reading while the child writes also keeps a full pipe from holding it back.
template <typename Done>
bool ReadUntil(int fd, AckReader& reader, CrashRun& run, std::chrono::steady_clock::time_point deadline, Done done) {
    for (auto now = std::chrono::steady_clock::now(); !done() && now < deadline;
         now = std::chrono::steady_clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now).count();
        const timespec timeout{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
        pollfd poll{fd, POLLIN, 0};
        if (::ppoll(&poll, 1, &timeout, nullptr) > 0 && !reader.ReadSome(fd, run)) return false;
    }
    return true;
}

}  // namespace

CrashRun WriteUntilKilled(const std::function<void(std::int64_t)>& writeStep, std::int64_t first, KillPlan plan) {
    // Only a guard against a hung child; a healthy one acknowledges within milliseconds.
    constexpr auto HangGuard = std::chrono::seconds(30);
    Pipe acks;
    Pipe errors;
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork() failed");
    if (child == 0) {
        acks.CloseRead();
        errors.CloseRead();
        RunChild(writeStep, first, acks.Write(), errors.Write());
    }
    acks.CloseWrite();
    errors.CloseWrite();

    CrashRun run;
    run.LastAcknowledged = first - 1;
    AckReader reader;
    const bool running = ReadUntil(acks.Read(), reader, run, std::chrono::steady_clock::now() + HangGuard,
                                   [&] { return run.Acknowledged >= plan.AfterAcknowledgements; });
    if (running)
        ReadUntil(acks.Read(), reader, run, std::chrono::steady_clock::now() + plan.Delay, [] { return false; });
    ::kill(child, SIGKILL);
    while (reader.ReadSome(acks.Read(), run)) {
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.Killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.Failure = ReadAllText(errors.Read());
    if (!run.Killed && run.Failure.empty()) {
        run.Failure = WIFSIGNALED(status) ? "died of signal " + std::to_string(WTERMSIG(status))
                                          : "exited with status " + std::to_string(WEXITSTATUS(status));
    }
    return run;
}

}  // namespace TestSupport
