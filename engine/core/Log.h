#pragma once
// Debug-style logging with pluggable sinks. Messages reach the sinks verbatim (colour mark-up
// included) so tests can compare exact lines; only a line longer than MaxLineLength is cut, so
// that logging a huge value (a 50 MB record) cannot flood the terminal or the log file.
//
// The console (stderr) is one more sink with its own level filter: by default it shows every
// line; the game shows warnings and errors only unless run with --verbose. On a terminal the
// engine's colour mark-up ("<color=yellow>..</color>") becomes ANSI colours; elsewhere it is
// stripped, so a redirected stderr reads as plain text.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/reactive/Subscription.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Lines longer than this many bytes are cut (on a UTF-8 boundary) and say how much was left out.
    static constexpr std::size_t MaxLineLength = 500;

    /// Writes an informational line to every sink.
    static void Info(std::string_view message);
    /// Writes a warning line to every sink.
    static void Warning(std::string_view message);
    /// Writes an error line to every sink.
    static void Error(std::string_view message);
    /// Writes a line of the given level.
    static void Write(LogLevel level, std::string_view message);

    /// Adds a sink; it is removed when the returned handle is dropped. Thread-safe. A sink may be
    /// called from any thread that logs, and from several at once.
    [[nodiscard]] static Subscription AddSink(Sink sink);
    /// Turns the default stderr sink on or off (tests that capture lines switch it off).
    static void SetConsoleEnabled(bool enabled);
    /// The lowest level the stderr sink shows (Info: every line).
    static void SetConsoleLevel(LogLevel minimum);
    [[nodiscard]] static LogLevel ConsoleLevel();

    /// `message` cut to MaxLineLength bytes plus a note of how many were left out; unchanged if short.
    [[nodiscard]] static std::string Shorten(std::string_view message);
    /// `message` with its colour mark-up as ANSI escapes (`ansi`) or removed (not `ansi`).
    /// Knows <color=NAME> for the common names and <color=#RRGGBB>; an unknown colour is dropped.
    [[nodiscard]] static std::string MarkupToConsole(std::string_view message, bool ansi);
};

/// Reports a programming error: logs "Assertion failed: ..." as an error. Execution goes on, so the
/// caller must recover; with ONDELLE_ASSERT_ABORT set in the environment the process aborts instead.
void AssertionFailed(std::string_view message, const char* file, int line);

}  // namespace engine

#define ENGINE_ASSERT(cond, msg)                                           \
    do {                                                                   \
        if (!(cond)) ::engine::AssertionFailed((msg), __FILE__, __LINE__); \
    } while (0)
