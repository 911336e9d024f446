/*
 * Keeps a list of named start-up hooks and runs it once in slot order. Add only appends; the order
 * is worked out by Sorted, which both RunAll and Order use, so the reported order matches the one
 * run.
 */
#include "game/app/StartupHooks.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "game/framework/AdMobInitializer.h"
#include "game/framework/AppLovinAdsManager.h"
#include "game/framework/ApplicationInitializer.h"

namespace Aquarium::App {

StartupHooks StartupHooks::Standard() {
    StartupHooks hooks;
    hooks.Add(Slot::Haptics, "ApplicationInitializer", [] { Framework::ApplicationInitializer::Initialize(); });
    hooks.Add(Slot::AdMob, "AdMobInitializer", [] { Framework::AdMobInitializer::Initialize(); });
    hooks.Add(Slot::AppLovin, "AppLovinAdsManager", [] { Framework::AppLovinAdsManager::Initialize(); });
    return hooks;
}

void StartupHooks::Add(Slot slot, std::string name, std::function<void()> hook) {
    _hooks.push_back({slot, std::move(name), std::move(hook)});
}

std::vector<StartupHooks::Hook> StartupHooks::Sorted() const {
    auto sorted = _hooks;
    // Stability keeps hooks of equal slot in the order they were added; the sort works on a copy,
    // so _hooks stays in insertion order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Hook& a, const Hook& b) { return static_cast<int>(a.slot) < static_cast<int>(b.slot); });
    return sorted;
}

void StartupHooks::RunAll() {
    if (_ran) {
        engine::Log::Error("StartupHooks::RunAll called twice: the start-up hooks run once per process");
        return;
    }
    // Set before the loop, so a hook that calls RunAll again on this object gets the error instead
    // of recursing.
    _ran = true;
    for (auto& hook : Sorted()) {
        try {
            // An empty std::function would throw when called, so it is skipped silently.
            if (hook.run) hook.run();
        } catch (const std::exception& e) {
            engine::Log::Error("Start-up hook " + hook.name + " failed: " + e.what());
        }
    }
}

std::vector<std::string> StartupHooks::Order() const {
    std::vector<std::string> names;
    for (auto& hook : Sorted()) names.push_back(hook.name);
    return names;
}

}  // namespace Aquarium::App
