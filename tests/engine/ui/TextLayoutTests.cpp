#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextLayout.h"

using namespace engine;

namespace {

// A fixed-pitch stand-in for the font: Japanese and full-width characters 2 units, the rest 1,
// so each case's width reads as a count of characters.
int Units(std::string_view s) {
    int w = 0;
    for (char32_t c : TextLayout::DecodeUtf8(s)) w += c >= 0x2E80 ? 2 : 1;
    return w;
}

// The house advert's server text arrives with its spaces made no-break spaces.
std::string NoBreakSpaces(std::string s) {
    for (size_t at = s.find(' '); at != std::string::npos; at = s.find(' ', at)) s.replace(at, 1, "\u00A0");
    return s;
}

struct BreakCase {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> lines;
};

TEST(TextLayoutTest, BreaksJapaneseAndLatinTextWhereAReaderExpects) {
    const std::vector<BreakCase> cases = {
        // Breaking by character alone leaves one kana under the line or splits a word.
        {"no stray kana under the line",
         "動画を見るとダイヤが 5 個もらえます",
         33,
         {"動画を見るとダイヤが 5", "個もらえます"}},
        {"a katakana word stays whole",
         "暗がりでほんのり光る、のんびり屋のクラゲです。",
         38,
         {"暗がりでほんのり光る、のんびり屋の", "クラゲです。"}},
        {"the verb stays with its object",
         "ピクチャに保存し、テキストをコピーしました",
         34,
         {"ピクチャに保存し、テキストを", "コピーしました"}},
        {"one character is pulled down to the last line", "ありがとうございます", 18, {"ありがとうござい", "ます"}},
        {"the long vowel mark never starts a line", "あいうえおー", 10, {"あいうえ", "おー"}},
        {"a closing bracket stays on its line", "「はい」と言った。", 8, {"「はい」", "と言っ", "た。"}},
        {"an opening bracket never ends a line", "それは「クラゲ」です", 8, {"それは", "「クラ", "ゲ」です"}},
        {"small kana never start a line", "ちょっとまって", 6, {"ちょっ", "とまっ", "て"}},
        // Latin text wraps at spaces, no-break ones included; a word wider than the line is cut.
        {"words wrap whole", "Watch a video for double", 10, {"Watch a", "video for", "double"}},
        {"no-break spaces are word boundaries",
         NoBreakSpaces("the same maker: raise glowing moon jellyfish"),
         20,
         {NoBreakSpaces("the same maker:"), NoBreakSpaces("raise glowing moon"), "jellyfish"}},
        {"a word wider than the line is cut",
         "Supercalifragilistic is long",
         8,
         {"Supercal", "ifragili", "stic is", "long"}},
        {"spaces at the ends are dropped", "  spaced  out  ", 6, {"spaced", "out"}},
        {"a line break always breaks",
         "今日の動画ボーナス 3/5\n明日もまた来てね",
         40,
         {"今日の動画ボーナス 3/5", "明日もまた来てね"}},
        {"no width: only line breaks", "A long line\nB", 0, {"A long line", "B"}},
        {"empty text is one empty line", "", 5, {""}},
    };
    for (const BreakCase& c : cases) EXPECT_EQ(TextLayout::BreakLines(c.text, c.width, Units), c.lines) << c.name;
}

TEST(TextLayoutTest, EveryLineFitsAndNoTextIsLost) {
    // Narrower and narrower, down to one character: lines fit unless a lone glyph is wider, and
    // joining them gives the text back without its spaces.
    const std::string text = "宝箱を見つけました！動画を見て中身を受け取りますか？ Watch a video to open it?";
    auto withoutSpaces = [](std::string s) {
        std::erase(s, ' ');
        return s;
    };
    for (int width = 60; width >= 1; --width) {
        std::string joined;
        for (const std::string& line : TextLayout::BreakLines(text, width, Units)) {
            EXPECT_FALSE(line.empty()) << width;
            if (TextLayout::DecodeUtf8(line).size() > 1) {
                EXPECT_LE(Units(line), width) << line;
            }
            joined += line;
        }
        EXPECT_EQ(withoutSpaces(joined), withoutSpaces(text)) << width;
    }
}

}  // namespace
