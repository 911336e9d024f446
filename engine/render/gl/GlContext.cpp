/*
 * Turns the platform's reports of a context made or lost into a flag and a generation number, then
 * has the device catch up. Both are written before the device is reached, because its Follow reads
 * them to notice the change.
 */
#include "engine/render/gl/GlContext.h"

#include <utility>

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

void GlContext::SetHelpers(std::vector<GlHelperContext> helpers) { GlDevice::Get().SetHelpers(std::move(helpers)); }

void GlContext::NotifyDestroyed() {
    _available = false;
    GlDevice::Get().Follow();  // its objects went with the context; it stays current, drawing nothing
}

namespace {
std::string Text(GLenum name) {
    // glGetString returns null without a current context, and a std::string cannot be built from
    // null.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}
}  // namespace

std::string GlContext::VersionText() { return Text(GL_VERSION); }

std::string GlContext::RendererText() { return Text(GL_RENDERER); }

void GlContext::Finish() {
    if (_available) glFinish();
}

}  // namespace engine
