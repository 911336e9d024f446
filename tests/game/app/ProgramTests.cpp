// The program end to end, in-process: command line, first run, fatal storage errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "game/content/GameProgram.h"
#include "game/save/SaveDataManager.h"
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
    // The first start is a new day: the game scene resets the daily counters to that day.
    EXPECT_EQ(save.GetInt("TreasureBoxSpawnTimes"), 0);
    EXPECT_EQ(save.GetInt("WatchPointAddedVideoTimes"), 0);
    EXPECT_EQ(save.GetInt(Aquarium::SaveDataManager::RecordType_DailyBonusResettedDateTime), 20250307);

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

TEST(Program, ScreenshotOfTheLastFrameIsAPhoneSizedPng) {
    TestSupport::TempDir dir;
    const auto shot = dir / "shot.png";
    std::string err;
    ASSERT_EQ(RunCapturingStderr({"--headless", "--frames", "3", "--data-dir", dir.Path().string(), "--screenshot",
                                  shot.string()},
                                 err),
              0)
        << err;
    const std::string png = ReadBytes(shot);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 540);
    EXPECT_EQ(be32(20), 960);
}

TEST(Program, AnUnreadableInputScriptIsABadArgument) {
    TestSupport::TempDir dir;
    std::ofstream(dir / "script.txt") << "0 tap 10 10\n5 wiggle 3\n";
    for (const std::string script : {(dir / "script.txt").string(), (dir / "missing.txt").string()}) {
        std::string err;
        EXPECT_EQ(RunCapturingStderr({"--headless", "--frames", "3", "--data-dir", dir.Path().string(), "--input", script},
                                     err),
                  2);
        EXPECT_NE(err.find(script), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST(Program, NoDisplayIsOneLineThatSuggestsHeadless) {
    TestSupport::TempDir dir;
    const char* oldDriver = std::getenv("SDL_VIDEODRIVER");
    const char* oldDisplay = std::getenv("DISPLAY");
    const char* oldWayland = std::getenv("WAYLAND_DISPLAY");
    std::string savedDriver = oldDriver ? oldDriver : "", savedDisplay = oldDisplay ? oldDisplay : "",
                savedWayland = oldWayland ? oldWayland : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // A chosen driver that cannot open, and no display and no choice at all (where SDL would
    // otherwise fall back to drawing nowhere).
    for (const char* driver : {"x11", static_cast<const char*>(nullptr)}) {
        if (driver) ::setenv("SDL_VIDEODRIVER", driver, 1); else ::unsetenv("SDL_VIDEODRIVER");
        std::string err;
        EXPECT_EQ(RunCapturingStderr({"--frames", "3", "--data-dir", dir.Path().string()}, err), 1);
        EXPECT_NE(err.find("--headless"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    if (oldDriver) ::setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1); else ::unsetenv("SDL_VIDEODRIVER");
    if (oldDisplay) ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (oldWayland) ::setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST(Program, ABrokenCatalogueStopsTheStartWithOneLineNamingTheFile) {
    TestSupport::TempDir assets, data;
    std::filesystem::create_directories(assets / "data");
    std::ofstream(assets / "data" / "shop.json") << R"({"shopData": [ {"productId": 1, "categoryId": 7} ]})";
    const char* before = std::getenv("ONDELLE_ASSET_DIR");
    const std::string previous = before ? before : "";
    ::setenv("ONDELLE_ASSET_DIR", assets.Path().c_str(), 1);
    std::string err;
    const int code = RunCapturingStderr({"--headless", "--frames", "3", "--data-dir", data.Path().string()}, err);
    if (before) ::setenv("ONDELLE_ASSET_DIR", previous.c_str(), 1); else ::unsetenv("ONDELLE_ASSET_DIR");
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("shop.json"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(std::filesystem::exists(data / "save.db")) << "nothing is written before the check";
}
