/*
 * Checks an image's pixel buffer once at construction, then makes its GPU copy lazily and replaces
 * it when the handle is no longer live.
 */
#include "engine/ui/UiTexture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine {

UiTexture::UiTexture(int width, int height, std::vector<std::uint8_t> rgba)
    : _width(width), _height(height), _rgba(std::move(rgba)) {
    bool ok = width > 0 && height > 0 && _rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    ENGINE_ASSERT(ok, "UiTexture: pixel data does not match width x height x 4");
    // A 2 x 2 image needs 16 bytes; on a mismatch the image becomes one transparent black pixel,
    // so size and buffer still agree at upload.
    if (!ok) {
        _width = _height = 1;
        _rgba.assign(4, 0);
    }
}

UiTexture::~UiTexture() { RenderDevice::Current().Destroy(_gpu); }

TextureHandle UiTexture::GpuTexture() {
    if (RenderDevice::Current().IsLive(_gpu) || !RenderDevice::Current().HasContext()) return _gpu;
    const TextureLevel level{_width, _height, _rgba.data()};
    _gpu =
        RenderDevice::Current().UploadTexture({}, TextureDesc{TextureFilter::Bilinear, TextureWrap::Clamp}, &level, 1);
    return _gpu;
}

}  // namespace engine
