/*
 * Takes log lines from the engine and hands them to stderr and to the registered sinks. The level
 * functions funnel into Write, which cuts an overlong message with Shorten, prints it if the
 * console switch and level allow, then calls the sinks on the logging thread. The sinks sit in one
 * table behind a mutex and the console settings in two atomics, so threads can log at the same
 * time. Colour mark-up is translated for the console alone; sinks get it as written.
 */
#include "engine/core/Log.h"

#include <unistd.h>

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
    // Ids count upwards and are not handed out again, so an old handle cannot remove a newer sink.
    // As the map is ordered by id, sinks run in the order they were added.
    int nextId = 1;
};

// The table is built on the first call, so a static initialiser in another translation unit can
// already log or add a sink.
SinkTable& Table() {
    static SinkTable table;
    return table;
}

std::atomic<bool> consoleEnabled{true};
std::atomic<LogLevel> consoleLevel{LogLevel::Info};

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
        default:
            return "";
    }
}

// ANSI foreground for a colour name of the mark-up; "" when the name is not known.
std::string AnsiColour(std::string_view name) {
    static const std::map<std::string_view, const char*> named = {
        {"black", "30"},        {"red", "31"},  {"green", "32"}, {"yellow", "33"}, {"blue", "34"},
        {"magenta", "35"},      {"cyan", "36"}, {"white", "37"}, {"grey", "90"},   {"gray", "90"},
        {"orange", "38;5;208"}, {"lime", "92"}, {"aqua", "96"},  {"purple", "35"},
    };
    if (auto it = named.find(name); it != named.end()) return std::string("\x1b[") + it->second + "m";
    // Reads two hex digits each at offsets 1, 3 and 5: "#FF8000" gives 255, 128, 0 and thus
    // "\x1b[38;2;255;128;0m".
    if (name.size() == 7 && name[0] == '#') {
        int rgb[3];
        for (int i = 0; i < 3; ++i) {
            const std::string hex(name.substr(1 + 2 * i, 2));
            char* end = nullptr;
            rgb[i] = static_cast<int>(std::strtol(hex.c_str(), &end, 16));
            // strtol stops at the first character that is not a hex digit, so "#12G000" is refused
            // at its second pair.
            if (end != hex.c_str() + 2) return "";
        }
        return "\x1b[38;2;" + std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" + std::to_string(rgb[2]) +
               "m";
    }
    return "";
}

void WriteToConsole(LogLevel level, std::string_view message) {
    const bool terminal = ::isatty(STDERR_FILENO) == 1;  // asked each time: tests redirect stderr
    // The line is put together first and written with one fwrite; stdio locks the stream for each
    // call, so lines from two threads do not mix.
    const std::string line = Prefix(level) + Log::MarkupToConsole(message, terminal) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    // Declared out here because message becomes a view into it and is read until the end of the
    // function.
    std::string shortened;
    if (message.size() > MaxLineLength) {
        shortened = Shorten(message);
        message = shortened;
    }
    // Relies on the enumerators being declared from least to most severe. The filter is for the
    // console only: with Warning set, an Info line still goes to the sinks.
    if (consoleEnabled.load() && level >= consoleLevel.load()) WriteToConsole(level, message);
    // Copy the sinks so a sink may add or remove sinks while it runs.
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(Table().mutex);
        sinks = Table().sinks;
    }
    // The lock is released by now, so a sink may log too, but that line comes back to the same
    // sink. A sink removed during this loop can still get the line from the copy.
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
void Log::SetConsoleLevel(LogLevel minimum) { consoleLevel.store(minimum); }
LogLevel Log::ConsoleLevel() { return consoleLevel.load(); }

std::string Log::Shorten(std::string_view message) {
    if (message.size() <= MaxLineLength) return std::string(message);
    // message[cut] is the first byte left out. If a three-byte character fills bytes 498 to 500,
    // cut steps back from 500 to 498 and the whole character is dropped.
    std::size_t cut = MaxLineLength;
    // Back up over UTF-8 continuation bytes so a Japanese character is not split in half.
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
    // The note comes on top of the limit: 600 ASCII bytes become the first 500 plus "... (100 more
    // bytes not logged)".
    return std::string(message.substr(0, cut)) + "... (" + std::to_string(message.size() - cut) +
           " more bytes not logged)";
}

std::string Log::MarkupToConsole(std::string_view message, bool ansi) {
    static constexpr std::string_view open = "<color=", close = "</color>", reset = "\x1b[0m";
    std::string out;
    out.reserve(message.size());
    int depth = 0;  // open colour tags; the line ends with a reset if any is left open
    std::size_t i = 0;
    while (i < message.size()) {
        // compare clips its range at the end of the message, so a tag cut short there is simply
        // unequal and nothing is read past the end.
        if (message.compare(i, open.size(), open) == 0) {
            const std::size_t end = message.find('>', i + open.size());
            // Without a closing '>' this is no tag, and the text falls through to be copied
            // character by character.
            if (end != std::string_view::npos) {
                std::string_view name = message.substr(i + open.size(), end - i - open.size());
                // The size test keeps a single quote character from counting as both the opening
                // and the closing one.
                if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
                    name = name.substr(1, name.size() - 2);
                if (ansi) out += AnsiColour(name);
                ++depth;
                i = end + 1;
                continue;
            }
        } else if (message.compare(i, close.size(), close) == 0) {
            if (ansi) out += reset;
            // A stray closing tag is removed too; stopping at 0 keeps it from cancelling a later
            // opening tag.
            if (depth > 0) --depth;
            i += close.size();
            continue;
        }
        out += message[i++];
    }
    if (ansi && depth > 0) out += reset;
    return out;
}

void AssertionFailed(std::string_view message, const char* file, int line) {
    // Logged before the environment is checked, so the console and the sinks have the line even
    // when the process aborts.
    Log::Error(std::string("Assertion failed: ") + std::string(message) + " (" + file + ":" + std::to_string(line) +
               ")");
    // The game goes on by default (callers recover); ONDELLE_ASSERT_ABORT=1 makes faults stop a run.
    if (std::getenv("ONDELLE_ASSERT_ABORT")) std::abort();
}

}  // namespace engine
