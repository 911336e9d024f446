/*
 * Connects the engine to the browser for links, sharing, showing pictures and vibration. The C++
 * functions at the end pass raw pointers to the JavaScript functions at the top, which copy
 * strings and numbers out of the program's memory during the call and answer with plain integers.
 * Pictures are read from Emscripten's virtual file system and reach the browser as blobs.
 * BrowserLink() is plain C++, built on every platform, and turns a link into an address that
 * OpenInNewTab() can use.
 */
#include "engine/device/web/WebDevice.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// Bits of what the share did, as ShareResult's fields in order.
EM_JS(int, ondelle_share_picture, (const char* text, const char* url, const char* path, const char* clip), {
    text = UTF8ToString(text);
    url = UTF8ToString(url);
    path = UTF8ToString(path);
    clip = UTF8ToString(clip);
    var bytes = null;
    try {
        // readFile() throws for a file it cannot read; bytes then stays null and the text and link
        // are shared without a picture.
        bytes = FS.readFile(path);
    } catch (e) {
    }
    var name = path.split('/').pop() || 'Ondelle.png';
    var file = bytes && typeof File == 'function' ? new File([bytes], name,
                                                             {
                                                                 type:
                                                                     'image/png'
                                                             })
                                                  : null;
    function instead() {
        // The fallback without a share sheet: bit 2 for the clipboard, bit 4 for the download, so
        // 6 means both. The clipboard write finishes later, so its bit says that the copy was
        // requested.
        var done = 0;
        if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(clip).catch(function(e) { console.warn('ondelle: nothing copied: ' + e); });
            done |= 2;
        }
        if (bytes) {
            var link = document.createElement('a');
            link.href = URL.createObjectURL(new Blob([bytes], {
                type:
                    'image/png'
            }));
            link.download = name;
            document.body.appendChild(link);
            link.click();
            link.remove();
            // The object URL keeps the blob in memory until it is revoked; the minute's delay
            // gives the download time to start from it.
            setTimeout(
                function() { URL.revokeObjectURL(link.href); }, 60000);
            done |= 4;
        }
        return done;
    }
    var data = {text : text, url : url};
    if (file) data.files = [file];
    if (file && navigator.share && navigator.canShare && navigator.canShare({files : [file]})) {
        // Reached only with a picture the browser agrees to share; text and link alone take the
        // fallback. The promise settles after 1 has been returned, so 1 means that the sheet was
        // requested, and a later fallback does not alter the result.
        navigator.share(data).catch(function(e) {
            // The player closing the sheet is an answer; a refusal (no recent tap) is not.
            if (e.name != 'AbortError') instead();
        });
        return 1;
    }
    return instead();
});

// With "noopener" the new tab gets no reference to this page and window.open() returns null, so
// there is no outcome to report.
EM_JS(void, ondelle_open_tab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

EM_JS(int, ondelle_show_picture, (const char* path), {
    var bytes;
    try {
        bytes = FS.readFile(UTF8ToString(path));
    } catch (e) {
        // Zero means that the picture could not be read; whether the browser really showed the tab
        // is not reported.
        return 0;
    }
    var address = URL.createObjectURL(new Blob([bytes], {
        type:
            'image/png'
    }));
    window.open(address, '_blank', 'noopener');
    setTimeout(
        function() { URL.revokeObjectURL(address); }, 60000);
    return 1;
});

// The pattern alternates wait and vibration, so {500, 200} becomes [0, 500, 200]: no buzz, a 500
// ms pause, a 200 ms buzz. HEAP32 is indexed in 32-bit units, hence the byte address shifted right
// by two.
EM_JS(int, ondelle_vibrate, (const int* pattern, int count), {
    if (!navigator.vibrate) return 0;
    // The browser's form begins with a vibration: a zero-length one, then the phone form's wait.
    var steps = [0];
    for (var i = 0; i < count; i++) steps.push(HEAP32[(pattern >> 2) + i]);
    return navigator.vibrate(steps) ? 1 : 0;
});
#endif

namespace engine::web {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> PercentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be present: in "a%4" the escape starts at 1, and 1 + 2 reaches the size
        // 3, so the text is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

}  // namespace

std::string BrowserLink(const std::string& url, const std::string& pagesDirectory) {
    if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) return url;
    constexpr std::string_view File = "file://";
    if (url.rfind(File, 0) != 0) return {};
    const std::optional<std::string> path = PercentDecoded(url.substr(File.size()));
    if (!path) return {};
    // The closing slash makes the prefix test stop at a folder boundary: "/assets/pages2/a.html"
    // does not match "/assets/pages/".
    const std::string folder = std::filesystem::absolute(pagesDirectory).lexically_normal().string() + "/";
    const std::string file = std::filesystem::path(*path).lexically_normal().string();
    if (file.rfind(folder, 0) != 0) return {};
    return "pages/" + file.substr(folder.size());
}

#if defined(__EMSCRIPTEN__)

void OpenInNewTab(const std::string& url) { ondelle_open_tab(url.c_str()); }

ShareResult SharePicture(const std::string& text, const std::string& url, const std::string& imagePath,
                         const std::string& clipboardText) {
    const int done = ondelle_share_picture(text.c_str(), url.c_str(), imagePath.c_str(), clipboardText.c_str());
    return ShareResult{(done & 1) != 0, (done & 2) != 0, (done & 4) != 0};
}

bool ShowPicture(const std::string& imagePath) { return ondelle_show_picture(imagePath.c_str()) != 0; }

bool Vibrate(const std::vector<std::int64_t>& pattern) {
    std::vector<int> steps;
    // Clamping comes before the narrowing, so each value fits the 32-bit int that the script
    // reads: -5 becomes 0 and 25000 becomes 10000.
    for (const std::int64_t ms : pattern) steps.push_back(static_cast<int>(std::clamp<std::int64_t>(ms, 0, 10000)));
    return ondelle_vibrate(steps.data(), static_cast<int>(steps.size())) != 0;
}

#endif

}  // namespace engine::web
