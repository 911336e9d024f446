/*
 * Delivers a message, named by text, to the components of a game object. The SendMessage that
 * takes a name finds the object and passes it to the other one, which offers the message to each
 * component that is also a MessageReceiver, and that one looks the method up in its own map.
 * Nothing is queued: the handlers run one after another inside the call.
 */
#include "engine/core/Messages.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void MessageReceiver::RegisterMessage(std::string method, Handler handler) {
    _handlers.insert_or_assign(std::move(method), std::move(handler));
}

void MessageReceiver::UnregisterMessage(std::string_view method) {
    if (auto it = _handlers.find(method); it != _handlers.end()) _handlers.erase(it);
}

bool MessageReceiver::HandlesMessage(std::string_view method) const {
    return _handlers.find(method) != _handlers.end();
}

bool MessageReceiver::ReceiveMessage(std::string_view method, const std::string& argument) {
    auto it = _handlers.find(method);
    // An empty handler counts as none, because calling an empty std::function throws.
    if (it == _handlers.end() || !it->second) return false;
    Handler handler = it->second;  // a copy: the handler may re-register or unregister itself
    handler(argument);
    return true;
}

std::size_t SendMessage(std::string_view objectName, std::string_view method, const std::string& argument) {
    GameObject* target = GameObject::Find(objectName);
    if (!target) {
        Log::Warning("SendMessage " + std::string(method) + ": no active object named \"" + std::string(objectName) +
                     "\"");
        return 0;
    }
    return SendMessage(*target, method, argument);
}

std::size_t SendMessage(GameObject& target, std::string_view method, const std::string& argument) {
    // Handles, not pointers: a handler may destroy the object or its other components.
    std::vector<Ref<Component>> components;
    // The list is fixed before the first handler runs, so a component added by a handler does not
    // get this message.
    for (auto& c : target.Components()) components.emplace_back(c.get());
    const std::string objectName = target.Name();
    std::size_t delivered = 0;
    for (auto& ref : components) {
        // Null if an earlier handler destroyed the component; dynamic_cast passes null through, so
        // it is skipped.
        Component* c = ref.Get();
        auto* receiver = dynamic_cast<MessageReceiver*>(c);
        if (receiver && receiver->ReceiveMessage(method, argument)) ++delivered;
    }
    if (delivered == 0)
        Log::Warning("SendMessage " + std::string(method) + " has no receiver on \"" + objectName + "\"");
    return delivered;
}

}  // namespace engine
