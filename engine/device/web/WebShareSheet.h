#pragma once

// The share sheet of the browser build: the Web Share API with the picture where the browser can
// share files, otherwise the picture as a download and the text on the clipboard.

#include "engine/device/ShareSheet.h"

namespace engine::web {

class WebShareSheet : public ShareSheet {
public:
    ShareOutcome Share(const ShareRequest& request) override;
    /// Shows the picture in a new tab.
    bool OpenPicture(const std::filesystem::path& picture) override;
};

}  // namespace engine::web
