#pragma once
// The game's one entry point for haptic feedback: an impact, a notification or a selection tick.
// On Android the play operations deliberately do nothing (the vibration patterns of
// AndroidVibration exist but are not driven from here); the browser build plays those patterns
// through navigator.vibrate where the browser has it. A call is always safe and never fails. The
// Android-emulation switch is kept for the start-up hook that sets it; no behaviour depends on it.
namespace Velmar {

class HapticFeedback {
public:
    enum class ImpactFeedback : int { Light = 0, Medium = 1, Heavy = 2 };
    enum class NotificationFeedback : int { Success = 0, Warning = 1, Error = 2 };

    /// An impact of the given strength; no effect on Android.
    static void PlaytHapticImpact(ImpactFeedback feedback);
    /// A notification of the given outcome; no effect on Android.
    static void PlayNotification(NotificationFeedback feedback);
    /// A selection tick; no effect on Android.
    static void PlaySelection();
    /// Sets the Android-emulation switch (initially true).
    static void SetAndroidEmulate(bool enable);
    /// The Android-emulation switch.
    [[nodiscard]] static bool AndroidEmulate();

    HapticFeedback() = delete;

private:
    static inline bool enableAndroidEmulate = true;
};

}  // namespace Velmar
