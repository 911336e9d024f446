/*
 * Lays out UTF-8 text into lines, renders them with SDL_ttf into one white texture and draws that
 * as a single tinted quad. Draw builds a cache key from the text and layout settings and calls
 * Render only when the key changed or a texture is lacking. Render splits the text at newlines,
 * lets WrapParagraph break each part by measured width, then copies the lines' alpha into a shared
 * buffer. Wrapping works on decoded code points but cuts the original bytes, so a decoded
 * multi-byte character is not split.
 */
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace engine {
namespace {

struct CodePoint {
    char32_t value;
    size_t offset;  // byte offset in the line
    size_t length;
};

// Splits bytes into code points without validating them. An unexpected lead byte counts as one
// character of its own and a sequence cut off by the end is shortened, so the loop moves on by at
// least one byte on bad input too.
std::vector<CodePoint> Decode(std::string_view s) {
    std::vector<CodePoint> out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        len = std::min(len, s.size() - i);
        // The mask keeps the lead byte's payload bits. For E3 81 82 the length is 3 and the mask
        // 0x0F, giving 3, then 3 * 64 + 1 = 193, then 193 * 64 + 2 = 0x3042.
        char32_t v = len == 1 ? b : (b & (0xFF >> (len + 1)));
        for (size_t k = 1; k < len; ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back({v, i, len});
        i += len;
    }
    return out;
}

bool IsWide(char32_t c) { return c >= 0x2E80; }  // CJK, kana, full-width forms: break anywhere
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
// Characters a line must not start with (closing punctuation, small kana, the long vowel mark).
bool NoLineStart(char32_t c) {
    static constexpr std::u32string_view set =
        U"、。，．・：；？！ー）」』】〕〉》ゃゅょっぁぃぅぇぉャュョッァィゥェォ,.!?):;";
    return set.find(c) != std::u32string_view::npos;
}

int Measure(TTF_Font* font, std::string_view s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    // SDL_ttf needs a terminated string, which a view into a longer line is not, hence the copy.
    TTF_SizeUTF8(font, std::string(s).c_str(), &w, &h);
    return w;
}

std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// A line may break before cps[i]: after a run of spaces, or next to a Japanese character unless
// cps[i] is punctuation that must not start a line.
bool BreakAllowed(const std::vector<CodePoint>& cps, size_t i) {
    // Needs 1 <= i < cps.size(), since it looks at the character before i.
    char32_t prev = cps[i - 1].value, cur = cps[i].value;
    // Keeps a run of spaces with the line before it. It must come before the wide test, because
    // the space 0x3000 also counts as wide.
    if (IsSpace(cur)) return false;
    return IsSpace(prev) || ((IsWide(prev) || IsWide(cur)) && !NoLineStart(cur));
}

// Greedy wrapping of one paragraph (no '\n' inside).
void WrapParagraph(TTF_Font* font, std::string_view para, int wrapWidth, std::vector<std::string>& lines) {
    // An empty paragraph takes this path too and adds one empty line, which preserves blank lines
    // in the text.
    if (wrapWidth <= 0 || Measure(font, para) <= wrapWidth) {
        lines.emplace_back(para);
        return;
    }
    auto cps = Decode(para);
    const size_t n = cps.size();
    // Bytes of the code points [from, to); to == n means up to the end of the paragraph.
    auto slice = [&](size_t from, size_t to) {
        size_t b = cps[from].offset, e = to < n ? cps[to].offset : para.size();
        return para.substr(b, e - b);
    };
    size_t start = 0;
    while (start < n) {
        size_t cut = start;  // the furthest allowed break where the line still fits
        for (size_t end = start + 1; end <= n; ++end) {
            if (end < n && !BreakAllowed(cps, end)) continue;
            // Measured without outer spaces, so a trailing space cannot push a word to the next
            // line. If "aa bb" fits but "aa bb cc" does not, cut goes 3, 6, then the loop stops
            // and the line is "aa bb".
            if (Measure(font, TrimSpaces(slice(start, end))) > wrapWidth) break;
            cut = end;
        }
        // Taking one character even if it is too wide guarantees progress, so the outer loop ends
        // at any width.
        if (cut == start) {
            // A word longer than the line: cut it where it stops fitting (at least one character).
            cut = start + 1;
            while (cut < n && Measure(font, slice(start, cut + 1)) <= wrapWidth) ++cut;
        }
        lines.emplace_back(TrimSpaces(slice(start, cut)));
        // Spaces at the break are dropped, so the next line starts with a visible character and
        // trailing spaces add no line of their own.
        start = cut;
        while (start < n && IsSpace(cps[start].value)) ++start;
    }
}

}  // namespace

std::shared_ptr<UiTexture> Text::Render(const std::string& text, int pixelSize, int wrapWidth, TextAlign align,
                                        FontFace face) {
    if (text.empty()) return nullptr;
    TTF_Font* font = Font::Of(face).AtSize(pixelSize);

    std::vector<std::string> lines;
    std::string_view rest = text;
    while (true) {
        size_t nl = rest.find('\n');
        // With no newline left, nl is npos and substr takes the whole rest. Text ending in a
        // newline gets a final empty line: "a\n" gives "a" and "".
        WrapParagraph(font, rest.substr(0, nl), wrapWidth, lines);
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }

    const int skip = TTF_FontLineSkip(font), height = TTF_FontHeight(font);
    std::vector<SDL_Surface*> surfaces;
    // Starts at 1 so that text made of empty lines still gets a texture with a valid size.
    int width = 1;
    for (auto& line : lines) {
        SDL_Surface* s = nullptr;
        if (!line.empty()) {
            if (SDL_Surface* raw = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255})) {
                // RGBA32 fixes the byte order in memory, which lets the copy below read alpha at
                // offset 3.
                s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(raw);
            }
        }
        if (s) width = std::max(width, s->w);
        // Empty or failed lines are stored as null, so the index still gives each line its row.
        surfaces.push_back(s);
    }
    // The last line needs its full height rather than the line distance: three lines with skip 30
    // and height 28 take 2 * 30 + 28 = 88 rows.
    int totalHeight = std::max(1, skip * (static_cast<int>(lines.size()) - 1) + height);

    // White everywhere; only the alpha carries the glyphs, so the colour can tint it when drawn.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(totalHeight) * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (size_t li = 0; li < surfaces.size(); ++li) {
        SDL_Surface* s = surfaces[li];
        if (!s) continue;
        // Aligns each line within the widest one; Draw then places the whole block in the rect.
        int x0 = align == TextAlign::Left ? 0 : align == TextAlign::Center ? (width - s->w) / 2 : width - s->w;
        int y0 = static_cast<int>(li) * skip;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h && y0 + y < totalHeight; ++y) {
            // Rows are stepped by pitch, which can be larger than the width times 4.
            auto* src =
                static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
            for (int x = 0; x < s->w; ++x) {
                std::uint8_t& a =
                    rgba[(static_cast<size_t>(y0 + y) * static_cast<size_t>(width) + static_cast<size_t>(x0 + x)) * 4 +
                         3];
                // Lines can overlap when the font's height exceeds its skip; taking the maximum
                // keeps the upper line's glyphs where the lower line is transparent.
                a = std::max(a, src[static_cast<size_t>(x) * 4 + 3]);
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    return UiTexture::FromRgba(width, totalHeight, std::move(rgba));
}

void Text::Draw(UiRenderer& renderer, const Rect& rect, float groupAlpha) {
    // The vertical alignment is left out of the key because it only moves the quad. The wrap width
    // is rounded down so that wrapped lines do not exceed the rect.
    CacheKey key{_text, static_cast<int>(std::lround(_fontSize * GetRectTransform().CanvasScale())),
                 _wrap ? static_cast<int>(std::floor(rect.width)) : 0, _align, _face};
    if (!(key == _cacheKey) || (!_texture && !_text.empty())) {
        _texture = Render(key.text, key.pixelSize, key.wrapWidth, key.align, key.face);
        // Stored after Render, so if that throws, the old key stays and the next draw tries again.
        _cacheKey = std::move(key);
    }
    if (!_texture) return;

    auto w = static_cast<float>(_texture->Width()), h = static_cast<float>(_texture->Height());
    float x = _align == TextAlign::Left     ? rect.x
              : _align == TextAlign::Center ? rect.x + (rect.width - w) * 0.5f
                                            : rect.XMax() - w;
    float y = _valign == TextVerticalAlign::Top      ? rect.YMax() - h
              : _valign == TextVerticalAlign::Middle ? rect.y + (rect.height - h) * 0.5f
                                                     : rect.y;
    // Whole pixels keep the glyphs sharp.
    renderer.DrawQuad({std::round(x), std::round(y), w, h}, DrawColor(groupAlpha), _texture.get());
}

}  // namespace engine
