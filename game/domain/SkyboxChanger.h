#pragma once
// Makes its sky material the scene's sky when it starts.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Material;
}

namespace Aquarium::Domain {

class SkyboxChanger : public engine::Component {
public:
    /// The sky material (set in the scene).
    std::shared_ptr<engine::Material> _skybox;

protected:
    void Start() override;
};

}  // namespace Aquarium::Domain
