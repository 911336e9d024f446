#pragma once
// The UI's typefaces, found through fontconfig and opened by SDL_ttf at each pixel size on demand:
// - Text: one font file with Japanese and Latin glyphs (M PLUS 2 Medium preferred, then IPAGothic
//   or Noto Sans CJK). Without one the UI cannot show its texts.
// - Icons: the Material Icons font; a label with this face shows icon codepoints (Icon::*).
// A missing face is a FontError, whose message the program prints before it exits with status 1.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct _TTF_Font;

namespace engine {

/// No usable font: the message says what is missing and how to install it.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FontFace { Text, Icons };

class Font {
public:
    /// Opens a font file; throws FontError if it cannot be opened or lacks the face's probe glyphs
    /// (Japanese for Text, a few icons for Icons).
    explicit Font(std::string path, FontFace face = FontFace::Text);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The shared UI font, found on first use. Throws FontError when none is installed.
    static Font& Default();
    /// The shared font of a face, found on first use. Throws FontError when none is installed.
    static Font& Of(FontFace face);
    /// The path of the preferred installed font with Japanese glyphs; throws FontError if none.
    static std::string FindJapaneseFont();
    /// The path of the installed Material Icons font; throws FontError if none.
    static std::string FindIconFont();

    [[nodiscard]] const std::string& Path() const { return _path; }
    /// The codepoints of UTF-8 text that this font cannot draw (each once, in order of first use);
    /// line breaks and spaces do not count. Empty when every glyph is there.
    [[nodiscard]] std::u32string MissingGlyphs(std::string_view text);
    /// The font at a pixel size (cached; at least 1). Never nullptr: throws FontError instead.
    _TTF_Font* AtSize(int pixelSize);

private:
    std::string _path;
    std::map<int, _TTF_Font*> _sizes;
};

}  // namespace engine
