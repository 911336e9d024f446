/*
 * Writes the lookups and method calls it receives as lines of text in _calls. Calls that yield an
 * object take a handle from Fresh() first, since the line ends with its number; later lines that
 * use the handle can then be matched to the call that produced it. Reads of the operating system
 * are counted instead of logged.
 */
#include "engine/device/RecordingAndroidBridge.h"

#include <type_traits>

namespace engine {
namespace {

// The empty handle prints as "#0".
std::string Handle(JavaObject object) { return "#" + std::to_string(object.id); }

std::string Format(const JavaValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The branch is picked at compile time by the type held. Quotes set the string "5"
            // apart from the number 5, while the last branch takes both integer types, so an int 5
            // and a long 5 look alike.
            if constexpr (std::is_same_v<T, std::string>) {
                return "\"" + v + "\"";
            } else if constexpr (std::is_same_v<T, std::vector<std::int64_t>>) {
                std::string out = "[";
                // The separator goes before each element but the first, so an empty array gives
                // "[]".
                for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + std::to_string(v[i]);
                return out + "]";
            } else if constexpr (std::is_same_v<T, JavaObject>) {
                return Handle(v);
            } else {
                return std::to_string(v);
            }
        },
        value);
}

}  // namespace

std::string RecordingAndroidBridge::FormatArgs(const std::vector<JavaValue>& args) {
    std::string out;
    // The int 1, the string a and the array {0, 250} come out as 1, "a", [0, 250].
    for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + Format(args[i]);
    return out;
}

std::string RecordingAndroidBridge::OperatingSystem() const {
    // Counting in a const method needs a mutable counter; the read leaves no line in _calls, so
    // expected call lists are unaffected by it.
    ++_osReads;
    return _operatingSystem;
}

JavaObject RecordingAndroidBridge::FindClass(std::string_view className) {
    JavaObject made = Fresh();
    _calls.push_back("FindClass " + std::string(className) + " -> " + Handle(made));
    return made;
}

JavaObject RecordingAndroidBridge::GetStaticObjectField(JavaObject javaClass, std::string_view fieldName) {
    JavaObject made = Fresh();
    _calls.push_back("GetStatic " + Handle(javaClass) + "." + std::string(fieldName) + " -> " + Handle(made));
    return made;
}

JavaObject RecordingAndroidBridge::CallObjectMethod(JavaObject target, std::string_view method,
                                                    std::vector<JavaValue> args) {
    JavaObject made = Fresh();
    // With target 2, method show, argument 5 and new handle 3, the line reads: Call #2.show(5) ->
    // #3.
    _calls.push_back("Call " + Handle(target) + "." + std::string(method) + "(" + FormatArgs(args) + ") -> " +
                     Handle(made));
    return made;
}

void RecordingAndroidBridge::CallVoidMethod(JavaObject target, std::string_view method, std::vector<JavaValue> args) {
    // No handle is made, so the line has no arrow, which tells it apart from a call that yields an
    // object.
    _calls.push_back("Call " + Handle(target) + "." + std::string(method) + "(" + FormatArgs(args) + ")");
}

JavaObject RecordingAndroidBridge::CallStaticObjectMethod(JavaObject javaClass, std::string_view method,
                                                          std::vector<JavaValue> args) {
    JavaObject made = Fresh();
    // The CallStatic prefix marks the handle before the dot as a class rather than an instance.
    _calls.push_back("CallStatic " + Handle(javaClass) + "." + std::string(method) + "(" + FormatArgs(args) + ") -> " +
                     Handle(made));
    return made;
}

}  // namespace engine
