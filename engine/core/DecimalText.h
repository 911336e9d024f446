#pragma once
// Floating-point numbers to and from text, the same on every platform: "." is the decimal point
// whatever the locale, and a parse takes the whole text or fails. Where the standard library has
// std::from_chars / std::to_chars for floating point they do the work; the browser build's library
// lacks them, and a stream in the classic locale stands in with the same grammar and results.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// General: "-1.5", "2e3", "inf", "nan" (std::chars_format::general). Fixed: no exponent.
enum class DecimalForm { General, Fixed };

/// The number the whole of `text` spells, as std::from_chars reads it (no leading space or "+"),
/// or nullopt when it spells none or one out of the type's range.
[[nodiscard]] std::optional<float> ParseFloat(std::string_view text, DecimalForm form = DecimalForm::General);
[[nodiscard]] std::optional<double> ParseDouble(std::string_view text, DecimalForm form = DecimalForm::General);

/// The shortest text that reads back as the same number ("0.32", "1.5", "3", "1e+20").
[[nodiscard]] std::string ShortestText(float value);
[[nodiscard]] std::string ShortestText(double value);

/// The stream-based forms the browser build uses, on every platform, so that the desktop's tests
/// hold them to the standard library's results.
namespace DecimalTextStream {
[[nodiscard]] std::optional<float> ParseFloat(std::string_view text, DecimalForm form = DecimalForm::General);
[[nodiscard]] std::optional<double> ParseDouble(std::string_view text, DecimalForm form = DecimalForm::General);
[[nodiscard]] std::string ShortestText(float value);
[[nodiscard]] std::string ShortestText(double value);
}  // namespace DecimalTextStream

}  // namespace engine
