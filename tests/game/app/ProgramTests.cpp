// The program end to end, in-process: command line, first run, fatal storage errors.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "game/content/GameProgram.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TempDir.h"

using Aquarium::Content::GameProgram;

namespace {

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RunCapturingStderr(const std::vector<std::string>& args, std::string& err) {
    testing::internal::CaptureStderr();
    int code = GameProgram::Run(args);
    err = testing::internal::GetCapturedStderr();
    return code;
}

}  // namespace

TEST(Program, BadCommandLinesPrintOneErrorLineAndTheUsageAndExit2) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},          {"--frames"},          {"--frames", "0"},      {"--frames", "ten"},
        {"--fixed-dt", "-1"}, {"--fixed-dt", "abc"}, {"--window", "540"},    {"--window", "10x10"},
        {"--now", "2024-13-01T00:00:00"}, {"--now", "yesterday"}, {"--lang", "ja;rm"}, {"--headless=yes"},
    };
    for (const auto& args : cases) {
        std::string err;
        EXPECT_EQ(RunCapturingStderr(args, err), 2) << args[0];
        EXPECT_EQ(err.rfind("ondelle: ", 0), 0u) << err;
        EXPECT_NE(err.find("usage: ondelle"), std::string::npos) << err;
        // One error line, then the usage.
        EXPECT_EQ(err.substr(err.find('\n') + 1).rfind("usage:", 0), 0u) << err;
    }
}

TEST(Program, HelpAndVersionExitZero) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(GameProgram::Run({"--help"}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("--data-dir"), std::string::npos);
    testing::internal::CaptureStdout();
    EXPECT_EQ(GameProgram::Run({"--version"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("ondelle ", 0), 0u);
}

TEST(Program, FirstHeadlessRunWritesTheInitialRecordsAndTheLeaveTime) {
    ScopedTimeZone tz("Asia/Tokyo");
    TestSupport::TempDir dir;
    std::string err;
    ASSERT_EQ(RunCapturingStderr({"--headless", "--frames", "120", "--fixed-dt", "0.02", "--now",
                                  "2025-03-07T12:00:00", "--data-dir", dir.Path().string()},
                                 err),
              0)
        << err;

    engine::SaveFile save(dir / "save.db");
    // 12:00 in Tokyo is 03:00 UTC.
    const int start = 1741316400;
    EXPECT_EQ(save.GetInt("GameStartTime"), start);
    EXPECT_EQ(save.GetInt("CleanWaterTime"), start);
    EXPECT_EQ(save.GetInt("Money"), 400);
    EXPECT_EQ(save.GetIntList("ItemList"), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(save.GetInt("CurrentCreatureType"), 1);
    EXPECT_EQ(save.GetInt("NumberOfJellyFish1"), 1);
    EXPECT_EQ(save.GetInt("DisplayNumberOfJellyFish1"), 1);
    EXPECT_EQ(save.GetInt("CurrentBackground"), 1);
    EXPECT_EQ(save.GetString("CurrentBGM"), "Underwater_Audio");
    EXPECT_EQ(save.GetString("JellyfishAge1"), "2025/03/07 12:00:00");
    EXPECT_EQ(save.GetInt("SaveDataVersion"), 3);
    EXPECT_FALSE(save.HasKey("TreasureBoxSpawnTimes"));

    engine::Preferences prefs(dir / "prefs.db");
    EXPECT_FLOAT_EQ(prefs.GetFloat("BGMVolume", 0), -20.0f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("SEVolume", 0), -20.0f);
    // Noted on quit, 120 frames of 0.02 s after 12:00:00 local, as local seconds since 1970.
    EXPECT_EQ(prefs.GetString("NotPlayingGameTime", ""), std::to_string(1741348800LL + 2));
}

TEST(Program, ASecondRunKeepsTheSaveData) {
    TestSupport::TempDir dir;
    std::string err;
    ASSERT_EQ(RunCapturingStderr({"--headless", "--frames", "5", "--data-dir", dir.Path().string()}, err), 0) << err;
    {
        engine::SaveFile save(dir / "save.db");
        save.SetInt("Money", 1234);
    }
    ASSERT_EQ(RunCapturingStderr({"--headless", "--frames", "5", "--data-dir", dir.Path().string()}, err), 0) << err;
    engine::SaveFile save(dir / "save.db");
    EXPECT_EQ(save.GetInt("Money"), 1234);
}

TEST(Program, UnreadableStoresStopTheGameAndStayUntouched) {
    for (const std::string file : {"save.db", "prefs.db"}) {
        TestSupport::TempDir dir;
        const std::string garbage = "this is not a database, just some bytes a player left here\n";
        std::ofstream(dir / file, std::ios::binary) << garbage;
        std::string err;
        EXPECT_EQ(RunCapturingStderr({"--headless", "--frames", "10", "--data-dir", dir.Path().string()}, err), 1);
        EXPECT_NE(err.find((dir / file).string()), std::string::npos) << err;
        EXPECT_EQ(ReadBytes(dir / file), garbage);
        EXPECT_FALSE(std::filesystem::exists(dir / (file + "-wal")));
    }
}
