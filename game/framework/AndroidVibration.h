#pragma once
// Vibration on Android through the device's vibrator service: short patterns for the three kinds
// of haptic feedback, and one-shot vibrations of a given length (and strength, where the platform
// allows it). The platform handles are fetched on first use and kept for the run; on a platform
// that is not Android the bridge ignores every call.
#include <cstdint>
#include <vector>

#include "engine/device/AndroidBridge.h"
#include "game/framework/HapticFeedback.h"

namespace Velmar {

class AndroidVibration {
public:
    /// Plays the pattern of a notification outcome once.
    static void HapticNotification(HapticFeedback::NotificationFeedback feedback);
    /// Plays the pattern of an impact strength once.
    static void HapticImpact(HapticFeedback::ImpactFeedback feedback);
    /// Plays the selection pattern once.
    static void HapticSelection();
    /// Vibrates once for `milliseconds`.
    static void AndroidVibrate(std::int64_t milliseconds);
    /// Vibrates once for `milliseconds` with `amplitude` (1-255); API level 25 and lower ignore the
    /// amplitude and use the plain duration call.
    static void AndroidVibrate(std::int64_t milliseconds, std::int32_t amplitude);

    /// The platform pattern (delay, then vibration and pause alternately, in ms) of each request.
    static std::vector<std::int64_t> NotificationPattern(HapticFeedback::NotificationFeedback feedback);
    static std::vector<std::int64_t> ImpactPattern(HapticFeedback::ImpactFeedback feedback);
    static std::vector<std::int64_t> SelectionPattern() { return {0, 20}; }

    AndroidVibration() = delete;

private:
    struct Handles {
        unsigned generation = 0;  // bridge generation the handles came from; 0 = not fetched
        engine::JavaObject playerClass;
        engine::JavaObject currentActivity;
        engine::JavaObject vibrator;
        engine::JavaObject vibrationEffectClass;
        engine::JavaObject vibrationEffect;
    };
    /// The handles of the installed bridge, fetched on first use.
    static Handles& Platform();
    static void PlayPattern(std::vector<std::int64_t> pattern);

    static Handles _handles;
};

}  // namespace Velmar
