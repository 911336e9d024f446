/*
 * Runs `apply` when the window's shape changes; with no callback the shape stays unrecorded, and
 * square counts as tall.
 */
#include "game/content/WindowShapeLayout.h"

#include "engine/core/Screen.h"

namespace Aquarium::Content {

void WindowShapeLayout::Refresh() {
    const int wide = engine::Screen::Width() > engine::Screen::Height() ? 1 : 0;
    if (wide == _applied || !apply) return;
    _applied = wide;
    apply(wide == 1);
}

}  // namespace Aquarium::Content
