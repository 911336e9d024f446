#pragma once
// Esc closes what is on top: the newest dialog (as its No, or its OK), else a reward dialog (the
// treasure box's, the video bonus's, the day's welcome: as their choice without a video), else the
// store, else the settings (as their back and close buttons, so their rules run), else the open
// menu panel.
#include "engine/core/Component.h"

namespace Aquarium::Content {

class EscapeCloser : public engine::Component {
protected:
    void Update() override;

public:
    /// Closes the top-most dialog or screen; false when nothing was open.
    static bool CloseTopMost();
};

}  // namespace Aquarium::Content
