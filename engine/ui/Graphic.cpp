/*
 * Looks the layout up on each call, so this const getter can add a component.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::GetRectTransform() const { return RectTransform::Of(GetGameObject()); }

}  // namespace engine
