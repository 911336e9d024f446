/*
 * Rotates the older logs, opens this run's file and registers a sink that passes log lines to
 * Write. The mutex guards the file, the byte count and the full flag between writers and the
 * destructor.
 */
#include "game/app/LogFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace Aquarium::App {

std::filesystem::path LogFile::RunFile(const std::filesystem::path& folder, int run) {
    if (run == 0) return folder / FileName;
    return folder / ("ondelle." + std::to_string(run) + ".log");
}

LogFile::LogFile(const std::filesystem::path& folder) {
    std::error_code ec;
    // Goes from the oldest down: 2 moves to 3, 1 to 2, then 0 to 1. Counting up would overwrite a
    // file before it had moved.
    for (int run = KeptRuns; run >= 1; --run) {
        if (std::filesystem::exists(RunFile(folder, run - 1), ec))
            std::filesystem::rename(RunFile(folder, run - 1), RunFile(folder, run), ec);
    }
    const std::filesystem::path path = RunFile(folder, 0);
    _file = std::fopen(path.c_str(), "we");  // close-on-exec, truncated
    if (!_file) {
        _error = "cannot write the log file " + path.string() + ": " + std::strerror(errno);
        return;
    }
    // Registered only after the file has opened, so a failed open leaves no sink behind.
    _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) { Write(level, line); });
}

LogFile::~LogFile() {
    _sink.Dispose();  // no line may arrive while the file closes
    std::lock_guard lock(_mutex);
    if (_file) std::fclose(_file);
    _file = nullptr;
}

void LogFile::Write(engine::LogLevel level, std::string_view message) {
    const char* prefix = level == engine::LogLevel::Error     ? "[error] "
                         : level == engine::LogLevel::Warning ? "[warning] "
                                                              : "";
    std::lock_guard lock(_mutex);
    if (!_file || _full) return;
    std::string line = prefix + std::string(message) + "\n";
    // The line that would pass the limit is replaced by the notice, and _full then drops later
    // lines, even short ones that would fit.
    if (_written + line.size() > MaxBytes) {
        _full = true;
        line = "[log] this run's log reached its size limit; later lines are not written\n";
    }
    std::fwrite(line.data(), 1, line.size(), _file);
    std::fflush(_file);  // a killed game still leaves its last lines
    _written += line.size();
}

}  // namespace Aquarium::App
