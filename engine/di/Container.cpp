#include "engine/di/Container.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && name) ? name : type.name();
    std::free(name);
    return out;
}

void* Container::Lookup(const std::type_info& type, std::string_view id) {
    auto it = _entries.find(Key{type, std::string(id)});
    if (it == _entries.end()) return _parent ? _parent->Lookup(type, id) : nullptr;
    Entry& e = it->second;
    if (!e.instance && e.factory) {
        // Build first, store after: the factory may resolve other bindings of this container.
        auto factory = std::move(e.factory);
        std::pair<void*, std::shared_ptr<void>> made;
        try {
            made = factory(*this);
        } catch (...) {
            // Keep the binding: a failed construction must not turn into "no binding" later.
            Entry& failed = _entries[Key{type, std::string(id)}];
            if (!failed.instance && !failed.factory) failed.factory = std::move(factory);
            throw;
        }
        auto& [ptr, owner] = made;
        Entry& again = _entries[Key{type, std::string(id)}];
        again.instance = ptr;
        again.owner = std::move(owner);
        return ptr;
    }
    return e.instance;
}

}  // namespace engine
