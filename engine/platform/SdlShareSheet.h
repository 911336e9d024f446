#pragma once
// The desktop's share sheet: the share text and the link go to the clipboard, and a copy of the
// picture goes to the user's pictures folder (see ShareSheet). Needs the platform's video set up.
#include "engine/device/ShareSheet.h"

namespace engine {

class SdlShareSheet : public ShareSheet {
public:
    ShareOutcome Share(const ShareRequest& request) override;
};

}  // namespace engine
