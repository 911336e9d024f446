#pragma once
// How large a jellyfish is drawn for its size in the game. The game's size runs from 0.32 (a
// newborn) to 1 (grown) and stays what the population and the colliders use; the drawn size
// narrows that span, so that a newborn still reads as a jellyfish at a glance while ten grown
// ones leave each other room. On the jellyfish root: every frame, after the population has sized
// its jellyfish, each one's "Body" (the drawn model) is scaled by DrawnScale(size) / size.
//
// The root's own scale keeps a grown bell the same share of the window's shorter side at every
// tall window shape (about 110 px wide on a 540x960 phone screen, a newborn about 80 px tall) and nine tenths of that
// share on wide ones, whatever distance and field of view the framing chose; its children's positions stay world
// positions.
#include "engine/core/Component.h"

namespace Aquarium::Content {

class DrawnSize : public engine::Component {
public:
    /// A newborn is drawn this share of a grown jellyfish's size (its game size is 0.32 of it).
    static constexpr float NewbornShare = 0.55f;
    static constexpr float NewbornSize = 0.32f;

    /// The drawn size for a game size: NewbornShare at 0.32, 1 at 1, linear between; smaller
    /// sizes keep the newborn's proportion.
    [[nodiscard]] static float DrawnScale(float gameSize);

    /// The jellyfish root's scale for a window of this width / height.
    [[nodiscard]] static float ViewScaleFor(float aspect);

protected:
    void LateUpdate() override;

private:
    float _aspect = 0.0f;
};

}  // namespace Aquarium::Content
