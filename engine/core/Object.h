#pragma once
// Base of everything the engine owns and hands out by handle (game objects and components).
//
// Ownership: a Scene owns its GameObjects; a GameObject owns its Components. Other code keeps
// Ref<T> handles, which read as empty once the object is destroyed, so "if (box)" tells whether a
// box still exists. Raw pointers are for calls within one frame only.
#include <memory>
#include <string>

namespace engine {

class Object;

/// Shared between an object and its handles; outlives the object.
struct ObjectControl {
    Object* object = nullptr;
    bool alive = true;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// The object's name (for a component: its game object's name).
    [[nodiscard]] virtual const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    /// False from the moment the object is being destroyed.
    [[nodiscard]] bool IsAlive() const { return _control->alive; }
    /// The control block shared with Ref handles.
    [[nodiscard]] const std::shared_ptr<ObjectControl>& Control() const { return _control; }

    /// Destroys the object at the end of the current frame (or after delaySeconds of game time).
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    /// Destroys the object now. Handles read as empty at once.
    static void DestroyImmediate(Object* object);

protected:
    Object();
    explicit Object(std::string name);

private:
    std::string _name;
    std::shared_ptr<ObjectControl> _control;
};

/// A handle to an engine object that reads as empty once the object is destroyed.
/// Never dangles: the check happens on every access.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _control(object ? object->Control() : nullptr), _ptr(object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : _control(other.ControlBlock()), _ptr(other.Unchecked()) {}

    /// The object, or nullptr once it is destroyed (or if the handle was never set).
    [[nodiscard]] T* Get() const { return (_control && _control->alive) ? _ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    /// Internal: the raw pointer without the liveness check (for conversions only).
    [[nodiscard]] T* Unchecked() const { return _ptr; }
    [[nodiscard]] const std::shared_ptr<ObjectControl>& ControlBlock() const { return _control; }

private:
    std::shared_ptr<ObjectControl> _control;
    T* _ptr = nullptr;
};

}  // namespace engine
