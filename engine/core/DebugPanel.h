#pragma once
// The testers' options panel, as the game sees it: a registry of options (operations and whole
// numbers with a range) grouped by category and ordered by a sort number. The platform draws it
// (engine/platform/ImGuiLayer); the game only registers options and never sees the drawing
// library. One panel per runtime: Runtime::Service<DebugPanel>().
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reactive/Subscription.h"

namespace engine {

/// One entry of the panel: an operation (run set) or a number (get and set set).
struct DebugOption {
    std::string name;  // the label, and the name a script presses it by
    std::string category;
    int sortOrder = 0;
    std::function<void()> run;
    std::function<int()> get;
    std::function<void(int)> set;
    int min = 0;
    int max = 0;
    int step = 1;

    [[nodiscard]] bool IsNumber() const { return static_cast<bool>(get) && static_cast<bool>(set); }
};

class DebugPanel {
public:
    /// Adds a container of options; they are listed until the handle is dropped.
    [[nodiscard]] Subscription Register(std::vector<DebugOption> options);

    /// Every registered option, by category name, then sort number, then registration order.
    [[nodiscard]] std::vector<const DebugOption*> SortedOptions() const;
    [[nodiscard]] const DebugOption* Find(std::string_view name) const;

    /// Runs the operation of that name; false (and an error line) when there is none.
    bool Press(std::string_view name);
    /// Sets the number of that name, clamped to its range; false when there is none.
    bool SetNumber(std::string_view name, int value);

    [[nodiscard]] bool IsOpen() const { return _open; }
    void SetOpen(bool open) { _open = open; }
    void Toggle() { _open = !_open; }

private:
    struct Group {
        int id = 0;
        std::vector<DebugOption> options;
    };
    std::vector<Group> _groups;
    int _nextId = 1;
    bool _open = false;
};

}  // namespace engine
