/*
 * Rotates the numbered log files, opens a fresh one and copies log lines into it through a sink.
 * The sink is registered last in the constructor and disposed first in the destructor, so that
 * lines arrive only while the file is open. Write formats its line before it takes the mutex,
 * which guards the file handle, the byte count and the full flag.
 */
#include "game/app/LogFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

namespace Aquarium::App {

std::filesystem::path LogFile::RunFile(const std::filesystem::path& folder, int run) {
    if (run == 0) return folder / FileName;
    return folder / ("ondelle." + std::to_string(run) + ".log");
}

LogFile::LogFile(const std::filesystem::path& folder) {
    std::error_code ec;
    // Goes from the oldest number down, so that each target name has been vacated before it is
    // needed: 2 becomes 3 (replacing the old 3), then 1 becomes 2, then 0 becomes 1. A failed move
    // lands in ec and does not stop the start.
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
    _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) { Write(level, line); });
}

LogFile::~LogFile() {
    _sink.Dispose();  // no line may arrive while the file closes
    std::lock_guard lock(_mutex);
    if (_file) std::fclose(_file);
    _file = nullptr;
}

std::string LogFile::Timestamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    // strftime has no field for milliseconds, so they are taken from the time since the epoch:
    // 1500007 ms leaves 7, which is padded to ".007".
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03d", static_cast<int>(ms < 0 ? ms + 1000 : ms));
    return std::string(text, n) + millis;
}

std::string LogFile::FormatLine(std::chrono::system_clock::time_point when, engine::LogLevel level,
                                std::string_view message) {
    const char* prefix = level == engine::LogLevel::Error     ? "[error] "
                         : level == engine::LogLevel::Warning ? "[warning] "
                                                              : "";
    // The file is read in an editor or attached to a bug: the console's colour mark-up is left out.
    return Timestamp(when) + " " + prefix + engine::Log::MarkupToConsole(message, false) + "\n";
}

void LogFile::Write(engine::LogLevel level, std::string_view message) {
    const auto now = std::chrono::system_clock::now();
    std::string line = FormatLine(now, level, message);
    std::lock_guard lock(_mutex);
    if (!_file || _full) return;
    // The check counts the whole line, newline included, before writing. The first line that would
    // pass MaxBytes is replaced by the notice, which may itself end slightly past the limit, and
    // _full turns away those that follow.
    if (_written + line.size() > MaxBytes) {
        _full = true;
        line = Timestamp(now) + " [log] this run's log reached its size limit; later lines are not written\n";
    }
    std::fwrite(line.data(), 1, line.size(), _file);
    std::fflush(_file);  // a killed game still leaves its last lines
    _written += line.size();
}

}  // namespace Aquarium::App
