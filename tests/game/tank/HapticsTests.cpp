/*
 * Checks the haptics code by the calls it makes on a recording Android bridge, compared as text in
 * their exact order. Each test first creates a runtime and then installs a bridge in it, since the
 * static helpers under test find the bridge through that runtime. Handles appear in the journal as
 * #1, #2 and so on, numbered as they are fetched, so a repeated fetch would show up as an extra
 * line. The last test swaps in the desktop bridge, where the same calls must do nothing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/device/AndroidBridge.h"
#include "engine/device/DesktopAndroidBridge.h"
#include "engine/device/RecordingAndroidBridge.h"
#include "game/framework/AndroidHelper.h"
#include "game/framework/AndroidVibration.h"
#include "game/framework/HapticFeedback.h"
#include "tests/support/LogCapture.h"

using Velmar::AndroidHelper;
using Velmar::AndroidVibration;
using Velmar::HapticFeedback;
using Impact = Velmar::HapticFeedback::ImpactFeedback;
using Notification = Velmar::HapticFeedback::NotificationFeedback;

namespace {

// A phone on `os`, installed for the test.
struct Phone {
    explicit Phone(std::string os = "Android OS 13 / API-33 (TQ3A.230901.001)")
        : bridge(std::make_shared<engine::RecordingAndroidBridge>(std::move(os))), scope(bridge) {}
    // The journal after the handles fetched on first use (class, activity, vibrator).
    std::vector<std::string> CallsAfterSetUp() const {
        const auto& c = bridge->Calls();
        // With three calls or fewer there is nothing after the set-up, and the early return also
        // keeps begin() + 3 from running past the end.
        return c.size() <= 3 ? std::vector<std::string>{} : std::vector<std::string>(c.begin() + 3, c.end());
    }
    // Must stay declared before scope: members are initialised in declaration order, and scope is
    // built from this pointer.
    std::shared_ptr<engine::RecordingAndroidBridge> bridge;
    engine::ScopedAndroidBridge scope;
};

TEST(AndroidVibration, FirstUseFetchesTheVibratorThenPatternsPlayOnce) {
    engine::Runtime rt;  // the bridge is installed in it
    Phone phone;
    AndroidVibration::HapticImpact(Impact::Heavy);
    // In Android's pattern form the numbers alternate between waiting and vibrating in
    // milliseconds, and -1 means no repeat. [0, 60] therefore starts at once and buzzes for 60 ms.
    const std::vector<std::string> expected = {
        "FindClass org.ondelle.engine.PlayerActivity -> #1",
        "GetStatic #1.currentActivity -> #2",
        "Call #2.getSystemService(\"vibrator\") -> #3",
        "Call #3.vibrate([0, 60], -1)",
    };
    EXPECT_EQ(phone.bridge->Calls(), expected);

    phone.bridge->ClearCalls();
    struct Case {
        std::function<void()> play;
        const char* call;
    };
    // Success reads as buzz 40, pause 60, buzz 20, and Warning is the same in reverse. The casts
    // to 7 and -1 are outside the named values and must end in the short 20 ms pulse.
    const Case cases[] = {
        {[] { AndroidVibration::HapticNotification(Notification::Success); }, "Call #3.vibrate([0, 40, 60, 20], -1)"},
        {[] { AndroidVibration::HapticNotification(Notification::Warning); }, "Call #3.vibrate([0, 20, 60, 40], -1)"},
        {[] { AndroidVibration::HapticNotification(Notification::Error); },
         "Call #3.vibrate([0, 20, 40, 30, 40, 40], -1)"},
        {[] { AndroidVibration::HapticImpact(Impact::Light); }, "Call #3.vibrate([0, 20], -1)"},
        {[] { AndroidVibration::HapticImpact(Impact::Medium); }, "Call #3.vibrate([0, 40], -1)"},
        {[] { AndroidVibration::HapticSelection(); }, "Call #3.vibrate([0, 20], -1)"},
        {[] { AndroidVibration::HapticImpact(static_cast<Impact>(7)); }, "Call #3.vibrate([0, 20], -1)"},
        {[] { AndroidVibration::HapticNotification(static_cast<Notification>(-1)); }, "Call #3.vibrate([0, 20], -1)"},
        {[] { AndroidVibration::AndroidVibrate(75); }, "Call #3.vibrate(75)"},
    };
    for (const Case& c : cases) {
        phone.bridge->ClearCalls();
        c.play();
        // Comparing the whole journal proves that the vibrator handle #3 is reused: a new lookup
        // would add lines.
        EXPECT_EQ(phone.bridge->Calls(), std::vector<std::string>{c.call});
    }
}

TEST(AndroidVibration, AmplitudeNeedsApiLevel26AndTheEffectClassIsFetchedOnce) {
    engine::Runtime rt;  // the bridge is installed in it
    {
        // Level 25 is one below the limit, so the amplitude 128 is dropped and only the duration
        // is passed. The block ends this phone before the next one is installed.
        Phone oldPhone("Android OS 7.1.2 / API-25 (NJH47F)");
        AndroidVibration::AndroidVibrate(50, 128);
        EXPECT_EQ(oldPhone.CallsAfterSetUp(), std::vector<std::string>{"Call #3.vibrate(50)"});
    }
    Phone phone("Android OS 8.0.0 / API-26 (OPR6)");
    AndroidVibration::AndroidVibrate(50, 128);
    AndroidVibration::AndroidVibrate(80, 255);
    // The class handle #4 serves both calls, while every vibration gets its own effect object, #5
    // and then #6. The new phone also fetches handles #1 to #3 for itself, which CallsAfterSetUp
    // skips.
    const std::vector<std::string> expected = {
        "FindClass android.os.VibrationEffect -> #4",
        "CallStatic #4.createOneShot(50, 128) -> #5",
        "Call #3.vibrate(#5)",
        "CallStatic #4.createOneShot(80, 255) -> #6",
        "Call #3.vibrate(#6)",
    };
    EXPECT_EQ(phone.CallsAfterSetUp(), expected);
}

TEST(AndroidHelper, ReadsTheApiLevelOnceFromTheSystemDescription) {
    engine::Runtime rt;  // the bridge is installed in it
    Phone phone("Android OS 13 / API-33 (TQ3A)");
    EXPECT_EQ(AndroidHelper::GetAndroidSDKVersion(), 33);
    EXPECT_EQ(AndroidHelper::GetAndroidSDKVersion(), 33);
    EXPECT_EQ(phone.bridge->OperatingSystemReads(), 1) << "cached after the first query";
    EXPECT_TRUE(AndroidHelper::IsAndroid());

    struct Case {
        const char* description;
        bool readable;
        int level;
    };
    // The text before the dash need not be "API", and a space after the dash is accepted. A single
    // digit, a missing number and digits running into a letter are refused.
    const Case cases[] = {
        {"Android OS 10 / API-29 (QKQ1)", true, 29},
        {"Android OS 14 / API-34", true, 34},
        {"Android OS 99 / API-100 (X)", true, 100},
        {"x- 31 rest", true, 31},
        {"Android OS 4.4 / API-9 (KOT49)", false, 0},
        {"no dash here", false, 0},
        {"ends with a dash -", false, 0},
        {"API-3x3", false, 0},
    };
    for (const Case& c : cases) {
        // No case expects -7, so a parse that reports success without setting the level is caught.
        int level = -7;
        EXPECT_EQ(AndroidHelper::TryParseSdkVersion(c.description, level), c.readable) << c.description;
        if (c.readable) {
            EXPECT_EQ(level, c.level) << c.description;
        }
    }

    TestSupport::LogCapture log;
    // Installed while the first phone is still in scope. The level 33 cached for that phone must
    // not carry over, so the query has to give 0 here.
    Phone odd("Android OS (unknown)");
    EXPECT_EQ(AndroidHelper::GetAndroidSDKVersion(), 0);
    EXPECT_TRUE(log.HasContaining("no API level in the system description \"Android OS (unknown)\""));
    AndroidVibration::AndroidVibrate(40, 200);
    EXPECT_EQ(odd.CallsAfterSetUp(), std::vector<std::string>{"Call #3.vibrate(40)"})
        << "an unreadable level takes the plain duration call";
}

TEST(HapticFeedback, PlayOperationsAskNothingOfAndroidAndKeepTheEmulationSwitch) {
    engine::Runtime rt;  // the bridge is installed in it
    Phone phone;
    TestSupport::LogCapture log;
    HapticFeedback::PlaytHapticImpact(Impact::Light);
    HapticFeedback::PlayNotification(Notification::Error);
    HapticFeedback::PlaySelection();
    EXPECT_TRUE(phone.bridge->Calls().empty());
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_TRUE(HapticFeedback::AndroidEmulate());
    HapticFeedback::SetAndroidEmulate(false);
    EXPECT_FALSE(HapticFeedback::AndroidEmulate());
    // Puts the switch back to the value found at the start of this block.
    HapticFeedback::SetAndroidEmulate(true);
}

TEST(DesktopAndroidBridge, IsNotAndroidAndAnswersEveryCallWithNothing) {
    engine::Runtime rt;  // the bridge is installed in it
    // A null bridge selects the desktop one, as the cast below confirms.
    engine::ScopedAndroidBridge desktop(nullptr);
    EXPECT_FALSE(AndroidHelper::IsAndroid());
    auto& bridge = engine::AndroidBridge::Current();
    EXPECT_NE(dynamic_cast<engine::DesktopAndroidBridge*>(&bridge), nullptr);
    EXPECT_FALSE(bridge.FindClass("android.os.VibrationEffect"));
    AndroidVibration::HapticImpact(Impact::Heavy);  // harmless
    EXPECT_FALSE(bridge.OperatingSystem().empty());
}

}  // namespace
