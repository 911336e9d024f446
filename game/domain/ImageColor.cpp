/*
 * Start overwrites the tint once; an object without an Image is left alone.
 */
#include "game/domain/ImageColor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Aquarium::Domain {

void ImageColor::Start() {
    if (auto* image = GetComponent<engine::Image>()) image->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
}

}  // namespace Aquarium::Domain
