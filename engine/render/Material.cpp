/*
 * Derives the render queue by precedence, so an explicit 0 still wins and opaque particles get
 * 3000.
 */
#include "engine/render/Material.h"

namespace engine {

int Material::RenderQueue() const {
    if (_renderQueue >= 0) return _renderQueue;
    if (_shader == ShaderKind::Sky) return QueueBackground;
    if (_blend != BlendMode::Opaque || _shader == ShaderKind::Particle) return QueueTransparent;
    return QueueGeometry;
}

}  // namespace engine
