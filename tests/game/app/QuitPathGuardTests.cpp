// What escapes the frame loop ends the game through the quit path with one line, never an abort.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/storage/StorageError.h"
#include "game/app/QuitPathGuard.h"
#include "tests/support/LogCapture.h"

using Aquarium::App::QuitPathGuard;

TEST(QuitPathGuard, AnEscapingErrorIsOneLineThenTheQuitPath) {
    struct Case {
        const char* name;
        std::function<int()> frames;
        // Makes the quit callback throw after it has been counted, so a failing quit path still
        // shows up as one run.
        bool quitThrows;
        int code;
        int quits;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"a normal end", [] { return 0; }, false, 0, 0, {}},
        {"a failed screenshot keeps its status", [] { return 1; }, false, 1, 0, {}},
        {"an exception",
         []() -> int { throw std::out_of_range("DateTime: result is outside years 1 to 9999"); },
         false,
         1,
         1,
         {"ondelle: stopped by an unexpected error: DateTime: result is outside years 1 to 9999"}},
        {"an exception, then a failing quit path",
         []() -> int { throw std::runtime_error("first"); },
         true,
         1,
         1,
         {"ondelle: stopped by an unexpected error: first", "ondelle: the quit path failed too: second"}},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps one case's lines out of the next one's count.
        TestSupport::LogCapture log;
        int quits = 0;
        const int code = QuitPathGuard::Run(c.frames, [&] {
            ++quits;
            if (c.quitThrows) throw std::runtime_error("second");
        });
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(quits, c.quits) << c.name;
        // Stops the test on a count mismatch, since the loop below indexes the captured lines by
        // the expected count.
        ASSERT_EQ(log.Lines().size(), c.lines.size()) << c.name;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(log.Lines()[i].text, c.lines[i]) << c.name;
            EXPECT_EQ(log.Lines()[i].level, engine::LogLevel::Error) << c.name;
        }
    }
}

TEST(QuitPathGuard, AStorageErrorGoesOnUpWithoutTheQuitPathWritingToTheStore) {
    TestSupport::LogCapture log;
    int quits = 0;
    EXPECT_THROW(QuitPathGuard::Run([]() -> int { throw engine::CorruptFileError("save.db", "", "save.db: corrupt"); },
                                    [&] { ++quits; }),
                 engine::CorruptFileError);
    // Both checks matter: no quit path run and no log line means the caller receives the error
    // with nothing done about it yet.
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(log.Lines().empty());
}
