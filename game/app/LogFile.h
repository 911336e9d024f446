#pragma once
// The program's log file: every log line of a run goes to "ondelle.log" in the data folder,
// whatever the terminal shows. It stays small: at start the previous runs' files move one step
// down (ondelle.log -> ondelle.1.log -> ... -> ondelle.3.log, the oldest dropped) and a run
// stops writing once its file reaches MaxBytes. Each line starts with the local time to the
// millisecond; the console's colour mark-up is left out of the file.
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/reactive/Subscription.h"

namespace Aquarium::App {

class LogFile {
public:
    static inline const std::string FileName = "ondelle.log";
    /// Older runs kept beside the current one (ondelle.1.log is the run before).
    static constexpr int KeptRuns = 3;
    /// A run's file stops growing here; a last line says so.
    static constexpr std::size_t MaxBytes = 4 * 1024 * 1024;

    /// Rotates the folder's log files and starts this run's file, writing every logged line to it
    /// while this object lives. If the file cannot be opened, Error() says why and nothing is written.
    explicit LogFile(const std::filesystem::path& folder);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    [[nodiscard]] bool IsOpen() const { return _file != nullptr; }
    [[nodiscard]] const std::string& Error() const { return _error; }
    /// The path of the numbered file of an older run (1: the run before), or of this run (0).
    [[nodiscard]] static std::filesystem::path RunFile(const std::filesystem::path& folder, int run);

    /// "2027-01-02 21:56:11.123" in local time.
    [[nodiscard]] static std::string Timestamp(std::chrono::system_clock::time_point when);
    /// One line of the file, newline included.
    [[nodiscard]] static std::string FormatLine(std::chrono::system_clock::time_point when, engine::LogLevel level,
                                                std::string_view message);

private:
    void Write(engine::LogLevel level, std::string_view message);

    std::mutex _mutex;  // lines may come from worker threads
    std::FILE* _file = nullptr;
    std::size_t _written = 0;
    bool _full = false;
    std::string _error;
    engine::Subscription _sink;
};

}  // namespace Aquarium::App
