#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine::TextLayout {
namespace {

struct CodePoint {
    char32_t value;
    size_t offset;  // byte offset in the paragraph
};

std::vector<CodePoint> Decode(std::string_view s) {
    std::vector<CodePoint> out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        len = std::min(len, s.size() - i);
        char32_t v = len == 1 ? b : (b & (0xFF >> (len + 1)));
        for (size_t k = 1; k < len; ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back({v, i});
        i += len;
    }
    return out;
}

enum class Script { Latin, Hiragana, Katakana, Han, Punctuation };

bool IsWide(char32_t c) { return c >= 0x2E80; }  // CJK, kana, full-width forms

// Closing brackets and the marks that end a phrase: never at a line's start.
bool IsClosing(char32_t c) {
    static constexpr std::u32string_view set = U"、。，．・：；？！）」』】〕〉》］｝〙〗〟’”…‥,.!?):;]}%";
    return set.find(c) != std::u32string_view::npos;
}
// Small kana, the long vowel mark and the iteration marks cling to the character before them.
bool IsClinging(char32_t c) {
    static constexpr std::u32string_view set = U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶーゝゞヽヾ々";
    return set.find(c) != std::u32string_view::npos || (c >= 0x31F0 && c <= 0x31FF);
}
bool IsOpening(char32_t c) {
    static constexpr std::u32string_view set = U"（「『【〔〈《［｛〘〖〝‘“([{";
    return set.find(c) != std::u32string_view::npos;
}

Script ScriptOf(char32_t c) {
    if (IsClosing(c) || IsOpening(c)) return Script::Punctuation;
    if (c >= 0x3041 && c <= 0x309F) return Script::Hiragana;
    if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F))
        return Script::Katakana;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) || c == 0x3005 ||
        c == 0x3006)
        return Script::Han;
    return IsWide(c) ? Script::Punctuation : Script::Latin;
}

// A line may start at cps[i].
bool BreakAllowed(const std::vector<CodePoint>& cps, size_t i) {
    const char32_t prev = cps[i - 1].value, cur = cps[i].value;
    if (IsBreakSpace(cur) || IsClosing(cur) || IsClinging(cur) || IsOpening(prev)) return false;
    return IsBreakSpace(prev) || IsWide(prev) || IsWide(cur);
}

// An allowed break that falls between phrases rather than inside a word.
bool BreakPreferred(const std::vector<CodePoint>& cps, size_t i) {
    const char32_t prev = cps[i - 1].value, cur = cps[i].value;
    if (IsBreakSpace(prev) || IsClosing(prev) || IsOpening(cur)) return true;
    const Script a = ScriptOf(prev), b = ScriptOf(cur);
    // Hiragana after a word is its ending or particle; a number runs into its counter (5個, 2倍).
    return a != b && b != Script::Hiragana && !(a == Script::Latin && b == Script::Han);
}

// Codepoints that count towards a last line's length: closing marks ride along for free.
size_t VisibleCount(const std::vector<CodePoint>& cps, size_t from, size_t to) {
    size_t n = 0;
    for (size_t i = from; i < to; ++i)
        if (!IsBreakSpace(cps[i].value) && !IsClosing(cps[i].value)) ++n;
    return n;
}

class Paragraph {
public:
    Paragraph(std::string_view text, int wrapWidth, const MeasureFn& measure)
        : _text(text), _cps(Decode(text)), _wrap(wrapWidth), _measure(measure) {}

    void Break(std::vector<std::string>& lines) {
        if (_wrap <= 0 || _measure(_text) <= _wrap) {
            lines.emplace_back(Trim(_text));
            return;
        }
        const size_t n = _cps.size();
        std::vector<size_t> starts;
        size_t start = SkipSpaces(0);
        while (start < n) {
            starts.push_back(start);
            start = SkipSpaces(NextCut(start));
        }
        AvoidLoneLastCharacter(starts);
        for (size_t k = 0; k < starts.size(); ++k)
            lines.emplace_back(Trim(Slice(starts[k], k + 1 < starts.size() ? starts[k + 1] : n)));
        if (starts.empty()) lines.emplace_back();
    }

private:
    std::string_view Slice(size_t from, size_t to) const {
        const size_t b = from < _cps.size() ? _cps[from].offset : _text.size();
        const size_t e = to < _cps.size() ? _cps[to].offset : _text.size();
        return _text.substr(b, e - b);
    }
    static std::string_view Trim(std::string_view s) {
        auto spaceAt = [](std::string_view v, bool back) {
            if (v.empty()) return size_t{0};
            if (back ? (v.back() == ' ' || v.back() == '\t') : (v.front() == ' ' || v.front() == '\t'))
                return size_t{1};
            // U+00A0 is C2 A0, U+3000 is E3 80 80.
            if (back ? v.ends_with("\u00A0") : v.starts_with("\u00A0")) return size_t{2};
            if (back ? v.ends_with("\u3000") : v.starts_with("\u3000")) return size_t{3};
            return size_t{0};
        };
        while (size_t k = spaceAt(s, true)) s.remove_suffix(k);
        while (size_t k = spaceAt(s, false)) s.remove_prefix(k);
        return s;
    }
    size_t SkipSpaces(size_t i) const {
        while (i < _cps.size() && IsBreakSpace(_cps[i].value)) ++i;
        return i;
    }
    int Width(size_t from, size_t to) const { return _measure(Trim(Slice(from, to))); }

    // Where the line that starts at `start` ends.
    size_t NextCut(size_t start) const {
        const size_t n = _cps.size();
        size_t anyCut = start, preferredCut = start;
        for (size_t end = start + 1; end <= n; ++end) {
            if (end < n && !BreakAllowed(_cps, end)) continue;
            if (Width(start, end) > _wrap) break;
            anyCut = end;
            if (end == n || BreakPreferred(_cps, end)) preferredCut = end;
        }
        if (preferredCut > start && (preferredCut == anyCut || 2 * Width(start, preferredCut) >= _wrap))
            return preferredCut;
        if (anyCut > start) return anyCut;
        // Nothing fits: cut the word where it stops fitting, one character at least.
        size_t cut = start + 1;
        while (cut < n && Width(start, cut + 1) <= _wrap) ++cut;
        return cut;
    }

    // A last line of one character reads as a stray: move the break before it one step back,
    // unless that leaves a stray on the line above instead.
    void AvoidLoneLastCharacter(std::vector<size_t>& starts) const {
        if (starts.size() < 2) return;
        const size_t n = _cps.size(), last = starts.back(), before = starts[starts.size() - 2];
        if (VisibleCount(_cps, last, n) > 1) return;
        for (size_t p = last - 1; p > before; --p) {
            if (!BreakAllowed(_cps, p)) continue;
            if (Width(p, n) <= _wrap && VisibleCount(_cps, before, p) > 1) starts.back() = p;
            return;
        }
    }

    std::string_view _text;
    std::vector<CodePoint> _cps;
    int _wrap;
    const MeasureFn& _measure;
};

}  // namespace

bool IsBreakSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x3000; }

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (const CodePoint& cp : Decode(text)) out.push_back(cp.value);
    return out;
}

std::vector<std::string> BreakLines(std::string_view text, int wrapWidth, const MeasureFn& measure) {
    std::vector<std::string> lines;
    while (true) {
        const size_t nl = text.find('\n');
        Paragraph(text.substr(0, nl), wrapWidth, measure).Break(lines);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

}  // namespace engine::TextLayout
