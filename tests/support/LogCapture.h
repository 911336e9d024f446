#pragma once
// Collects log lines while it lives and keeps them off the console.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace TestSupport {

class LogCapture {
public:
    LogCapture() {
        engine::Log::SetConsoleEnabled(false);
        _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            _lines.push_back({level, std::string(line)});
        });
    }
    ~LogCapture() { engine::Log::SetConsoleEnabled(true); }

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    [[nodiscard]] const std::vector<Line>& Lines() const { return _lines; }
    /// True when a line equal to text was logged.
    [[nodiscard]] bool Has(const std::string& text) const {
        return std::any_of(_lines.begin(), _lines.end(), [&](const Line& l) { return l.text == text; });
    }
    /// True when a line containing part was logged.
    [[nodiscard]] bool HasContaining(const std::string& part) const {
        return std::any_of(_lines.begin(), _lines.end(),
                           [&](const Line& l) { return l.text.find(part) != std::string::npos; });
    }

private:
    std::vector<Line> _lines;
    engine::Subscription _sink;
};

}  // namespace TestSupport
