#include "engine/render/gl/GlContext.h"

#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlDevice.h"

namespace engine {

void GlContext::NotifyCreated(bool isEs) {
    ++_generation;
    _available = true;
    _isEs = isEs;
    GlDevice& device = GlDevice::Get();
    device.Follow();
    RenderDevice::MakeCurrent(&device);
}

void GlContext::NotifyDestroyed() {
    _available = false;
    GlDevice::Get().Follow();  // its objects went with the context; it stays current, drawing nothing
}

void GlContext::Finish() {
    if (_available) glFinish();
}

}  // namespace engine
