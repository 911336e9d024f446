#pragma once
// Facts about the Android device the game runs on, read through the engine's Android bridge.
#include <cstdint>
#include <string_view>

namespace Velmar {

class AndroidHelper {
public:
    /// The device's Android API level, read once from the platform's description (the three
    /// characters after its first "-", blanks allowed) and cached. A description without a readable
    /// number there gives 0, logged once.
    static std::int32_t GetAndroidSDKVersion();
    /// True on Android.
    static bool IsAndroid();

    /// The API level in a platform description, or nothing when it holds none (exposed for tests).
    static bool TryParseSdkVersion(std::string_view description, std::int32_t& version);

    AndroidHelper() = delete;

private:
    static inline std::int32_t _sdkVersion = -1;
    static inline unsigned _bridgeGeneration = 0;
};

}  // namespace Velmar
