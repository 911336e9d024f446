/*
 * Plays vibrations through the Android vibrator service, either as fixed haptic patterns or as one
 * pulse of a given length. The playing calls go through Platform, which looks up the activity and
 * vibrator once per installed bridge and keeps them in the shared _handles. The amplitude overload
 * falls back to the plain pulse on API levels without amplitude control.
 */
#include "game/framework/AndroidVibration.h"

#include "game/framework/AndroidHelper.h"

namespace Velmar {
namespace {

// The platform's "play once" repeat index for a pattern.
constexpr std::int32_t NoRepeat = -1;
// The last API level whose vibrator has no amplitude control.
constexpr std::int32_t LastApiWithoutAmplitude = 25;

}  // namespace

AndroidVibration::Handles AndroidVibration::_handles;

AndroidVibration::Handles& AndroidVibration::Platform() {
    if (_handles.generation == engine::AndroidBridge::Generation()) return _handles;
    engine::AndroidBridge& bridge = engine::AndroidBridge::Current();
    // Resetting the whole struct also drops the effect class and effect obtained through the
    // earlier bridge.
    _handles = Handles{};
    _handles.generation = engine::AndroidBridge::Generation();
    _handles.playerClass = bridge.FindClass(engine::AndroidBridge::PlayerActivityClass);
    _handles.currentActivity = bridge.GetStaticObjectField(_handles.playerClass, "currentActivity");
    _handles.vibrator =
        bridge.CallObjectMethod(_handles.currentActivity, "getSystemService", {std::string("vibrator")});
    return _handles;
}

// Durations in milliseconds, alternating pause and vibration and starting with the pause. Success
// {0, 40, 60, 20} starts at once, vibrates 40 ms, rests 60 ms and vibrates 20 ms: 120 ms in all.
std::vector<std::int64_t> AndroidVibration::NotificationPattern(HapticFeedback::NotificationFeedback feedback) {
    using N = HapticFeedback::NotificationFeedback;
    switch (feedback) {
        case N::Success:
            return {0, 40, 60, 20};
        case N::Warning:
            return {0, 20, 60, 40};
        case N::Error:
            return {0, 20, 40, 30, 40, 40};
    }
    // Reached only by a value outside the cases above; it gets the same short pulse as a light
    // impact.
    return {0, 20};
}

std::vector<std::int64_t> AndroidVibration::ImpactPattern(HapticFeedback::ImpactFeedback feedback) {
    using I = HapticFeedback::ImpactFeedback;
    switch (feedback) {
        case I::Light:
            return {0, 20};
        case I::Medium:
            return {0, 40};
        case I::Heavy:
            return {0, 60};
    }
    return {0, 20};
}

void AndroidVibration::PlayPattern(std::vector<std::int64_t> pattern) {
    Handles& h = Platform();
    engine::AndroidBridge::Current().CallVoidMethod(h.vibrator, "vibrate", {std::move(pattern), NoRepeat});
}

void AndroidVibration::HapticNotification(HapticFeedback::NotificationFeedback feedback) {
    PlayPattern(NotificationPattern(feedback));
}

void AndroidVibration::HapticImpact(HapticFeedback::ImpactFeedback feedback) { PlayPattern(ImpactPattern(feedback)); }

void AndroidVibration::HapticSelection() { PlayPattern(SelectionPattern()); }

void AndroidVibration::AndroidVibrate(std::int64_t milliseconds) {
    Handles& h = Platform();
    engine::AndroidBridge::Current().CallVoidMethod(h.vibrator, "vibrate", {milliseconds});
}

void AndroidVibration::AndroidVibrate(std::int64_t milliseconds, std::int32_t amplitude) {
    // An unreadable API level counts as 0 and takes this path too, so the newer effect class is
    // not asked for on an unknown system.
    if (AndroidHelper::GetAndroidSDKVersion() <= LastApiWithoutAmplitude) {
        AndroidVibrate(milliseconds);
        return;
    }
    Handles& h = Platform();
    engine::AndroidBridge& bridge = engine::AndroidBridge::Current();
    // Looked up on first use, since android.os.VibrationEffect exists only from API 26.
    if (!h.vibrationEffectClass) h.vibrationEffectClass = bridge.FindClass("android.os.VibrationEffect");
    h.vibrationEffect =
        bridge.CallStaticObjectMethod(h.vibrationEffectClass, "createOneShot", {milliseconds, amplitude});
    bridge.CallVoidMethod(h.vibrator, "vibrate", {h.vibrationEffect});
}

}  // namespace Velmar
