#pragma once
// Re-lays out a part of the screen when the window turns from tall to wide or back: `apply` gets
// whether the window is wider than tall, once at the first frame and again at every change.
#include <functional>

#include "engine/core/Component.h"

namespace Aquarium::Content {

class WindowShapeLayout : public engine::Component {
public:
    std::function<void(bool wide)> apply;

    WindowShapeLayout() { SetExecutionOrder(-200); }

protected:
    void Update() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

public:
    /// Applies the layout of the current window shape if it is not the one applied last.
    void Refresh();

private:
    int _applied = -1;  // -1 none yet, 0 tall, 1 wide
};

}  // namespace Aquarium::Content
