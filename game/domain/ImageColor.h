#pragma once
// Sets the UI image on its object to opaque white when it starts, so the image shows its texture's
// own colours whatever tint the scene content gave it.
#include "engine/core/Component.h"

namespace Aquarium::Domain {

class ImageColor : public engine::Component {
protected:
    void Start() override;
};

}  // namespace Aquarium::Domain
