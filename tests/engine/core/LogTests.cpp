// Log lines: cutting huge values, the console's level filter and its rendering of colour mark-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

using engine::Log;

TEST(Log, AHugeValueIsCutOnACharacterBoundaryAndSaysHowMuchWasLeftOut) {
    TestSupport::LogCapture log;
    const std::string huge = "value=" + std::string(50 * 1024 * 1024, 'x');
    Log::Info(huge);
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    EXPECT_LT(line.size(), Log::MaxLineLength + 64);
    EXPECT_EQ(line.rfind("value=xxx", 0), 0u);
    EXPECT_NE(line.find("(" + std::to_string(huge.size() - Log::MaxLineLength) + " more bytes not logged)"),
              std::string::npos)
        << line.substr(Log::MaxLineLength);

    // A three-byte character across the limit is left out whole, never split.
    const std::string kana = "\xe3\x81\x82";  // あ
    const std::string text = std::string(Log::MaxLineLength - 1, 'a') + kana + "tail";
    const std::string cut = Log::Shorten(text);
    EXPECT_EQ(cut.substr(0, Log::MaxLineLength - 1), std::string(Log::MaxLineLength - 1, 'a'));
    EXPECT_EQ(cut.substr(Log::MaxLineLength - 1, 3), "...");
    EXPECT_EQ(Log::Shorten("short"), "short");
}

TEST(Log, ColourMarkUpBecomesAnsiOnATerminalAndIsStrippedElsewhere) {
    struct Case {
        std::string in, plain, ansi;
    };
    const std::vector<Case> cases = {
        {"<color=yellow>CreateProduct productId=3</color>", "CreateProduct productId=3",
         "\x1b[33mCreateProduct productId=3\x1b[0m"},
        {"a <color=#FF8000>b</color> c", "a b c", "a \x1b[38;2;255;128;0mb\x1b[0m c"},
        {"<color=\"red\">quoted</color>", "quoted", "\x1b[31mquoted\x1b[0m"},
        // An unknown colour is dropped; a tag cut off by a shortened line still ends in a reset.
        {"<color=chartreuse>x</color>", "x", "x\x1b[0m"},
        {"<color=blue>never closed", "never closed", "\x1b[34mnever closed\x1b[0m"},
        // Not mark-up: left alone.
        {"a < b and <color=red", "a < b and <color=red", "a < b and <color=red"},
        {"plain", "plain", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Log::MarkupToConsole(c.in, false), c.plain) << c.in;
        EXPECT_EQ(Log::MarkupToConsole(c.in, true), c.ansi) << c.in;
    }
}

TEST(Log, TheConsoleShowsOnlyLinesAtItsLevelButSinksGetEveryLine) {
    TestSupport::LogCapture log;  // switches the console off; switch it back on to read it
    Log::SetConsoleEnabled(true);
    const engine::LogLevel before = Log::ConsoleLevel();
    Log::SetConsoleLevel(engine::LogLevel::Warning);
    testing::internal::CaptureStderr();
    Log::Info("<color=blue>info</color>");
    Log::Warning("<color=yellow>warn</color>");
    Log::Error("err");
    const std::string err = testing::internal::GetCapturedStderr();
    Log::SetConsoleLevel(before);
    Log::SetConsoleEnabled(false);
    EXPECT_EQ(err, "[warning] warn\n[error] err\n");
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "<color=blue>info</color>");
}
