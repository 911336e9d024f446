/*
 * Adapts the page's share functions to the engine's share sheet: each call goes straight through
 * to WebDevice, and its answer is turned into the engine's own result. Without Emscripten nothing
 * below the include is compiled.
 */
#include "engine/device/web/WebShareSheet.h"

#if defined(__EMSCRIPTEN__)

#include "engine/core/Log.h"
#include "engine/device/web/WebDevice.h"

namespace engine::web {

ShareOutcome WebShareSheet::Share(const ShareRequest& request) {
    const ShareResult result = SharePicture(request.text, request.url, request.imagePath, ClipboardText(request));
    ShareOutcome outcome;
    // The browser's sheet answers after this returns, so being handed to it is only logged and
    // sets nothing in the outcome.
    outcome.textCopied = result.textCopied;
    // The download is the copy the player keeps, as the pictures folder is on the desktop.
    if (result.downloaded) outcome.savedPicture = request.imagePath;
    Log::Info(std::string("Share: ") +
              (result.sheet ? "handed to the browser's share sheet"
                            : std::string("picture ") + (result.downloaded ? "downloaded" : "not downloaded") +
                                  ", text " + (result.textCopied ? "copied" : "not copied")));
    return outcome;
}

bool WebShareSheet::OpenPicture(const std::filesystem::path& picture) {
    if (ShowPicture(picture.string())) return true;
    Log::Warning("Share: the picture " + picture.string() + " cannot be shown");
    return false;
}

}  // namespace engine::web

#endif
