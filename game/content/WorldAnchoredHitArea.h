#pragma once
// Lets the UI event system click a 3D object. The event system hit-tests UI graphics only, so a
// 3D object that wants pointer clicks (the treasure box) carries a transparent UI image on a
// canvas of its own, and this component keeps that image over the object's projection by the
// main camera, sized to cover `worldSize` units around it. The click handler on the 3D object
// hears the click because handlers are looked up from the hit object through its ancestors.
//
// The rect is placed when the component is enabled and again at the start of every frame, just
// before the event system hit-tests, so a box made or moved during the last frame (or a camera
// that turned) is already covered by the next touch.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Aquarium::Content {

class WorldAnchoredHitArea : public engine::Component {
public:
    /// The 3D object to cover; its world position is the centre of the hit area.
    engine::Ref<engine::GameObject> anchor;
    /// Diameter of the covered region in world units.
    float worldSize = 2.0f;

protected:
    /// Hooks the placement into the frame's input phase, ahead of the event system.
    void Awake() override;
    void OnEnable() override { Place(); }

public:
    /// Puts the rect over the anchor now; an empty rect when there is no camera or the anchor is
    /// behind it.
    void Place();
};

}  // namespace Aquarium::Content
