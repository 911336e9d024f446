#pragma once
// The share sheet: hands a text, a link and a picture file to whatever the platform shares with.
// The installed sheet is a LoggingShareSheet (it only logs what it would share: headless runs and
// tests) until the platform installs its own. On the desktop the platform's sheet copies the text
// and the link to the clipboard and keeps a copy of the picture in the user's pictures folder,
// "<pictures>/Ondelle/Ondelle-YYYYMMDD-HHMMSS.png", which the player may then open in the desktop's
// picture viewer.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/ScopedService.h"

namespace engine {

struct ShareRequest {
    std::string text;
    std::string url;
    std::string imagePath;
};

/// What the sheet did, so the game can tell the player.
struct ShareOutcome {
    bool textCopied = false;
    std::optional<std::filesystem::path> savedPicture;  // where the copy went, when one was made
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    /// Shares the request. Main loop only.
    virtual ShareOutcome Share(const ShareRequest& request) = 0;
    /// Opens a picture the sheet saved (ShareOutcome::savedPicture) in the desktop's default
    /// viewer: `xdg-open PATH`, started directly with an argument vector (no shell), not waited
    /// for. Only an existing file given by an absolute path is opened; false (and a log line)
    /// otherwise or when the viewer cannot start. Main loop only.
    virtual bool OpenPicture(const std::filesystem::path& picture);

    /// The live runtime's installed sheet (a LoggingShareSheet until another is installed, and with
    /// no runtime alive). Main loop only.
    static ShareSheet& Current();
    /// Installs `sheet` in the live runtime; nullptr installs a fresh LoggingShareSheet.
    static void SetCurrent(std::shared_ptr<ShareSheet> sheet);

    /// The text put on the clipboard: the share text and the link on its own line.
    static std::string ClipboardText(const ShareRequest& request);
    /// The user's pictures folder: $XDG_PICTURES_DIR, else what `xdg-user-dir PICTURES` names
    /// (unless that is just the home folder), else $HOME/Pictures. Empty without a home folder.
    static std::filesystem::path PicturesDirectory();
    /// "Ondelle-YYYYMMDD-HHMMSS.png" for the local time `now`.
    static std::string SavedPictureName(const DateTime& now);
    /// Copies the picture to "<pictures>/Ondelle/<SavedPictureName(now)>", creating the folder;
    /// an existing file of that name gets "-2", "-3"... Nothing (and a log line) when the picture
    /// is missing or the copy fails.
    static std::optional<std::filesystem::path> SavePictureCopy(const std::string& imagePath,
                                                                const std::filesystem::path& picturesDirectory,
                                                                const DateTime& now);
};

/// Logs what it would share or open and does nothing else.
class LoggingShareSheet : public ShareSheet {
public:
    ShareOutcome Share(const ShareRequest& request) override;
    bool OpenPicture(const std::filesystem::path& picture) override;
};

}  // namespace engine
