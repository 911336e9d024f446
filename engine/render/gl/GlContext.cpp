/*
 * Keeps counting generations across a destroy, so a context made later gets a different number
 * from the earlier one.
 */
#include "engine/render/gl/GlContext.h"

#include "engine/render/Gl.h"

namespace engine {

void GlContext::NotifyCreated(bool isEs) {
    ++_generation;
    _available = true;
    _isEs = isEs;
}

void GlContext::NotifyDestroyed() { _available = false; }

void GlContext::Finish() {
    if (_available) glFinish();
}

}  // namespace engine
