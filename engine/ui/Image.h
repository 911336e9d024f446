#pragma once
// A coloured rectangle, optionally showing a texture stretched over it (tinted by the colour).
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTexture.h"

namespace engine {

class Image : public Graphic {
public:
    [[nodiscard]] const std::shared_ptr<UiTexture>& Texture() const { return _texture; }
    /// Shows the texture over the rect; nullptr draws the plain colour.
    void SetTexture(std::shared_ptr<UiTexture> texture) { _texture = std::move(texture); }

    void Draw(UiRenderer& renderer, const Rect& rect, float groupAlpha) override;

private:
    std::shared_ptr<UiTexture> _texture;
};

}  // namespace engine
