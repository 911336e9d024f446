#pragma once
// Debug-style logging with pluggable sinks. Messages are passed through verbatim (colour mark-up
// included) so tests can compare exact lines.
#include <functional>
#include <string>
#include <string_view>

#include "engine/reactive/Subscription.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Writes an informational line to every sink.
    static void Info(std::string_view message);
    /// Writes a warning line to every sink.
    static void Warning(std::string_view message);
    /// Writes an error line to every sink.
    static void Error(std::string_view message);
    /// Writes a line of the given level.
    static void Write(LogLevel level, std::string_view message);

    /// Adds a sink; it is removed when the returned handle is dropped. Thread-safe.
    [[nodiscard]] static Subscription AddSink(Sink sink);
    /// Turns the default stderr sink on or off (tests that capture lines switch it off).
    static void SetConsoleEnabled(bool enabled);
};

/// Reports a programming error: logs "Assertion failed: ..." as an error. Execution goes on, so the
/// caller must recover; with ONDELLE_ASSERT_ABORT set in the environment the process aborts instead.
void AssertionFailed(std::string_view message, const char* file, int line);

}  // namespace engine

#define ENGINE_ASSERT(cond, msg) \
    do { if (!(cond)) ::engine::AssertionFailed((msg), __FILE__, __LINE__); } while (0)
