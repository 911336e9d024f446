#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace engine {
namespace {

struct SinkTable {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
};

SinkTable& Table() {
    static SinkTable table;
    return table;
}

std::atomic<bool> consoleEnabled{true};

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
        default: return "";
    }
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    if (consoleEnabled.load()) {
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    }
    // Copy the sinks so a sink may add or remove sinks while it runs.
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(Table().mutex);
        sinks = Table().sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, message);
}

Subscription Log::AddSink(Sink sink) {
    int id;
    {
        std::lock_guard lock(Table().mutex);
        id = Table().nextId++;
        Table().sinks.emplace(id, std::move(sink));
    }
    return Subscription([id] {
        std::lock_guard lock(Table().mutex);
        Table().sinks.erase(id);
    });
}

void Log::SetConsoleEnabled(bool enabled) { consoleEnabled.store(enabled); }

void AssertionFailed(std::string_view message, const char* file, int line) {
    Log::Error(std::string("Assertion failed: ") + std::string(message) + " (" + file + ":" +
               std::to_string(line) + ")");
    // The game goes on by default (callers recover); ONDELLE_ASSERT_ABORT=1 makes faults stop a run.
    if (std::getenv("ONDELLE_ASSERT_ABORT")) std::abort();
}

}  // namespace engine
