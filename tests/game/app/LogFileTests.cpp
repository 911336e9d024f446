// The program's log file: older runs move down one step, the oldest goes, and a run's file is capped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "engine/core/Log.h"
#include "game/app/LogFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using Aquarium::App::LogFile;

namespace {

// Works on real files in a temporary folder: lines go in through engine::Log while a LogFile
// object is alive, and Read fetches the raw bytes for comparison. Run 0 is the file being written
// and higher numbers are older runs. Opening a LogFile does the shifting, so the older files must
// be in place before it is constructed.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(LogFile, StartingARunKeepsTheLastRunsAndDropsTheOldest) {
    TestSupport::TempDir dir;
    // Fills every slot, 0 to KeptRuns, with its own number, so the next start has to move them all
    // and push the last one out.
    for (int run = 0; run <= LogFile::KeptRuns; ++run)
        std::ofstream(LogFile::RunFile(dir.Path(), run)) << "run " << run << "\n";
    TestSupport::LogCapture quiet;
    {
        // The inner block ends the object's life, so the line logged after it must not reach the
        // file.
        LogFile file(dir.Path());
        ASSERT_TRUE(file.IsOpen()) << file.Error();
        engine::Log::Info("<color=yellow>now</color>");
        engine::Log::Warning("careful");
    }
    engine::Log::Info("after the file closed");
    // Every line stamped with the time; the colour mark-up is the terminal's, not the file's.
    const std::regex expected(
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} now\n"
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[warning\\] careful\n");
    const std::string text = Read(dir / "ondelle.log");
    // regex_match has to cover the whole text, so one extra line fails it.
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
    // Each text is found one slot higher than it was written: "run 0" is now in file 1.
    for (int run = 1; run <= LogFile::KeptRuns; ++run)
        EXPECT_EQ(Read(LogFile::RunFile(dir.Path(), run)), "run " + std::to_string(run - 1) + "\n") << run;
    EXPECT_FALSE(std::filesystem::exists(LogFile::RunFile(dir.Path(), LogFile::KeptRuns + 1)));
}

TEST(LogFile, ARunStopsWritingAtTheCapWithALineThatSaysSo) {
    TestSupport::TempDir dir;
    TestSupport::LogCapture quiet;
    LogFile file(dir.Path());
    const std::string line(400, 'z');
    // Counts only the 400 letters and not the time stamp, so more than twice the cap is offered.
    for (std::size_t written = 0; written < 2 * LogFile::MaxBytes; written += line.size()) engine::Log::Info(line);
    const auto size = std::filesystem::file_size(dir / "ondelle.log");
    EXPECT_LE(size, LogFile::MaxBytes + 200);
    // The size must lie between 800 bytes below the cap and 200 above it: writing may not stop
    // early, and the closing line gets a little room.
    EXPECT_GT(size, LogFile::MaxBytes - 2 * line.size());
    const std::string text = Read(dir / "ondelle.log");
    EXPECT_NE(text.find("reached its size limit", text.size() - 200), std::string::npos);
}
