/*
 * Turns a label into one white texture and draws it as a tinted quad. Draw builds a key from what
 * shapes the glyphs and calls Render only when that key differs from the last one or a needed
 * texture is missing. Render breaks the text into lines, has SDL_ttf draw each to its own surface,
 * then merges their alpha into a single pixel buffer. Colour and vertical alignment stay out of
 * the key, since they only affect the final quad.
 */
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiRenderer.h"

namespace engine {
namespace {

int Measure(TTF_Font* font, std::string_view s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    // The copy supplies the terminating zero that SDL_ttf needs and a string_view does not
    // guarantee.
    TTF_SizeUTF8(font, std::string(s).c_str(), &w, &h);
    return w;
}

// No-break spaces only steer the wrapping; drawn, they are spaces (which every font has).
std::string SpacesForDrawing(std::string line) {
    // U+00A0 takes two bytes in UTF-8, so two are replaced by one. The search resumes at the new
    // space and so finds a run of them too.
    for (size_t at = line.find("\u00A0"); at != std::string::npos; at = line.find("\u00A0", at))
        line.replace(at, 2, " ");
    return line;
}

// A glyph the font lacks draws as an empty box: say which, once per character and face.
void WarnMissingGlyphs(Font& font, FontFace face, const std::string& text) {
    static std::set<std::pair<FontFace, char32_t>> reported;
    for (char32_t c : font.MissingGlyphs(text)) {
        if (!reported.insert({face, c}).second) continue;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        // The text may come from outside (a server's advert): quoted escaped, like any such text.
        Log::Warning(std::string("Text: the font ") + font.Path() + " has no glyph for " + code + " in \"" +
                     Printable(text) + "\"");
    }
}

}  // namespace

std::shared_ptr<UiTexture> Text::Render(const std::string& text, int pixelSize, int wrapWidth, TextAlign align,
                                        FontFace face) {
    if (text.empty()) return nullptr;
    Font& typeface = Font::Of(face);
    WarnMissingGlyphs(typeface, face, text);
    TTF_Font* font = typeface.AtSize(pixelSize);

    std::vector<std::string> lines =
        TextLayout::BreakLines(text, wrapWidth, [font](std::string_view s) { return Measure(font, s); });

    const int skip = TTF_FontLineSkip(font), height = TTF_FontHeight(font);
    std::vector<SDL_Surface*> surfaces;
    // Starts at 1 so that text made only of line breaks still gives a valid texture size.
    int width = 1;
    for (auto& line : lines) {
        // A blank line keeps a null entry, because the index in surfaces sets the line's height in
        // the texture.
        SDL_Surface* s = nullptr;
        if (!line.empty()) {
            if (SDL_Surface* raw =
                    TTF_RenderUTF8_Blended(font, SpacesForDrawing(line).c_str(), SDL_Color{255, 255, 255, 255})) {
                // RGBA32 fixes the byte order, so alpha is byte 3 of each pixel on any platform.
                s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(raw);
            }
        }
        if (s) width = std::max(width, s->w);
        surfaces.push_back(s);
    }
    // The last line needs its full height, not the line step: 3 lines with skip 30 and height 34
    // give 2 * 30 + 34 = 94.
    int totalHeight = std::max(1, skip * (static_cast<int>(lines.size()) - 1) + height);

    // White everywhere; only the alpha carries the glyphs, so the colour can tint it when drawn.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(totalHeight) * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (size_t li = 0; li < surfaces.size(); ++li) {
        SDL_Surface* s = surfaces[li];
        if (!s) continue;
        // In a texture 100 wide, a line of 60 starts at 0, 20 or 40.
        int x0 = align == TextAlign::Left ? 0 : align == TextAlign::Center ? (width - s->w) / 2 : width - s->w;
        int y0 = static_cast<int>(li) * skip;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h && y0 + y < totalHeight; ++y) {
            // Rows are stepped by pitch, which may include padding beyond width * 4.
            auto* src =
                static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
            for (int x = 0; x < s->w; ++x) {
                std::uint8_t& a =
                    rgba[(static_cast<size_t>(y0 + y) * static_cast<size_t>(width) + static_cast<size_t>(x0 + x)) * 4 +
                         3];
                // Where lines overlap (height above skip), the maximum keeps the upper line's
                // descenders from being erased by transparent pixels below.
                a = std::max(a, src[static_cast<size_t>(x) * 4 + 3]);
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return UiTexture::FromRgba(width, totalHeight, std::move(rgba));
}

void Text::Draw(UiRenderer& renderer, const Rect& rect, float groupAlpha) {
    // A size of 28 at scale 1.25 becomes 35 pixels. Without wrapping the width stays 0, so
    // resizing the rect renders nothing anew.
    CacheKey key{_text, static_cast<int>(std::lround(_fontSize * GetRectTransform().CanvasScale())),
                 _wrap ? static_cast<int>(std::floor(rect.width)) : 0, _align, _face};
    if (!(key == _cacheKey) || (!_texture && !_text.empty())) {
        _texture = Render(key.text, key.pixelSize, key.wrapWidth, key.align, key.face);
        // Stored only after Render returns: if it throws, the old key stays.
        _cacheKey = std::move(key);
    }
    if (!_texture) return;

    auto w = static_cast<float>(_texture->Width()), h = static_cast<float>(_texture->Height());
    float x = _align == TextAlign::Left     ? rect.x
              : _align == TextAlign::Center ? rect.x + (rect.width - w) * 0.5f
                                            : rect.XMax() - w;
    // y points up, so Top subtracts the height: a rect at y 20, 100 high, places a 40 high texture
    // at 80, 50 or 20.
    float y = _valign == TextVerticalAlign::Top      ? rect.YMax() - h
              : _valign == TextVerticalAlign::Middle ? rect.y + (rect.height - h) * 0.5f
                                                     : rect.y;
    // Whole pixels keep the glyphs sharp.
    renderer.DrawQuad({std::round(x), std::round(y), w, h}, DrawColor(groupAlpha), _texture.get());
}

}  // namespace engine
