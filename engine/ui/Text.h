#pragma once
// A UTF-8 label (Japanese and English), drawn with the UI font, or a row of icons drawn with the
// icon font.
//
// Font size is in reference units and becomes pixels with the canvas scale, so text stays crisp
// at any window size. With wrapping on, lines break at the rect's width: between words in Latin
// text, at phrase boundaries in Japanese with its line-start and line-end rules (see TextLayout).
// "\n" always breaks. The glyphs are rendered once, white, into a texture that the colour tints:
// the texture is made again only when the text, the pixel size, the wrap width, the horizontal
// alignment or the face change; a colour change costs nothing.
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTexture.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string text) : _text(std::move(text)) {}

    [[nodiscard]] const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    /// Size in reference units (pixels at the 540x960 layout).
    [[nodiscard]] float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    [[nodiscard]] bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    [[nodiscard]] TextAlign Alignment() const { return _align; }
    void SetAlignment(TextAlign align) { _align = align; }
    [[nodiscard]] TextVerticalAlign VerticalAlignment() const { return _valign; }
    void SetVerticalAlignment(TextVerticalAlign align) { _valign = align; }
    /// The typeface: Text for words, Icons for icon codepoints (see Icon).
    [[nodiscard]] FontFace Face() const { return _face; }
    void SetFont(FontFace face) { _face = face; }

    /// The rendered glyphs of the last draw (white, tinted when drawn); nullptr before the first
    /// draw or for empty text.
    [[nodiscard]] const std::shared_ptr<UiTexture>& RenderedTexture() const { return _texture; }

    /// Renders text lines at a pixel size into a white RGBA texture; wrapWidth 0 means no wrapping.
    /// Throws FontError when no usable font is installed.
    static std::shared_ptr<UiTexture> Render(const std::string& text, int pixelSize, int wrapWidth, TextAlign align,
                                             FontFace face = FontFace::Text);

    void Draw(UiRenderer& renderer, const Rect& rect, float groupAlpha) override;

private:
    struct CacheKey {
        std::string text;
        int pixelSize = 0;
        int wrapWidth = 0;
        TextAlign align = TextAlign::Left;
        FontFace face = FontFace::Text;
        bool operator==(const CacheKey&) const = default;
    };

    std::string _text;
    float _fontSize = 28.0f;
    bool _wrap = true;
    TextAlign _align = TextAlign::Left;
    TextVerticalAlign _valign = TextVerticalAlign::Top;
    FontFace _face = FontFace::Text;
    CacheKey _cacheKey;
    std::shared_ptr<UiTexture> _texture;
};

}  // namespace engine
