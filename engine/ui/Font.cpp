#include "engine/ui/Font.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/resources/FileSystem.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

// Hiragana, katakana and a common kanji: enough to tell a Japanese-capable font.
constexpr Uint32 JapaneseProbe[] = {0x3042, 0x30AB, 0x6F22};
// In order of preference; any other font with the probe glyphs is the fallback.
// M PLUS 2 reads cleanest of the installed fonts at the UI's sizes, in both scripts.
const char* const PreferredFamilies[] = {"M PLUS 2 Medium", "IPAGothic",          "IPAPGothic",  "Noto Sans CJK JP",
                                         "Noto Sans JP",    "Source Han Sans JP", "TakaoGothic", "VL Gothic"};
const char* const InstallHint =
    "No font with Japanese glyphs was found. Install one, e.g. apt-get install fonts-ipafont-gothic";

// Icons the screen uses (menu, settings, favourite, diamond).
constexpr Uint32 IconProbe[] = {0xE5D2, 0xE8B8, 0xE87D, 0xEAD5};
const char* const IconHint =
    "The Material Icons font was not found. Install it, e.g. apt-get install fonts-material-design-icons-iconfont";
#ifndef __EMSCRIPTEN__
const char* const IconFontPath = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
#endif

void EnsureTtf() {
    if (TTF_WasInit()) return;
    if (TTF_Init() != 0) throw FontError(std::string("The font renderer could not start: ") + TTF_GetError());
}

#ifndef __EMSCRIPTEN__
bool HasJapanese(FcCharSet* set) {
    return set && std::all_of(std::begin(JapaneseProbe), std::end(JapaneseProbe),
                              [set](Uint32 c) { return FcCharSetHasChar(set, c) == FcTrue; });
}
#endif

}  // namespace

Font::Font(std::string path, FontFace face) : _path(std::move(path)) {
    EnsureTtf();
    TTF_Font* probe = TTF_OpenFont(_path.c_str(), 16);
    if (!probe) throw FontError("The font " + _path + " cannot be opened: " + TTF_GetError());
    auto has = [probe](Uint32 c) { return TTF_GlyphIsProvided32(probe, c) != 0; };
    bool ok = face == FontFace::Icons ? std::all_of(std::begin(IconProbe), std::end(IconProbe), has)
                                      : std::all_of(std::begin(JapaneseProbe), std::end(JapaneseProbe), has);
    if (!ok) {
        TTF_CloseFont(probe);  // the destructor does not run for a throwing constructor
        throw FontError(face == FontFace::Icons ? "The font " + _path + " has no Material icons. " + IconHint
                                                : "The font " + _path + " has no Japanese glyphs. " + InstallHint);
    }
    _sizes.emplace(16, probe);
}

Font::~Font() {
    for (auto& [size, font] : _sizes) TTF_CloseFont(font);
}

Font& Font::Default() { return Of(FontFace::Text); }

Font& Font::Of(FontFace face) {
    static std::unique_ptr<Font> text, icons;
    std::unique_ptr<Font>& font = face == FontFace::Icons ? icons : text;
    if (font) return *font;
    // A host without a system font lookup (a browser page) names its font files instead.
    std::optional<std::string> hosted = FileSystem::Current().FontFile(face);
    if (hosted)
        font = std::make_unique<Font>(*hosted, face);
    else
        font = std::make_unique<Font>(face == FontFace::Icons ? FindIconFont() : FindJapaneseFont(), face);
    return *font;
}

#ifdef __EMSCRIPTEN__
// A browser page has no font lookup: its fonts are files in the page's data, named by the host
// (FileSystem::SetFontFile); reaching here means it named none.
std::string Font::FindIconFont() { throw FontError(std::string("No icon font file was given. ") + IconHint); }
std::string Font::FindJapaneseFont() { throw FontError(std::string("No text font file was given. ") + InstallHint); }
#else
std::string Font::FindIconFont() {
    if (!FcInit()) throw FontError("fontconfig could not start; no font can be found");
    std::string found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Material Icons"));
    FcObjectSet* props = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, props);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        std::string path = reinterpret_cast<const char*>(file);
        // SDL_ttf reads TrueType and OpenType, not the web formats listed beside them.
        bool usable = path.ends_with(".ttf") || path.ends_with(".otf");
        if (usable && (found.empty() || path < found)) found = path;
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(props);
    FcPatternDestroy(pattern);
    FcFini();
    if (found.empty()) {  // a fontconfig without the font's directory: the package's own path
        if (std::FILE* f = std::fopen(IconFontPath, "rb")) {
            std::fclose(f);
            found = IconFontPath;
        }
    }
    if (found.empty()) throw FontError(IconHint);
    return found;
}

std::string Font::FindJapaneseFont() {
    if (!FcInit()) throw FontError("fontconfig could not start; no font can be found");
    // Every font, not only those fontconfig tags "ja": it leaves out fonts (M PLUS among them)
    // whose kanji fall short of its list, though they hold every character the game shows. The
    // probe glyphs decide.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* props = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_CHARSET, FC_STYLE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, props);

    std::string best;
    size_t bestRank = SIZE_MAX;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* f = fonts->fonts[i];
        FcChar8* file = nullptr;
        FcCharSet* charset = nullptr;
        if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch) continue;
        if (FcPatternGetCharSet(f, FC_CHARSET, 0, &charset) != FcResultMatch || !HasJapanese(charset)) continue;
        std::string path = reinterpret_cast<const char*>(file);
        size_t rank = std::size(PreferredFamilies);
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(f, FC_FAMILY, n, &family) == FcResultMatch; ++n)
            for (size_t p = 0; p < std::size(PreferredFamilies); ++p)
                if (std::string(reinterpret_cast<const char*>(family)) == PreferredFamilies[p])
                    rank = std::min(rank, p);
        // Equal rank: the shorter path, so the result does not depend on fontconfig's listing order.
        if (rank < bestRank || (rank == bestRank && (best.empty() || path < best))) {
            best = path;
            bestRank = rank;
        }
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(props);
    FcPatternDestroy(pattern);
    // Nothing else uses fontconfig; letting go of its configuration keeps leak checkers quiet.
    FcFini();
    if (best.empty()) throw FontError(InstallHint);
    return best;
}
#endif

std::u32string Font::MissingGlyphs(std::string_view text) {
    TTF_Font* font = AtSize(16);
    std::u32string missing;
    for (char32_t c : TextLayout::DecodeUtf8(text)) {
        if (c == U'\n' || c == U'\r' || TextLayout::IsBreakSpace(c)) continue;  // laid out, not drawn
        if (TTF_GlyphIsProvided32(font, c) == 0 && missing.find(c) == std::u32string::npos) missing.push_back(c);
    }
    return missing;
}

_TTF_Font* Font::AtSize(int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    if (auto it = _sizes.find(pixelSize); it != _sizes.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(_path.c_str(), pixelSize);
    if (!font)
        throw FontError("The font " + _path + " cannot be opened at size " + std::to_string(pixelSize) + ": " +
                        TTF_GetError());
    _sizes.emplace(pixelSize, font);
    return font;
}

}  // namespace engine
