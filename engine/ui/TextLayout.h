#pragma once
// Line breaking for the UI's labels, in Japanese and Latin scripts.
//
// Latin text breaks after spaces only; the no-break space counts as one here too, because the
// house advert's server text arrives with every space made a no-break one and its words must still
// wrap whole. Japanese may break between any two characters, except that a line never starts with
// closing punctuation, 。、・！？, small kana or the long vowel mark, and never ends with an opening
// bracket. Among the allowed breaks, those at a change of script (after a particle, before a
// katakana or kanji word, after punctuation) are taken first, so that words such as クラゲ or
// コピー stay whole; a break inside a run is the fallback when a phrase would leave a line less
// than half full. A paragraph whose last line would hold one character pulls one more down.
// A word wider than the line is cut where it stops fitting.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::TextLayout {

/// The width of a piece of text in pixels (the font's measure, or a test's).
using MeasureFn = std::function<int(std::string_view)>;

/// Splits text into lines no wider than wrapWidth (except a lone glyph that is wider still).
/// "\n" always breaks; spaces at a line's ends are dropped. wrapWidth <= 0 only splits at "\n".
std::vector<std::string> BreakLines(std::string_view text, int wrapWidth, const MeasureFn& measure);

/// True for the spaces wrapping may break after (space, tab, no-break space, ideographic space).
bool IsBreakSpace(char32_t c);

/// The codepoints of UTF-8 text (a malformed byte stands for itself).
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine::TextLayout
