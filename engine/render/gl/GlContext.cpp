#include "engine/render/gl/GlContext.h"

namespace engine {

void GlContext::NotifyCreated(bool isEs) {
    ++_generation;
    _available = true;
    _isEs = isEs;
}

void GlContext::NotifyDestroyed() { _available = false; }

}  // namespace engine
