#pragma once
// A blend mode as GL state, for the device and the warm-up contexts alike: a warm-up draw must set
// exactly what the device's draw will, or the driver compiles a different variant.
#include "engine/render/DrawList.h"
#include "engine/render/gl/Gl.h"

namespace engine {

inline void SetGlBlend(BlendFunc blend) {
    switch (blend) {
        case BlendFunc::Off:
            glDisable(GL_BLEND);
            break;
        case BlendFunc::Alpha:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendFunc::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case BlendFunc::Over:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

}  // namespace engine
