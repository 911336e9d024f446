#pragma once
// Set one coordinate of an object's world position, keeping the other two.
#include "engine/core/Transform.h"

namespace Aquarium::Framework {

class TransformExtensions {
public:
    static void SetPositionX(engine::Transform& t, float x) {
        auto p = t.Position();
        p.x = x;
        t.SetPosition(p);
    }
    static void SetPositionY(engine::Transform& t, float y) {
        auto p = t.Position();
        p.y = y;
        t.SetPosition(p);
    }
    static void SetPositionZ(engine::Transform& t, float z) {
        auto p = t.Position();
        p.z = z;
        t.SetPosition(p);
    }
};

}  // namespace Aquarium::Framework
