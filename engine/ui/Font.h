#pragma once
// The UI's typeface: one font file with Japanese and Latin glyphs, found through fontconfig
// (IPAGothic or Noto Sans CJK preferred), opened by SDL_ttf at each pixel size on demand.
// Without a font that has Japanese glyphs the UI cannot show its texts: FontError, whose message
// the program prints before it exits with status 1.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

struct _TTF_Font;

namespace engine {

/// No usable font: the message says what is missing and how to install it.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Font {
public:
    /// Opens a font file; throws FontError if it cannot be opened or lacks Japanese glyphs.
    explicit Font(std::string path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The shared UI font, found on first use. Throws FontError when none is installed.
    static Font& Default();
    /// The path of the preferred installed font with Japanese glyphs; throws FontError if none.
    static std::string FindJapaneseFont();

    [[nodiscard]] const std::string& Path() const { return _path; }
    /// The font at a pixel size (cached; at least 1). Never nullptr: throws FontError instead.
    _TTF_Font* AtSize(int pixelSize);

private:
    std::string _path;
    std::map<int, _TTF_Font*> _sizes;
};

}  // namespace engine
