// The whole program with the panel open and a script pressing its options: each money press adds
// 10000, and the panel is drawn over the game's frame.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/storage/SaveFile.h"
#include "game/content/GameProgram.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TempDir.h"

using Aquarium::Content::GameProgram;

namespace {

// Runs the complete program headlessly twice on the same input script, once with the panel open
// and once closed, and compares what the runs leave on disk. RunWith writes the script, lets the
// program finish, then collects the exit code, the saved money and the raw screenshot bytes. The
// test checks the same total for both runs and requires the two images to differ.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RunResult {
    int exitCode = -1;
    int money = -1;
    std::string screenshot;
};

RunResult RunWith(const std::filesystem::path& root, const std::string& name, const std::string& script, bool panel) {
    const auto scriptFile = root / (name + ".txt");
    std::ofstream(scriptFile) << script;
    const auto dataDir = root / name;
    const auto shot = root / (name + ".png");
    std::vector<std::string> args = {"--headless", "--frames",          "120",        "--fixed-dt",     "0.02",
                                     "--input",    scriptFile.string(), "--data-dir", dataDir.string(), "--screenshot",
                                     shot.string()};
    // A small window of the phone's shape: the presses go by name, and a quarter of the pixels is drawn.
    args.insert(args.end(), {"--window", "270x480"});
    if (panel) args.push_back("--debug-panel");
    RunResult r;
    testing::internal::CaptureStderr();
    r.exitCode = GameProgram::Run(args);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.exitCode, 0) << err;
    r.screenshot = ReadBytes(shot);
    engine::SaveFile save(dataDir / "save.db");
    r.money = save.GetInt("Money", -1);
    return r;
}

TEST(DebugPanelRun, ScriptedPressesAddMoneyAndThePanelDrawsOverTheGame) {
    ScopedTimeZone tz("Asia/Tokyo");
    TestSupport::TempDir dir;
    const std::string presses = "40 debug AdditionalMoney\n60 debug AdditionalMoney\n80 debug AdditionalMoney\n";
    const RunResult open = RunWith(dir.Path(), "open", presses, true);
    EXPECT_EQ(open.money, 400 + 3 * 10000);

    const RunResult closed = RunWith(dir.Path(), "closed", presses, false);
    EXPECT_EQ(closed.money, 400 + 3 * 10000) << "a script presses options with the panel closed too";
    // ReadBytes gives an empty string for a file it cannot open, so without these two checks one
    // absent screenshot would pass as a difference.
    ASSERT_FALSE(open.screenshot.empty());
    ASSERT_FALSE(closed.screenshot.empty());
    EXPECT_NE(open.screenshot, closed.screenshot) << "the open panel shows in the frame";
}

}  // namespace
