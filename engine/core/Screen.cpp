/*
 * Keeps the surface size in a service of the live runtime. The getters fall back to 540x960 when
 * no runtime is alive or the service is not found, so they can be called at any time.
 */
#include "engine/core/Screen.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct ScreenSize {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
};

}  // namespace

int Screen::Width() {
    ScreenSize* s = Runtime::HasCurrent() ? Runtime::Current().FindService<ScreenSize>() : nullptr;
    return s ? s->width : DefaultWidth;
}

int Screen::Height() {
    ScreenSize* s = Runtime::HasCurrent() ? Runtime::Current().FindService<ScreenSize>() : nullptr;
    return s ? s->height : DefaultHeight;
}

void Screen::SetSize(int width, int height) {
    if (ScreenSize* s = Runtime::CurrentService<ScreenSize>()) {
        s->width = width;
        s->height = height;
    }
}

}  // namespace engine
