/*
 * Extracts the API level from the system description and caches it for the installed bridge.
 * GetAndroidSDKVersion drops the cache when the bridge generation changes, uses -1 for "not read
 * yet" and stores 0 for an unreadable description, so the failure is not parsed or logged again.
 */
#include "game/framework/AndroidHelper.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/device/AndroidBridge.h"

namespace Velmar {

bool AndroidHelper::TryParseSdkVersion(std::string_view description, std::int32_t& version) {
    size_t dash = description.find('-');
    if (dash == std::string_view::npos) return false;
    // Up to three characters after the first dash: "API-29 (x)" gives "29 ", trimmed to 29, and
    // "API-30" gives 30.
    std::string_view digits = description.substr(dash + 1, 3);
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
    if (digits.empty()) return false;
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole remainder must be a number: "12a" stops at the "a" and is refused, leaving version
    // untouched.
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    version = value;
    return true;
}

std::int32_t AndroidHelper::GetAndroidSDKVersion() {
    // The cache belongs to the installed bridge: a new one (a test) is asked afresh.
    if (_bridgeGeneration != engine::AndroidBridge::Generation()) {
        _sdkVersion = -1;
        _bridgeGeneration = engine::AndroidBridge::Generation();
    }
    if (_sdkVersion != -1) return _sdkVersion;
    const std::string description = engine::AndroidBridge::Current().OperatingSystem();
    std::int32_t version = 0;
    if (!TryParseSdkVersion(description, version)) {
        engine::Log::Warning("AndroidHelper: no API level in the system description \"" + description + "\"");
        version = 0;
    }
    _sdkVersion = version;
    return _sdkVersion;
}

bool AndroidHelper::IsAndroid() { return engine::AndroidBridge::Current().IsAndroid(); }

}  // namespace Velmar
