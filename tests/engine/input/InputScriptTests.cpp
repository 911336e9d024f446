/*
 * Checks how a text script of timed input becomes touches and key presses, and how each bad script
 * is refused. Parse turns text into commands ordered by frame, Load does the same from a file and
 * puts its path in the errors, and ApplyFrame feeds the commands of one frame to the global Input
 * state. The parsing tests read the commands or the error text and need no runtime. The applying
 * tests share a fixture that keeps a runtime alive, fixes the screen size and starts a new input
 * frame before each ApplyFrame.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/InputScript.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::Input;
using engine::InputScript;
using engine::InputScriptError;

namespace {

// The lines are out of frame order on purpose: "5 down" is written before "3 tap" but must come
// out at index 1, behind it.
TEST(InputScriptParse, ReadsEveryActionAndSkipsCommentsAndBlankLines) {
    auto s = InputScript::Parse(
        "# a session\n"
        "\n"
        "5 down 10 20\n"
        "3 tap 1.5 2   # trailing comment\n"
        "7 click Close Button\n"
        "8 key LeftShift\n"
        "9 scroll -1.5\r\n"
        "6 move 3 4\n"
        "6 up 3 4\n");
    const auto& c = s.Commands();
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].frame, 3);
    EXPECT_EQ(c[0].action, InputScript::Action::Tap);
    EXPECT_EQ(c[0].position, glm::vec2(1.5f, 2.0f));
    EXPECT_EQ(c[1].action, InputScript::Action::Down);
    EXPECT_EQ(c[2].action, InputScript::Action::Move) << "same frame keeps file order";
    EXPECT_EQ(c[3].action, InputScript::Action::Up);
    EXPECT_EQ(c[4].name, "Close Button");
    EXPECT_EQ(c[5].key, engine::Key::LeftShift);
    // This line ends in \r\n, so the number must be read without the carriage return.
    EXPECT_FLOAT_EQ(c[6].amount, -1.5f);
    EXPECT_EQ(c[6].line, 7);
    EXPECT_EQ(s.LastFrame(), 9);
}

// Each case trips one check of the parser, and the error must give both the reason and the place.
TEST(InputScriptParse, BadLinesNameTheLine) {
    struct Case {
        const char* line;
        const char* why;
    };
    // The second string is a part of the expected message, not all of it. 1e38, 1000.5 and 1e7 are
    // finite, so a test for nan and inf alone would let them through; the parser must also hold a
    // range.
    const Case cases[] = {
        {"x down 1 2", "frame"},
        {"-1 down 1 2", "frame"},
        {"5", "missing action"},
        {"5 jump 1 2", "unknown action"},
        {"5 down 1", "takes X Y"},
        {"5 down 1 2 3", "takes X Y"},
        {"5 tap a b", "numbers"},
        {"5 click", "name"},
        {"5 key Shift", "unknown key"},
        {"5 key", "one key"},
        {"5 scroll", "one number"},
        {"5 scroll up", "one number"},
        {"1.5 up 1 2", "frame"},
        // Values a float reads but no list or pointer survives.
        {"5 scroll nan", "finite number of notches"},
        {"5 scroll inf", "finite number of notches"},
        {"5 scroll -inf", "finite number of notches"},
        {"5 scroll 1e38", "finite number of notches"},
        {"5 scroll 1000.5", "finite number of notches"},
        {"5 tap nan 2", "finite numbers"},
        {"5 down 1 -inf", "finite numbers"},
        {"5 move 1e7 2", "finite numbers"},
    };
    for (const Case& c : cases) {
        std::string text = std::string("# header\n0 down 1 1\n") + c.line + "\n";
        try {
            (void)InputScript::Parse(text, "replay.txt");
            // Reached only when Parse did not throw, which is itself the failure.
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const InputScriptError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("replay.txt line 3"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.why), std::string::npos) << msg;
        }
    }
}

// Load reports a file problem with the same exception type as a syntax error, so one catch covers
// both.
TEST(InputScriptParse, MissingFileIsAClearError) {
    EXPECT_THROW((void)InputScript::Load("/nonexistent/dir/script.txt"), InputScriptError);
}

// The size limit is inclusive: a file of exactly MaxBytes loads, and one byte more is refused.
TEST(InputScriptLoad, RefusesWhatIsNoScriptFileWithAClearError) {
    TestSupport::TempDir dir;
    const std::string atLimit = (dir / "limit.txt").string();
    const std::string tooBig = (dir / "big.txt").string();
    {
        // Exactly the limit: comment lines, which parse to nothing.
        std::string text(InputScript::MaxBytes, '#');
        // Breaks the text into lines of 99 '#' and a newline. Each line still starts with '#', so
        // it stays a comment.
        for (size_t i = 99; i < text.size(); i += 100) text[i] = '\n';
        std::ofstream(atLimit, std::ios::binary) << text;
        // The extra byte is again a '#', so size is the only thing that can get this file refused.
        // Both streams are temporaries that close at the end of their statement, so the files are
        // complete before Load opens them.
        std::ofstream(tooBig, std::ios::binary) << text << '#';
    }
    struct Case {
        std::string path;
        const char* error;  // nullptr: it loads
    };
    // For the endless device the reading itself has to stop at the limit, or the test would not
    // return.
    const Case cases[] = {
        {atLimit, nullptr},
        {tooBig, "is larger than 4 MiB"},
        {"/dev/zero", "is larger than 4 MiB"},  // a device that never ends
        {dir.Path().string(), "is a directory"},
        {(dir / "missing.txt").string(), "cannot be read"},
    };
    for (const Case& c : cases) {
        try {
            auto script = InputScript::Load(c.path);
            EXPECT_EQ(c.error, nullptr) << c.path << " loaded";
            EXPECT_TRUE(script.Commands().empty());
        } catch (const InputScriptError& e) {
            const std::string msg = e.what();
            // Has to be an ASSERT: the next line passes c.error to find, which must not get a null
            // pointer.
            ASSERT_NE(c.error, nullptr) << c.path << ": " << msg;
            EXPECT_NE(msg.find(c.error), std::string::npos) << msg;
            // rfind with position 0 can match only at the start, so this demands that the message
            // begins with the path.
            EXPECT_EQ(msg.rfind("input script " + c.path, 0), 0u) << "names the file: " << msg;
        }
    }
}

TEST(InputScriptParse, JunkBytesShowEscapedInTheError) {
    struct Case {
        std::string line;
        std::string shown;  // as the message quotes the line
    };
    // The last case gives its length of 9 because a plain literal would end at the zero byte and
    // lose " 1 2".
    const Case cases[] = {
        {"5 tap\x01 1 2", "\"5 tap\\x01 1 2\""},
        {std::string("5 \x1b[31mdown 1 2"), "\"5 \\x1b[31mdown 1 2\""},
        {std::string("5 d\xffwn 1 2"), "\"5 d\\xffwn 1 2\""},           // not UTF-8
        {std::string("5 \xe3\x81\x82 1 2"), "\"5 \xe3\x81\x82 1 2\""},  // valid UTF-8 stays
        {std::string("5 up\0 1 2", 9), "\"5 up\\x00 1 2\""},
    };
    for (const Case& c : cases) {
        try {
            (void)InputScript::Parse(c.line + "\n", "s.txt");
            ADD_FAILURE() << "accepted: " << c.shown;
        } catch (const InputScriptError& e) {
            const std::string msg = e.what();
            EXPECT_NE(msg.find(c.shown), std::string::npos) << msg;
            // The whole message is searched, not just the quoted line. The cast matters where char
            // is signed: the valid UTF-8 bytes from 0x80 up would be negative and count as control
            // characters.
            for (char ch : msg) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << msg;
        }
    }
    // A runaway line is cut short in the message.
    try {
        (void)InputScript::Parse("5 " + std::string(100000, 'x') + "\n", "s.txt");
        ADD_FAILURE() << "accepted a runaway line";
    } catch (const InputScriptError& e) {
        // The line holds over 100000 bytes, so staying below 600 proves that the message quotes
        // only a part.
        EXPECT_LT(std::string(e.what()).size(), 600u);
    }
}

// The runtime is a member, so it exists before SetUp runs and each test gets its own.
class InputScriptApply : public ::testing::Test {
protected:
    // The height of 960 is what the tap test's flipped y is computed from.
    void SetUp() override { engine::Screen::SetSize(540, 960); }
    // NewFrame goes first: it moves the input state on from the frame before, and ApplyFrame then
    // adds this frame's events, which the tests read as Began or GetKeyDown.
    void Frame(InputScript& s, long long f) {
        Input::NewFrame();
        s.ApplyFrame(f);
    }
    engine::Runtime rt;
};

// One script line yields two events, the press on frame 2 and the release on frame 3, with no line
// for the release.
TEST_F(InputScriptApply, TapPressesOnItsFrameAndReleasesOnTheNextInScreenCoordinates) {
    TestSupport::TempDir dir;
    std::string path = (dir / "s.txt").string();
    std::ofstream(path) << "2 tap 100 60\n3 key Space\n";
    auto s = InputScript::Load(path);

    Frame(s, 1);
    EXPECT_EQ(Input::TouchCount(), 0);
    Frame(s, 2);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
    // 60 from the top of a screen 960 high is 960 - 60 = 900 from the bottom; x is unchanged.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 900)) << "y from the top becomes y from the bottom";
    // Two lines meet on frame 3: the release of the tap and the press of Space. Neither may
    // displace the other.
    Frame(s, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(Input::GetKeyDown(engine::Key::Space));
    Frame(s, 4);
    // The ended touch is reported for one frame only and is gone on the next.
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetKeyUp(engine::Key::Space));
}

// A name that matches nothing parses well; the miss shows only when its frame is applied, and it
// is logged instead of thrown.
TEST_F(InputScriptApply, ClickWithoutSuchElementLogsTheLine) {
    // The locator is set through a static call and not on the script, so it is cleared here in
    // case another test left one.
    InputScript::SetElementLocator(nullptr);
    auto s = InputScript::Parse("\n4 click Nowhere\n", "s.txt");
    TestSupport::LogCapture log;
    Frame(s, 4);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(log.HasContaining("s.txt line 2")) << "logged: " << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_TRUE(log.HasContaining("Nowhere"));
}

}  // namespace
