#include "engine/core/PrintableText.h"

#include <cstdio>

namespace engine {
namespace {

// The length of the valid UTF-8 sequence starting at s[i] (2 to 4 bytes), or 0. Overlong forms
// and UTF-16 surrogates are not valid.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    const size_t n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    const unsigned char second = byte(i + 1);
    if (b == 0xE0 && second < 0xA0) return 0;   // overlong
    if (b == 0xED && second >= 0xA0) return 0;  // surrogate
    if (b == 0xF0 && second < 0x90) return 0;   // overlong
    if (b == 0xF4 && second >= 0x90) return 0;  // past U+10FFFF
    return n;
}

}  // namespace

std::string Printable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0x20 && b < 0x7F) {
            out += s[i++];
        } else if (size_t n = b >= 0x80 ? Utf8SequenceLength(s, i) : 0) {
            // C1 controls (U+0080..U+009F, CSI among them) act as escapes on some terminals.
            if (b == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) {
                char hex[9];
                std::snprintf(hex, sizeof hex, "\\x%02x\\x%02x", b, static_cast<unsigned char>(s[i + 1]));
                out += hex;
            } else {
                out.append(s.substr(i, n));
            }
            i += n;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            out += hex;
            ++i;
        }
    }
    return out;
}

}  // namespace engine
