/*
 * Carries out the two halves of a share independently: when the clipboard copy fails, the reason
 * is logged and the picture is still attempted, and the outcome reports each result by itself.
 */
#include "engine/platform/SdlShareSheet.h"

#include <SDL.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {

ShareOutcome SdlShareSheet::Share(const ShareRequest& request) {
    ShareOutcome outcome;
    const std::string clip = ClipboardText(request);
    // SDL returns 0 on success; SDL_GetError is read right away, before another SDL call can
    // replace the message.
    if (SDL_SetClipboardText(clip.c_str()) == 0)
        outcome.textCopied = true;
    else
        Log::Warning(std::string("Share: cannot copy to the clipboard: ") + SDL_GetError());
    outcome.savedPicture = SavePictureCopy(request.imagePath, PicturesDirectory(), Clock::Current().Now());
    Log::Info("Share: text and link " + std::string(outcome.textCopied ? "copied" : "not copied") + ", picture " +
              (outcome.savedPicture ? "saved to " + outcome.savedPicture->string() : std::string("not saved")));
    return outcome;
}

}  // namespace engine
