/*
 * Submits one quad in the inherited DrawColor; the renderer gets a non-owning texture pointer.
 */
#include "engine/ui/Image.h"

#include "engine/ui/UiRenderer.h"

namespace engine {

void Image::Draw(UiRenderer& renderer, const Rect& rect, float groupAlpha) {
    renderer.DrawQuad(rect, DrawColor(groupAlpha), _texture.get());
}

}  // namespace engine
