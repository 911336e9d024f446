#pragma once
// A bridge that behaves like a phone without being one: every call is written to a journal as one
// line, and objects come back as fresh non-empty handles, so tests (and desktop tools) can see
// exactly what the game would ask of Android.
//
// Journal lines: "FindClass <name> -> #<id>", "GetStatic #<class>.<field> -> #<id>",
// "Call #<target>.<method>(<args>) -> #<id>", "Call #<target>.<method>(<args>)" for void calls,
// "CallStatic #<class>.<method>(<args>) -> #<id>". Arguments are written comma-separated: ints
// and longs as numbers, texts in double quotes, long arrays as [a, b, ...], objects as #<id>.
#include <string>
#include <vector>

#include "engine/device/AndroidBridge.h"

namespace engine {

class RecordingAndroidBridge final : public AndroidBridge {
public:
    /// A phone reporting `operatingSystem` (which names the API level on Android).
    explicit RecordingAndroidBridge(std::string operatingSystem = "Android OS 13 / API-33 (TEST.000000.001)",
                                    bool isAndroid = true)
        : _operatingSystem(std::move(operatingSystem)), _isAndroid(isAndroid) {}

    [[nodiscard]] bool IsAndroid() const override { return _isAndroid; }
    [[nodiscard]] std::string OperatingSystem() const override;
    JavaObject FindClass(std::string_view className) override;
    JavaObject GetStaticObjectField(JavaObject javaClass, std::string_view fieldName) override;
    JavaObject CallObjectMethod(JavaObject target, std::string_view method, std::vector<JavaValue> args) override;
    void CallVoidMethod(JavaObject target, std::string_view method, std::vector<JavaValue> args) override;
    JavaObject CallStaticObjectMethod(JavaObject javaClass, std::string_view method,
                                      std::vector<JavaValue> args) override;

    /// Every call so far, one line each, in call order.
    [[nodiscard]] const std::vector<std::string>& Calls() const { return _calls; }
    /// How many times the platform's description was read.
    [[nodiscard]] int OperatingSystemReads() const { return _osReads; }
    /// Forgets the journal (handles keep counting up).
    void ClearCalls() { _calls.clear(); }

    /// The journal form of one argument list, as used in the lines above.
    static std::string FormatArgs(const std::vector<JavaValue>& args);

private:
    JavaObject Fresh() { return JavaObject{_nextId++}; }

    std::string _operatingSystem;
    bool _isAndroid;
    std::vector<std::string> _calls;
    std::uint64_t _nextId = 1;
    mutable int _osReads = 0;
};

}  // namespace engine
