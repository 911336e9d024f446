/*
 * Gives each object the control block it shares with its handles, and passes requests to destroy a
 * live object on to the current Runtime.
 */
#include "engine/core/Object.h"

#include "engine/core/Runtime.h"

namespace engine {

Object::Object() : _control(std::make_shared<ObjectControl>()) { _control->object = this; }

Object::Object(std::string name) : Object() { _name = std::move(name); }

Object::~Object() {
    // The block can outlive the object through its handles.
    _control->alive = false;
    _control->object = nullptr;
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (object && object->IsAlive()) Runtime::Current().ScheduleDestroy(object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
    if (object && object->IsAlive()) Runtime::Current().DestroyNow(object);
}

}  // namespace engine
