#pragma once

// The device's services as a browser page has them: a new tab for links, the Web Share API or a
// download for pictures, navigator.vibrate for haptics. Each does nothing where the browser lacks
// the API. The browser build only (engine/device/web).

#include <cstdint>
#include <string>
#include <vector>

namespace engine::web {

/// What SharePicture did.
struct ShareResult {
    bool sheet = false;       // handed to the browser's share sheet (it answers later)
    bool textCopied = false;  // the text went to the clipboard instead
    bool downloaded = false;  // the picture was offered as a download instead
};

/// The link as the page opens it: http(s) as it is; a file:// link into `pagesDirectory` (the
/// game's own pages) becomes "pages/NAME" beside the page, where the site serves them; anything
/// else is empty (not opened).
std::string BrowserLink(const std::string& url, const std::string& pagesDirectory);

/// Opens `url` in a new tab with no hold on this page (noopener).
void OpenInNewTab(const std::string& url);

/// Shares the picture file `imagePath` with `text` and `url` through the browser's share sheet
/// where it can share files; otherwise downloads the picture and copies `clipboardText`.
ShareResult SharePicture(const std::string& text, const std::string& url, const std::string& imagePath,
                         const std::string& clipboardText);

/// Shows the picture file in a new tab; false when the file cannot be read.
bool ShowPicture(const std::string& imagePath);

/// Vibrates in the phone form of a pattern: a wait, then vibrate and wait in turn (ms). False
/// where the browser cannot vibrate.
bool Vibrate(const std::vector<std::int64_t>& pattern);

}  // namespace engine::web
