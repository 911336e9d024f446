#include "game/util/DoubleExtension.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/core/DecimalText.h"

namespace Aquarium::Framework {
namespace {

// A positive number as decimal digits: value = 0.d1d2d3... x 10^(exponent + 1), i.e. the first
// digit stands for 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// `value` to `significant` digits, correctly rounded (as printf does).
Decimal ToDecimal(double value, int significant) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, value);
    const std::string text = buffer;
    const auto e = text.find('e');
    Decimal result;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] >= '0' && text[i] <= '9') result.digits += text[i];
    }
    result.exponent = std::stoi(text.substr(e + 1));
    return result;
}

// Keeps the first `keep` digits, rounding half away from zero on the digits themselves (a
// carry past the first digit raises the exponent).
Decimal RoundDigits(Decimal d, int keep) {
    if (static_cast<int>(d.digits.size()) <= keep) {
        d.digits.append(keep - d.digits.size(), '0');
        return d;
    }
    const bool up = keep >= 0 && d.digits[keep] >= '5';
    d.digits.resize(std::max(keep, 0));
    if (up) {
        int i = keep - 1;
        for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            d.digits.pop_back();
            ++d.exponent;
        }
    }
    return d;
}

// The "0.00E000" form: numbers are first taken to 15 significant digits, then rounded to three.
std::string Scientific(double d) {
    const Decimal r = RoundDigits(ToDecimal(d, 15), 3);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%c.%c%cE%03d", r.digits[0], r.digits[1], r.digits[2], r.exponent);
    return buffer;
}

// The "###.##" form of a float in 1..1000: taken to 7 significant digits, then at most two
// decimals, trailing zeros and a trailing point dropped.
std::string Short(float m) {
    Decimal d = ToDecimal(m, 7);
    const int integerDigits = d.exponent + 1;  // m >= 1, so at least one
    d = RoundDigits(d, integerDigits + 2);
    const int whole = d.exponent + 1;
    std::string text = d.digits.substr(0, whole);
    std::string fraction = d.digits.substr(whole);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

std::vector<std::string> BuildSuffixes() {
    std::vector<std::string> table = {"", "k", "m", "b", "t"};
    const std::string alphabet = " ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (char first : alphabet) {
        for (std::size_t j = 1; j < alphabet.size(); ++j) {
            std::string pair;
            if (first != ' ') pair += first;
            pair += alphabet[j];
            table.push_back(pair);
        }
    }
    table.resize(DoubleExtension::SuffixCount);
    return table;
}

}  // namespace

const std::string& DoubleExtension::LevelToSuffix(int level) {
    static const std::vector<std::string> suffixes = BuildSuffixes();
    if (level < 0 || level >= SuffixCount) {
        throw std::out_of_range("DoubleExtension: no suffix for level " + std::to_string(level));
    }
    return suffixes[level];
}

std::string DoubleExtension::ToHumanReadableString(double d) {
    if (std::isnan(d) || d <= 0) return "0";
    if (d <= 1000) return std::to_string(static_cast<long long>(d));
    if (std::isinf(d)) d = DBL_MAX;

    const std::string scientific = Scientific(d);  // such as "1.23E003"
    float m = engine::ParseFloat(std::string_view(scientific).substr(0, 4)).value_or(0.0f);
    int e = 0;
    std::from_chars(scientific.data() + 5, scientific.data() + 8, e);

    const int level = e / 3;
    for (int r = e % 3; r > 0; --r) m *= 10.0f;
    return Short(m) + LevelToSuffix(level);
}

}  // namespace Aquarium::Framework
