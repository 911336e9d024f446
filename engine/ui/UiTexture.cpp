#include "engine/ui/UiTexture.h"

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

UiTexture::UiTexture(int width, int height, std::vector<std::uint8_t> rgba)
    : _width(width), _height(height), _rgba(std::move(rgba)) {
    bool ok = width > 0 && height > 0 && _rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    ENGINE_ASSERT(ok, "UiTexture: pixel data does not match width x height x 4");
    if (!ok) {
        _width = _height = 1;
        _rgba.assign(4, 0);
    }
}

UiTexture::~UiTexture() {
    if (_name && _context == UiRenderer::CurrentContext()) glDeleteTextures(1, &_name);
}

unsigned UiTexture::GlName() {
    const void* context = UiRenderer::CurrentContext();
    if (_name && _context == context) return _name;
    _context = context;
    glGenTextures(1, &_name);
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _rgba.data());
    return _name;
}

}  // namespace engine
