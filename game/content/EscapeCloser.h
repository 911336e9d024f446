#pragma once
// Esc closes what is on top: the newest dialog (as its No, or its OK), else the store, else the
// settings (as their back and close buttons, so their rules run), else the open menu panel.
#include "engine/core/Component.h"

namespace Aquarium::Content {

class EscapeCloser : public engine::Component {
public:
    void Update() override;
    /// Closes the top-most dialog or screen; false when nothing was open.
    static bool CloseTopMost();
};

}  // namespace Aquarium::Content
