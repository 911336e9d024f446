#pragma once
// Named messages to the components of a named object. Some callers know an object only by its
// name and a method only by its text (an advert SDK reports its events to "AppLovinAdsManager" as
// "onAppLovinEventReceived"). C++ has no reflection, so a component that takes such messages also
// derives from MessageReceiver and registers each method by name, usually in its constructor.
//
// Main loop only: a worker that has a message to send posts the SendMessage call to the main loop.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class MessageReceiver {
public:
    using Handler = std::function<void(const std::string& argument)>;

    virtual ~MessageReceiver() = default;

    /// Handles messages named `method` with `handler`; registering a name again replaces its handler.
    void RegisterMessage(std::string method, Handler handler);
    /// Stops handling `method`; unknown names are ignored.
    void UnregisterMessage(std::string_view method);
    [[nodiscard]] bool HandlesMessage(std::string_view method) const;
    /// Calls the handler of `method` with `argument`; false when none is registered.
    bool ReceiveMessage(std::string_view method, const std::string& argument);

protected:
    MessageReceiver() = default;

private:
    std::map<std::string, Handler, std::less<>> _handlers;
};

/// Calls `method` with `argument` on every live component of the first active object named
/// `objectName` that registered it, in the object's component order, and returns how many ran.
/// No such object, or no component that handles the method, is a logged warning, not an error.
std::size_t SendMessage(std::string_view objectName, std::string_view method, const std::string& argument = {});
/// The same on a known object.
std::size_t SendMessage(GameObject& target, std::string_view method, const std::string& argument = {});

}  // namespace engine
