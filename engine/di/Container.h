#pragma once
// Dependency-injection container. Each scene builds one from its installers; components take what
// they need in Component::Inject, which runs before Awake. Bindings are by type, or by type and a
// string id (widgets are bound under their localisation key). A missing binding is looked up in the
// parent container (the runtime's project container) before it is an error.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>

namespace engine {

/// A Resolve that found no binding; the message names the type and the id.
class ResolveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string DemangledTypeName(const std::type_info& type);

class Container {
public:
    explicit Container(Container* parent = nullptr) : _parent(parent) {}
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    /// Binds an existing object that the container does not own (a scene component).
    /// Warning: the object must outlive the container's use of it (scene objects do).
    template <class T>
    void BindInstance(T* instance, std::string id = {}) {
        Entry e;
        e.instance = const_cast<void*>(static_cast<const void*>(instance));
        _entries[Key{typeid(T), std::move(id)}] = std::move(e);
    }
    /// Binds an object that the container keeps alive.
    template <class T>
    void BindInstance(std::shared_ptr<T> instance, std::string id = {}) {
        Entry e;
        e.instance = const_cast<void*>(static_cast<const void*>(instance.get()));
        e.owner = std::const_pointer_cast<void>(std::static_pointer_cast<const void>(instance));
        _entries[Key{typeid(T), std::move(id)}] = std::move(e);
    }
    /// Binds one shared instance of Impl, made by the container on first use. Impl is built with
    /// a constructor taking Container& if it has one, otherwise default-constructed.
    template <class T, class Impl = T>
    void BindSingle(std::string id = {}) {
        Entry e;
        e.factory = [](Container& c) -> std::pair<void*, std::shared_ptr<void>> {
            std::shared_ptr<Impl> made;
            if constexpr (std::is_constructible_v<Impl, Container&>)
                made = std::make_shared<Impl>(c);
            else
                made = std::make_shared<Impl>();
            T* asT = made.get();
            return {static_cast<void*>(asT), std::shared_ptr<void>(made)};
        };
        _entries[Key{typeid(T), std::move(id)}] = std::move(e);
    }

    /// The bound object, or nullptr when neither this container nor a parent binds it.
    template <class T>
    T* TryResolve(std::string_view id = {}) {
        void* p = Lookup(typeid(T), id);
        return static_cast<T*>(p);  // const T bindings come back as const T*
    }
    /// The bound object; throws ResolveError naming the type and id when there is none.
    template <class T>
    T& Resolve(std::string_view id = {}) {
        if (T* p = TryResolve<T>(id)) return *p;
        throw ResolveError("no binding for " + DemangledTypeName(typeid(T)) +
                           (id.empty() ? std::string() : " with id \"" + std::string(id) + "\""));
    }
    template <class T>
    [[nodiscard]] bool HasBinding(std::string_view id = {}) {
        return TryResolve<T>(id) != nullptr;
    }

    [[nodiscard]] Container* Parent() const { return _parent; }

private:
    struct Key {
        std::type_index type;
        std::string id;
        bool operator<(const Key& o) const { return type != o.type ? type < o.type : id < o.id; }
    };
    struct Entry {
        void* instance = nullptr;
        std::shared_ptr<void> owner;
        std::function<std::pair<void*, std::shared_ptr<void>>(Container&)> factory;
    };

    void* Lookup(const std::type_info& type, std::string_view id);

    Container* _parent;
    std::map<Key, Entry> _entries;
};

}  // namespace engine
