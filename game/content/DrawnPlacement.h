#pragma once
// Where each jellyfish is drawn. The jellyfish wander within a few units of the tank's centre (the
// movement keeps its own numbers and its world positions); the picture shows a much larger body
// of water. So each jellyfish's drawn model ("Body") is moved from where the jellyfish is to the
// matching place in the open water that the resting camera shows (between the sand and the
// header, edge to edge, for the window's shape): the wander space, a little wider than deep, is
// stretched over it, softly, so that a jellyfish that strays far still stays in the picture.
//
// A jellyfish that turns on the spot before it sets off keeps swimming in the picture: its model
// swims a slow loop round its place at the jellyfish's own speed, pulse by pulse.
//
// On top of that, drawn neighbours that come too close across the view drift apart a little: each
// jellyfish eases towards a small push away from the others, slowly enough to read as the water
// parting them. Only the drawn model moves; the jellyfish itself, its collider and its heading
// stay where its mover put them. On the jellyfish root, after the animator has placed the body.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace Aquarium::Content {

class DrawnPlacement : public engine::Component {
public:
    /// Distance from the centre at which the wander targets end: it is drawn at StretchReach of
    /// the way to the open water's edge.
    static constexpr float WanderReach = 4.0f;
    static constexpr float StretchReach = 0.9f;

    /// The drawn place of a jellyfish at world `position` for a window of this width / height,
    /// before the neighbours' push.
    [[nodiscard]] static glm::vec3 SpreadPosition(const glm::vec3& position, float aspect);

protected:
    void LateUpdate() override;

private:
    struct Placed {
        engine::GameObject* jellyfish = nullptr;
        glm::vec3 drawn{0.0f};  // the spread place
        glm::vec2 push{0.0f};   // the eased push, across the view
        glm::vec3 glide{0.0f};  // the drawn loop of a jellyfish turning on the spot
        float loopPhase = 0.0f, loopShare = 0.0f;
        size_t order = 0;
        glm::vec3 last{0.0f};  // where the jellyfish was last frame
        glm::vec3 baseLocal{0.0f}, writtenLocal{0.0f};
        float reach = 1.0f;  // half the drawn width, in world units
        bool seen = false;
    };
    static void Glide(Placed& p, engine::GameObject& jellyfish, const glm::vec3& at);
    std::vector<Placed> _placed;
};

}  // namespace Aquarium::Content
