// The browser build's device pieces (engine/device/web), callable from the test page through
// Module.ccall, so that a test sees what the browser was asked to do.
#include <emscripten.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/device/web/WebDevice.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void fixture_open_link(const char* url) {
    const std::string link = engine::web::BrowserLink(url, "/assets/pages");
    if (!link.empty()) engine::web::OpenInNewTab(link);
}

// Writes a small picture at `path` (unless it is empty) and shares it; the ShareResult as bits.
EMSCRIPTEN_KEEPALIVE int fixture_share(const char* text, const char* url, const char* path) {
    const std::string file = path;
    if (!file.empty()) {
        std::ofstream out(file, std::ios::binary);
        out << "\x89PNG\r\n\x1a\n pretend picture";
    }
    const auto result = engine::web::SharePicture(text, url, file, std::string(text) + "\n" + url);
    return (result.sheet ? 1 : 0) | (result.textCopied ? 2 : 0) | (result.downloaded ? 4 : 0);
}

EMSCRIPTEN_KEEPALIVE int fixture_vibrate(int wait, int on, int off, int again) {
    return engine::web::Vibrate({wait, on, off, again}) ? 1 : 0;
}
}
