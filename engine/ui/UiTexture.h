#pragma once
// An RGBA image for UI drawing (straight alpha, rows from the top). The pixels stay in memory;
// the GPU texture is made on first draw in the current context, and made again if the context
// changed (a texture from one context means nothing in another).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class UiTexture {
public:
    /// Wraps width x height RGBA8 pixels, the first row at the top. A size mismatch is a programming error.
    UiTexture(int width, int height, std::vector<std::uint8_t> rgba);
    ~UiTexture();
    UiTexture(const UiTexture&) = delete;
    UiTexture& operator=(const UiTexture&) = delete;

    static std::shared_ptr<UiTexture> FromRgba(int width, int height, std::vector<std::uint8_t> rgba) {
        return std::make_shared<UiTexture>(width, height, std::move(rgba));
    }

    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    [[nodiscard]] const std::vector<std::uint8_t>& Pixels() const { return _rgba; }

    /// The GPU copy in the current context, uploaded on first use there; empty without a context.
    TextureHandle GpuTexture();

private:
    int _width;
    int _height;
    std::vector<std::uint8_t> _rgba;
    TextureHandle _gpu;
};

}  // namespace engine
