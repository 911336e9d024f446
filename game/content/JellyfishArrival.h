#pragma once
// A jellyfish that joins the tank while it is watched (bought in the store, or the tank swapped to
// another species) grows in from small over Seconds instead of popping up at full size. Who is
// shown stays the population's call; this only eases the first moments of a newly shown one,
// from the scale the population gave it. The tank as it first appears is left as it is.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace Aquarium::Content {

class JellyfishArrival : public engine::Component {
public:
    static constexpr float Seconds = 0.6f;
    /// The share of its own scale a newcomer starts from.
    static constexpr float StartShare = 0.15f;

    /// The object whose children are the tank's jellyfish.
    engine::Ref<engine::GameObject> root;

protected:
    void LateUpdate() override;

private:
    struct Growing {
        engine::Ref<engine::GameObject> jellyfish;
        glm::vec3 full{1.0f};
        float elapsed = 0.0f;
    };
    bool _primed = false;
    std::vector<engine::Ref<engine::GameObject>> _shown;
    std::vector<Growing> _growing;
};

}  // namespace Aquarium::Content
