/*
 * Starts the server binary that lies beside the running test program, with its standard output
 * sent into a pipe. The constructor returns only after the server has printed its port, so a
 * finished object can take requests at once. WaitForLine is the one place that reads the pipe: it
 * cuts the output into lines, uses them up in order and keeps a copy for Lines. The object owns
 * both the process and the read end of the pipe.
 */
#pragma once
// Runs the development house-advert server as a child process on a free loopback port and reads
// its request log. Every wait is bounded; the child is stopped (and reaped) on destruction.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace NetTest {

class HouseAdServerProcess {
public:
    explicit HouseAdServerProcess(std::vector<std::string> flags = {}) {
        // Resolves the test program's own path through Linux's /proc, so the working directory
        // does not matter.
        const auto binary = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "house-ad-server";
        if (!std::filesystem::exists(binary))
            throw std::runtime_error("build the house-ad-server target first: " + binary.string());
        // Port 0 lets the system pick a free port, so servers can run side by side; the real
        // number is read from the output below.
        std::vector<std::string> args = {binary.string(), "--port", "0", "--bind", "127.0.0.1"};
        args.insert(args.end(), flags.begin(), flags.end());
        std::vector<char*> argv;
        // These pointers lead into the strings of args, so args must not change before the spawn.
        // The list has to end with a null pointer.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        int fds[2];
        // Close-on-exec keeps both ends out of other programs started meanwhile. The copy made by
        // dup2 does not inherit the flag, so the server's standard output stays open.
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const int rc = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // While the parent holds a write end, read would never report end of file, even after the
        // server has exited.
        close(fds[1]);
        _out = fds[0];
        if (rc != 0) throw std::runtime_error("cannot start " + binary.string());

        const std::string marker = "listening on http://127.0.0.1:";
        const std::string line = WaitForLine(marker, std::chrono::seconds(10));
        if (line.empty()) throw std::runtime_error("the server did not report its port");
        // stoi stops at the first character that is not a digit, so text after the port does no
        // harm.
        _port = std::stoi(line.substr(line.find(marker) + marker.size()));
    }
    ~HouseAdServerProcess() {
        kill(_pid, SIGTERM);
        int status = 0;
        bool reaped = false;
        for (int i = 0; i < 500 && !reaped; ++i) {  // up to 5 s
            // With WNOHANG, waitpid returns 0 while the child still runs and its pid once it has
            // been reaped.
            reaped = waitpid(_pid, &status, WNOHANG) == _pid;
            if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!reaped) {
            kill(_pid, SIGKILL);
            // May block, because SIGKILL cannot be caught or ignored.
            waitpid(_pid, &status, 0);
        }
        close(_out);
    }
    // A copy would signal the same process and close the same descriptor a second time.
    HouseAdServerProcess(const HouseAdServerProcess&) = delete;
    HouseAdServerProcess& operator=(const HouseAdServerProcess&) = delete;

    [[nodiscard]] int Port() const { return _port; }
    // Ends in a slash, so callers append paths without a leading one.
    [[nodiscard]] std::string Base() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

    /// The first logged line (since the last one returned) containing part; empty after timeout.
    std::string WaitForLine(const std::string& part, std::chrono::milliseconds timeout) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            // Buffered lines are searched before the clock is checked. Lines that do not match are
            // used up too, so wait for lines in the order the server writes them.
            for (size_t nl; (nl = _buffer.find('\n')) != std::string::npos;) {
                std::string line = _buffer.substr(0, nl);
                _buffer.erase(0, nl + 1);
                _lines.push_back(line);
                if (line.find(part) != std::string::npos) return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return {};
            pollfd p{_out, POLLIN, 0};
            // A timeout or an interrupted poll goes round again, where the time left is worked out
            // afresh and ends the loop.
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t n = read(_out, chunk, sizeof chunk);
            if (n <= 0) return {};
            // A chunk may stop in the middle of a line; the rest stays in the buffer until its
            // newline arrives.
            _buffer.append(chunk, static_cast<size_t>(n));
        }
    }
    /// Every line read so far.
    [[nodiscard]] const std::vector<std::string>& Lines() const { return _lines; }

private:
    pid_t _pid = -1;
    int _out = -1;
    int _port = 0;
    std::string _buffer;
    // Grows only while WaitForLine runs, so output nobody has waited for is not in it yet.
    std::vector<std::string> _lines;
};

}  // namespace NetTest
