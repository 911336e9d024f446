#pragma once
// The bridge of every platform that is not Android: nothing is called, every handle is empty.
#include "engine/device/AndroidBridge.h"

namespace engine {

class DesktopAndroidBridge final : public AndroidBridge {
public:
    /// Always false.
    [[nodiscard]] bool IsAndroid() const override { return false; }
    /// The kernel's name and release ("Linux 6.1.0"), or "Unknown" when the system will not say.
    [[nodiscard]] std::string OperatingSystem() const override;
    JavaObject FindClass(std::string_view) override { return {}; }
    JavaObject GetStaticObjectField(JavaObject, std::string_view) override { return {}; }
    JavaObject CallObjectMethod(JavaObject, std::string_view, std::vector<JavaValue>) override { return {}; }
    void CallVoidMethod(JavaObject, std::string_view, std::vector<JavaValue>) override {}
    JavaObject CallStaticObjectMethod(JavaObject, std::string_view, std::vector<JavaValue>) override { return {}; }
};

}  // namespace engine
