#pragma once
// What runs once per process before the first scene loads, in a fixed order. Each service adds its
// hook under its slot; the program runs them all right before it loads the loading scene.
#include <functional>
#include <string>
#include <vector>

namespace Aquarium::App {

class StartupHooks {
public:
    /// The slots, in the order they run. Haptics is set up first so that the advert start-ups may
    /// already vibrate.
    enum class Slot : int { Haptics = 100, AdMob = 200, AppLovin = 300 };

    /// The game's hooks: the first and the second advert network's start-ups. The haptics set-up
    /// (ApplicationInitializer) runs in its slot first.
    static StartupHooks Standard();

    /// Adds a hook to a slot; hooks of one slot run in the order they were added.
    void Add(Slot slot, std::string name, std::function<void()> hook);
    /// Runs every hook once, by slot. A hook that throws is logged; the others still run.
    void RunAll();
    /// The names of the hooks in the order RunAll runs them.
    [[nodiscard]] std::vector<std::string> Order() const;

private:
    struct Hook {
        Slot slot;
        std::string name;
        std::function<void()> run;
    };
    std::vector<Hook> Sorted() const;
    std::vector<Hook> _hooks;
    bool _ran = false;
};

}  // namespace Aquarium::App
