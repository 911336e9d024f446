#pragma once
// Sets the C library's time zone (TZ) for one test and puts the previous setting back afterwards.
// A zone missing from the tz database would silently read as UTC, so that fails the test instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) _previous = old;
        const char* dir = std::getenv("TZDIR");
        if (!std::filesystem::exists(std::filesystem::path(dir ? dir : "/usr/share/zoneinfo") / zone)) {
            ADD_FAILURE() << "time zone " << zone << " is not installed (package tzdata)";
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (_previous) {
            ::setenv("TZ", _previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> _previous;
};
