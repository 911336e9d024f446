#pragma once
// The last line of defence around the frame loop. Whatever escapes it (an exception from a
// component, the clock, a script) would otherwise reach std::terminate and end the game with an
// abort and no leave time noted. Through this guard it is one error line and the normal quit path.
#include <functional>

namespace Aquarium::App {

class QuitPathGuard {
public:
    /// Runs `frames` and returns its exit status. If it throws a std::exception, logs one error
    /// line naming it, runs `quit` (the normal quit path; an exception from it is logged too) and
    /// returns 1. A StorageError is passed on untouched: a broken store must not be written to.
    static int Run(const std::function<int()>& frames, const std::function<void()>& quit);
};

}  // namespace Aquarium::App
