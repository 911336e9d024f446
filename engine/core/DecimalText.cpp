/*
 * Converts float and double to and from text by one of two routes: the library's charconv calls
 * where the feature macro announces them, classic-locale streams elsewhere. The stream route is
 * compiled in both cases, because DecimalTextStream exposes it. Streams accept other spellings
 * than charconv does, so StreamParse screens the text before a stream reads it, and StreamShortest
 * finds its precision by parsing its own output back.
 */
#include "engine/core/DecimalText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

template <class T>
std::optional<T> StdParse(std::string_view text, DecimalForm form) {
    T value = 0;
    const char* end = text.data() + text.size();
    auto format = form == DecimalForm::Fixed ? std::chars_format::fixed : std::chars_format::general;
    auto [ptr, ec] = std::from_chars(text.data(), end, value, format);
    // from_chars succeeds even when it stops early, so ptr must have reached the end: "1.5x"
    // fails, and so does "2e3" under Fixed, which stops at the e.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

template <class T>
std::string StdShortest(T value) {
    char buffer[64];
    // The shortest form of a double takes at most 24 characters (-2.2250738585072014e-308 does),
    // so the buffer can't overflow and the error code needs no check.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

#endif

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Folds only `text`, so `lower` must already be in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// The grammar std::from_chars reads: [-] digits [. digits] [e [+-] digits] with at least one
// digit in the mantissa (no exponent for Fixed), or inf/infinity/nan/nan(chars).
std::optional<bool> SpecialValue(std::string_view body) {  // true: infinity, false: nan
    if (EqualsIgnoringCase(body, "inf") || EqualsIgnoringCase(body, "infinity")) return true;
    if (EqualsIgnoringCase(body, "nan")) return false;
    // The minimum of 5 lets "nan()" through and keeps size() - 5 below from wrapping round.
    if (body.size() >= 5 && EqualsIgnoringCase(body.substr(0, 4), "nan(") && body.back() == ')') {
        for (char c : body.substr(4, body.size() - 5))
            if (!(IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')) return std::nullopt;
        return false;
    }
    return std::nullopt;
}

bool WellFormed(std::string_view body, DecimalForm form) {
    size_t i = 0, digits = 0;
    while (i < body.size() && IsDigit(body[i])) ++i, ++digits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && IsDigit(body[i])) ++i, ++digits;
    }
    // Digits on both sides of the point count together: "5." and ".5" pass, "." fails.
    if (digits == 0) return false;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E') && form == DecimalForm::General) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
        size_t exponentDigits = 0;
        while (i < body.size() && IsDigit(body[i])) ++i, ++exponentDigits;
        // from_chars would read "1e" as 1 and leave the e over, which a whole-text parse refuses
        // as well.
        if (exponentDigits == 0) return false;
    }
    return i == body.size();
}

template <class T>
std::optional<T> StreamParse(std::string_view text, DecimalForm form) {
    const bool negative = !text.empty() && text.front() == '-';
    std::string_view body = negative ? text.substr(1) : text;
    if (std::optional<bool> special = SpecialValue(body)) {
        T value = *special ? std::numeric_limits<T>::infinity() : std::numeric_limits<T>::quiet_NaN();
        return negative ? -value : value;
    }
    // Must come before the stream, which would skip leading space, take a "+" and stop quietly at
    // trailing text.
    if (!WellFormed(body, form)) return std::nullopt;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    T value = 0;
    in >> value;
    // A stream fails on a number out of the type's range, as from_chars does.
    if (in.fail() || !std::isfinite(value)) return std::nullopt;
    return value;
}

template <class T>
std::string StreamShortest(T value) {
    // NaN equals nothing, itself included, so the loop below could never match it.
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    for (int precision = 1;; ++precision) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(precision);
        out << value;
        std::string text = out.str();
        // 0.32 gives "0.3", then "0.32", which reads back equal. Rounding can push a value out of
        // range ("2e+308" for the largest double); the parse then yields nullopt, which equals no
        // number, and the search goes on. max_digits10 digits are enough to read back exactly, so
        // the loop ends there.
        if (precision >= std::numeric_limits<T>::max_digits10 || StreamParse<T>(text, DecimalForm::General) == value)
            return text;
    }
}

}  // namespace

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::optional<float> ParseFloat(std::string_view text, DecimalForm form) { return StdParse<float>(text, form); }
std::optional<double> ParseDouble(std::string_view text, DecimalForm form) { return StdParse<double>(text, form); }
std::string ShortestText(float value) { return StdShortest(value); }
std::string ShortestText(double value) { return StdShortest(value); }
#else
std::optional<float> ParseFloat(std::string_view text, DecimalForm form) { return StreamParse<float>(text, form); }
std::optional<double> ParseDouble(std::string_view text, DecimalForm form) { return StreamParse<double>(text, form); }
std::string ShortestText(float value) { return StreamShortest(value); }
std::string ShortestText(double value) { return StreamShortest(value); }
#endif

namespace DecimalTextStream {
std::optional<float> ParseFloat(std::string_view text, DecimalForm form) { return StreamParse<float>(text, form); }
std::optional<double> ParseDouble(std::string_view text, DecimalForm form) { return StreamParse<double>(text, form); }
std::string ShortestText(float value) { return StreamShortest(value); }
std::string ShortestText(double value) { return StreamShortest(value); }
}  // namespace DecimalTextStream

}  // namespace engine
