/*
 * Keeps debug options in groups, one per Register call, and finds them by name to run an operation
 * or set a number. The pointers that Find and SortedOptions return stay usable only until the
 * group holding that option is dropped.
 */
#include "engine/core/DebugPanel.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Subscription DebugPanel::Register(std::vector<DebugOption> options) {
    const int id = _nextId++;
    _groups.push_back({id, std::move(options)});
    // The handle captures this panel's address, so the panel must outlive it. Ids are not reused,
    // so removal still finds the right group after others have shifted.
    return Subscription([this, id] { std::erase_if(_groups, [id](const Group& g) { return g.id == id; }); });
}

std::vector<const DebugOption*> DebugPanel::SortedOptions() const {
    std::vector<const DebugOption*> all;
    for (const Group& g : _groups)
        for (const DebugOption& o : g.options) all.push_back(&o);
    std::stable_sort(all.begin(), all.end(), [](const DebugOption* a, const DebugOption* b) {
        if (a->category != b->category) return a->category < b->category;
        return a->sortOrder < b->sortOrder;
    });
    return all;
}

// With duplicate names the earliest registered option wins, whether operation or number.
const DebugOption* DebugPanel::Find(std::string_view name) const {
    for (const Group& g : _groups)
        for (const DebugOption& o : g.options)
            if (o.name == name) return &o;
    return nullptr;
}

bool DebugPanel::Press(std::string_view name) {
    const DebugOption* option = Find(name);
    if (!option || !option->run) {
        Log::Error("debug panel: no operation named \"" + std::string(name) + "\"");
        return false;
    }
    // A copy: the operation may register or drop options while it runs.
    auto run = option->run;
    run();
    return true;
}

bool DebugPanel::SetNumber(std::string_view name, int value) {
    const DebugOption* option = Find(name);
    if (!option || !option->IsNumber()) {
        Log::Error("debug panel: no number named \"" + std::string(name) + "\"");
        return false;
    }
    // With a range of 0 to 10, 15 is passed on as 10; clamp requires min <= max.
    option->set(std::clamp(value, option->min, option->max));
    return true;
}

}  // namespace engine
