#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/DecimalText.h"

namespace engine {
namespace {

struct ParseCase {
    const char* text;
    DecimalForm form;
    std::optional<double> expected;  // nullopt: refused
};

// The grammar of std::from_chars: the whole text, no leading space or "+", no hex; fixed has no
// exponent; out of range is refused.
const ParseCase ParseCases[] = {
    {"0.32", DecimalForm::General, 0.32},
    {"-1.5", DecimalForm::General, -1.5},
    {"3", DecimalForm::General, 3.0},
    {".5", DecimalForm::General, 0.5},
    {"5.", DecimalForm::General, 5.0},
    {"2e3", DecimalForm::General, 2000.0},
    {"2E-3", DecimalForm::General, 0.002},
    {"1e+2", DecimalForm::General, 100.0},
    {"2e3", DecimalForm::Fixed, std::nullopt},
    {"12.25", DecimalForm::Fixed, 12.25},
    {"", DecimalForm::General, std::nullopt},
    {"-", DecimalForm::General, std::nullopt},
    {".", DecimalForm::General, std::nullopt},
    {"+1", DecimalForm::General, std::nullopt},
    {" 1", DecimalForm::General, std::nullopt},
    {"1 ", DecimalForm::General, std::nullopt},
    {"1,5", DecimalForm::General, std::nullopt},
    {"0x10", DecimalForm::General, std::nullopt},
    {"1e", DecimalForm::General, std::nullopt},
    {"1e+", DecimalForm::General, std::nullopt},
    {"1e400", DecimalForm::General, std::nullopt},
    {"abc", DecimalForm::General, std::nullopt},
};

TEST(DecimalText, ParsesAsFromCharsDoesOnBothPaths) {
    for (const ParseCase& c : ParseCases) {
        SCOPED_TRACE(c.text);
        std::optional<double> std = ParseDouble(c.text, c.form);
        std::optional<double> stream = DecimalTextStream::ParseDouble(c.text, c.form);
        ASSERT_EQ(std.has_value(), c.expected.has_value());
        ASSERT_EQ(stream.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(*std, *c.expected);
            EXPECT_EQ(*stream, *c.expected);
        }
    }
    // Floats too: the nearest float, not a rounded double.
    EXPECT_EQ(DecimalTextStream::ParseFloat("0.1"), 0.1f);
    EXPECT_EQ(ParseFloat("0.1"), 0.1f);
    EXPECT_FALSE(DecimalTextStream::ParseFloat("1e39").has_value());
    EXPECT_FALSE(ParseFloat("1e39").has_value());
}

TEST(DecimalText, ReadsInfinityAndNanAsFromCharsDoes) {
    for (const char* text : {"inf", "-INF", "infinity", "nan", "NaN", "-nan", "nan(123)"}) {
        SCOPED_TRACE(text);
        std::optional<float> std = ParseFloat(text);
        std::optional<float> stream = DecimalTextStream::ParseFloat(text);
        ASSERT_TRUE(std.has_value());
        ASSERT_TRUE(stream.has_value());
        EXPECT_EQ(std::isnan(*std), std::isnan(*stream));
        if (!std::isnan(*std)) {
            EXPECT_EQ(*std, *stream);
        }
    }
    EXPECT_FALSE(DecimalTextStream::ParseFloat("infin").has_value());
    EXPECT_FALSE(DecimalTextStream::ParseFloat("nan(1-2)").has_value());
}

TEST(DecimalText, ShortestTextReadsBackAndMatchesToChars) {
    for (double v : {0.32, 1.5, 3.0, -2.25, 0.1, 1.0 / 3.0, 123456.789, 1e-7, 6.02214076e23}) {
        SCOPED_TRACE(v);
        const std::string stream = DecimalTextStream::ShortestText(v);
        EXPECT_EQ(ParseDouble(stream), v) << stream;
        // Plain decimals read the same either way (the forms differ only in where exponents begin).
        if (std::fabs(v) >= 1e-4 && std::fabs(v) < 1e6) {
            EXPECT_EQ(stream, ShortestText(v));
        }
    }
    for (float v : {0.32f, 1.5f, 3.0f, 0.1f, 2.0f / 3.0f}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(DecimalTextStream::ShortestText(v), ShortestText(v));
    }
}

// A decimal comma in the program's global C++ locale, as a German or French one has (none may be
// installed here, so the facet is made by hand).
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(DecimalText, IgnoresTheGlobalLocalesDecimalComma) {
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    std::ostringstream probe;  // a stream that is not told otherwise takes the comma
    probe << 1.5;
    EXPECT_EQ(probe.str(), "1,5");
    EXPECT_EQ(DecimalTextStream::ParseDouble("1.5"), 1.5);
    EXPECT_FALSE(DecimalTextStream::ParseDouble("1,5").has_value());
    EXPECT_EQ(DecimalTextStream::ShortestText(1.5), "1.5");
    EXPECT_EQ(ShortestText(0.25f), "0.25");
    std::locale::global(before);
}

}  // namespace
}  // namespace engine
