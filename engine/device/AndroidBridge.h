#pragma once
// A narrow bridge to Android platform objects, in the shape of the few calls the game makes:
// find a Java class by name, read a static field, call a method on an object or a class. Java
// objects come back as opaque handles. The installed bridge decides what a call does: the desktop
// form does nothing and yields empty handles, the recording form notes every call so tests can
// assert what would be called on a phone, and an Android build installs one that forwards to JNI.
//
// Main loop only. The installed bridge belongs to the running engine (see ScopedService.h). Code
// that caches handles keys them on Generation(), so installing a new bridge (a test) makes it
// fetch them afresh.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/ScopedService.h"

namespace engine {

/// An opaque handle to a Java object or class; the empty handle (id 0) stands for null.
struct JavaObject {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const JavaObject&, const JavaObject&) = default;
};

/// One argument of a bridged call: Java int, long, String, long[] or an object.
using JavaValue = std::variant<std::int32_t, std::int64_t, std::string, std::vector<std::int64_t>, JavaObject>;

class AndroidBridge {
public:
    /// The class of the engine's Android player activity, whose static "currentActivity" is the app.
    static constexpr std::string_view PlayerActivityClass = "org.ondelle.engine.PlayerActivity";

    virtual ~AndroidBridge() = default;

    /// True when the game runs on Android.
    [[nodiscard]] virtual bool IsAndroid() const = 0;
    /// The operating system's description as the platform reports it (on Android it names the API
    /// level, such as "Android OS 13 / API-33 (TQ3A.230901.001)").
    [[nodiscard]] virtual std::string OperatingSystem() const = 0;
    /// The Java class of that name; empty when there is none.
    virtual JavaObject FindClass(std::string_view className) = 0;
    /// A static object field of a class; empty when the class or field is empty.
    virtual JavaObject GetStaticObjectField(JavaObject javaClass, std::string_view fieldName) = 0;
    /// Calls an instance method that yields an object.
    virtual JavaObject CallObjectMethod(JavaObject target, std::string_view method, std::vector<JavaValue> args) = 0;
    /// Calls an instance method that yields nothing.
    virtual void CallVoidMethod(JavaObject target, std::string_view method, std::vector<JavaValue> args) = 0;
    /// Calls a static method of a class that yields an object.
    virtual JavaObject CallStaticObjectMethod(JavaObject javaClass, std::string_view method,
                                              std::vector<JavaValue> args) = 0;

    /// The live runtime's installed bridge (a DesktopAndroidBridge until another is installed, and
    /// with no runtime alive).
    static AndroidBridge& Current();
    /// Installs `bridge` in the live runtime; nullptr installs a fresh DesktopAndroidBridge. Bumps
    /// Generation().
    static void SetCurrent(std::shared_ptr<AndroidBridge> bridge);
    /// Changes with every installation, so that cached handles can tell they are stale (0 while
    /// the live runtime has none installed).
    static unsigned Generation();
};

/// Installs a bridge for the lifetime of this object and puts the previous one back afterwards.
class ScopedAndroidBridge : public ScopedService<std::shared_ptr<AndroidBridge>> {
public:
    /// Installs `bridge` (nullptr installs a fresh DesktopAndroidBridge).
    explicit ScopedAndroidBridge(std::shared_ptr<AndroidBridge> bridge);
};

}  // namespace engine
