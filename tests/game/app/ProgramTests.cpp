// The program end to end, in-process: command line, first run, fatal storage errors, the data
// folder's lock, termination signals and where log lines go.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "engine/resources/Resources.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "game/app/LogFile.h"
#include "game/app/ProgramOptions.h"
#include "game/content/GameProgram.h"
#include "game/save/SaveDataManager.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TempDir.h"

using Aquarium::Content::GameProgram;

namespace {

// Runs the whole game through GameProgram::Run and judges it by what it leaves behind: the exit
// status, the captured output and the files in a temporary data folder, reopened once the run has
// returned. The statuses are 0 for a normal end, 1 for a start that was stopped and 2 for bad
// arguments. Where stored times are checked, the tests fix the time zone, the start time and the
// frame step, so the expected seconds can be worked out. Environment variables and signal handlers
// belong to the whole test process, so changes to them have to be undone before the next test.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the exit status and replaces what err held, so one string can serve several runs.
// Fetching the text also ends the capture, which must happen before the next one can begin.
int RunCapturingStderr(const std::vector<std::string>& args, std::string& err) {
    testing::internal::CaptureStderr();
    int code = GameProgram::Run(args);
    err = testing::internal::GetCapturedStderr();
    return code;
}

}  // namespace

TEST(Program, BadCommandLinesPrintOneErrorLineAndTheUsageAndExit2) {
    // Values that cannot be parsed stand beside well-formed ones that are refused for their range,
    // such as a 10x10 window or month 13.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "ten"},
        {"--fixed-dt", "-1"},
        {"--fixed-dt", "abc"},
        {"--window", "540"},
        {"--window", "10x10"},
        {"--now", "2024-13-01T00:00:00"},
        {"--now", "yesterday"},
        {"--lang", "ja;rm"},
        {"--headless=yes"},
        // A step that rounds to nothing; dates a saved int32 time cannot hold.
        {"--fixed-dt", "1e-300"},
        {"--fixed-dt", "10.5"},
        {"--now", "9999-12-31T23:59:59"},
        {"--now", "1969-12-31T12:00:00"},
        {"--seed", "-1"},
        {"--seed", "1.5"},
        {"--ads", "live"},
        {"--gl", "es2"},
        {"--verbose=1"},
    };
    for (const auto& args : cases) {
        std::string err;
        EXPECT_EQ(RunCapturingStderr(args, err), 2) << args[0];
        // rfind from position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(err.rfind("ondelle: ", 0), 0u) << err;
        EXPECT_NE(err.find("usage: ondelle"), std::string::npos) << err;
        // One error line, then the usage.
        EXPECT_EQ(err.substr(err.find('\n') + 1).rfind("usage:", 0), 0u) << err;
    }
}

TEST(Program, OptionBoundsAreInclusive) {
    // The value of --now is read as local time, so the limits below hold only with the zone fixed.
    ScopedTimeZone tz("UTC");
    using Aquarium::App::ParseProgramOptions;
    // In UTC, 03:14:07 on 19 January 2038 is second 2147483647, the largest int32, and one second
    // more is refused. The larger accepted seed is 2^64 - 1, and the next number no longer fits 64
    // bits.
    const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
        {{"--fixed-dt", "0.000001"}, true},
        {{"--fixed-dt", "0.00000099"}, false},
        {{"--fixed-dt", "10"}, true},
        {{"--now", "1970-01-01T00:00:00"}, true},
        {{"--now", "2038-01-19T03:14:07"}, true},
        {{"--now", "2038-01-19T03:14:08"}, false},
        {{"--seed", "18446744073709551615"}, true},
        {{"--seed", "18446744073709551616"}, false},
    };
    for (const auto& [args, ok] : cases) EXPECT_EQ(ParseProgramOptions(args).Ok(), ok) << args[0] << " " << args[1];
    // Midnight 1 January 1970 in Tokyo is 1969 in UTC.
    ScopedTimeZone tokyo("Asia/Tokyo");
    // Tokyo is nine hours ahead, which puts this moment at -32400 seconds, although the same text
    // was accepted under UTC above.
    EXPECT_FALSE(ParseProgramOptions({"--now", "1970-01-01T00:00:00"}).Ok());
    const auto parsed = ParseProgramOptions({"--seed", "42", "--ads", "nofill", "--verbose"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.options.seed, 42u);
    EXPECT_EQ(parsed.options.ads, "nofill");
    EXPECT_TRUE(parsed.options.verbose);
}

TEST(Program, HelpAndVersionExitZeroUnderTheirShortNamesToo) {
    for (const char* help : {"--help", "-h"}) {
        // Captured from stdout, unlike the errors: this is text the player asked for.
        testing::internal::CaptureStdout();
        EXPECT_EQ(GameProgram::Run({help}), 0);
        const std::string text = testing::internal::GetCapturedStdout();
        // Options, keys, files, environment and where bugs go.
        for (const char* part : {"--data-dir", "Ctrl+Q", "F11", "Tab", "save.db", "ondelle.log", "XDG_DATA_HOME",
                                 "ONDELLE_HOUSE_AD_URL", "Report bugs"})
            EXPECT_NE(text.find(part), std::string::npos) << help << " says nothing of " << part;
    }
    for (const char* version : {"--version", "-V"}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(GameProgram::Run({version}), 0);
        const std::string text = testing::internal::GetCapturedStdout();
        EXPECT_EQ(text.rfind("ondelle ", 0), 0u) << version;
        EXPECT_NE(text.find("MIT licence"), std::string::npos) << version;
    }
}

TEST(Program, FirstHeadlessRunWritesTheInitialRecordsAndTheLeaveTime) {
    ScopedTimeZone tz("Asia/Tokyo");
    TestSupport::TempDir dir;
    std::string err;
    // A small window of the phone's shape: the records do not depend on it, and llvmpipe draws a
    // quarter of the pixels.
    ASSERT_EQ(RunCapturingStderr({"--headless", "--frames", "120", "--fixed-dt", "0.02", "--now", "2025-03-07T12:00:00",
                                  "--window", "270x480", "--data-dir", dir.Path().string()},
                                 err),
              0)
        << err;

    // Opened only after the run has returned, so the checks see what reached the disk and not what
    // the game held in memory.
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
    // The age is kept as local wall-clock text, so it reads 12:00 while the start time above is a
    // count of UTC seconds.
    EXPECT_EQ(save.GetString("JellyfishAge1"), "2025/03/07 12:00:00");
    EXPECT_EQ(save.GetInt("SaveDataVersion"), 3);
    // The first start is a new day, but its bonus dialog was never closed: the day is begun only
    // by collecting, so the next start offers the bonus again. The counters start at 0.
    EXPECT_EQ(save.GetInt("TreasureBoxSpawnTimes", 0), 0);
    EXPECT_EQ(save.GetInt("WatchPointAddedVideoTimes"), 0);
    EXPECT_EQ(save.GetInt(Aquarium::SaveDataManager::RecordType_DailyBonusResettedDateTime), 0);

    // The leave time below uses another scale than the save's times. It counts the local clock
    // reading as if it were UTC, which gives 1741348800, nine hours (32400 s) more than start. The
    // 120 frames add 2.4 s, cut to 2 whole seconds.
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
        // The block closes this store before the second run opens the same file.
        engine::SaveFile save(dir / "save.db");
        // Any amount other than the 400 of a first run will do: if the second run set up the save
        // again, 400 would be back.
        save.SetInt("Money", 1234);
    }
    ASSERT_EQ(RunCapturingStderr({"--headless", "--frames", "5", "--data-dir", dir.Path().string()}, err), 0) << err;
    engine::SaveFile save(dir / "save.db");
    EXPECT_EQ(save.GetInt("Money"), 1234);
}

TEST(Program, UnreadableStoresStopTheGameAndStayUntouched) {
    // One store at a time is filled with garbage while the other does not exist, so each has to be
    // refused on its own account.
    for (const std::string file : {"save.db", "prefs.db"}) {
        TestSupport::TempDir dir;
        const std::string garbage = "this is not a database, just some bytes a player left here\n";
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the game starts.
        std::ofstream(dir / file, std::ios::binary) << garbage;
        std::string err;
        EXPECT_EQ(RunCapturingStderr({"--headless", "--frames", "10", "--data-dir", dir.Path().string()}, err), 1);
        EXPECT_NE(err.find((dir / file).string()), std::string::npos) << err;
        EXPECT_EQ(ReadBytes(dir / file), garbage);
        // SQLite names its write-ahead log this way. Finding none shows that the refused file did
        // not get a journal beside it.
        EXPECT_FALSE(std::filesystem::exists(dir / (file + "-wal")));
    }
}

TEST(Program, ScreenshotOfTheLastFrameIsAPhoneSizedPng) {
    TestSupport::TempDir dir;
    const auto shot = dir / "shot.png";
    std::string err;
    ASSERT_EQ(
        RunCapturingStderr(
            {"--headless", "--frames", "3", "--data-dir", dir.Path().string(), "--screenshot", shot.string()}, err),
        0)
        << err;
    const std::string png = ReadBytes(shot);
    // Eight bytes of signature, eight of chunk length and type, then four each for width and
    // height make 24, so the reads at 16 and 20 stay inside the string.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG stores its numbers with the high byte first. The casts matter because char may be
    // signed: the height 960 is 3 * 256 + 192, and 192 read as a signed char would be -64 and
    // spoil the sum.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    // No --window is given, so this is also the size the game takes by default.
    EXPECT_EQ(be32(16), 540);
    EXPECT_EQ(be32(20), 960);
}

TEST(Program, AnUnreadableInputScriptIsABadArgument) {
    TestSupport::TempDir dir;
    std::ofstream(dir / "script.txt") << "0 tap 10 10\n5 wiggle 3\n";
    // One script exists but holds an unknown action on its second line, the other does not exist.
    // Both count as bad arguments and the message has to name the file.
    for (const std::string& script : {(dir / "script.txt").string(), (dir / "missing.txt").string()}) {
        std::string err;
        EXPECT_EQ(RunCapturingStderr(
                      {"--headless", "--frames", "3", "--data-dir", dir.Path().string(), "--input", script}, err),
                  2);
        EXPECT_NE(err.find(script), std::string::npos) << err;
        // A single line break means that the usage text is left out here, unlike after a bad
        // option.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST(Program, NoDisplayIsOneLineThatSuggestsHeadless) {
    TestSupport::TempDir dir;
    const char* oldDriver = std::getenv("SDL_VIDEODRIVER");
    const char* oldDisplay = std::getenv("DISPLAY");
    const char* oldWayland = std::getenv("WAYLAND_DISPLAY");
    // Copied because changing the environment may invalidate what getenv returned. The old
    // pointers are used afterwards only to tell whether a variable was set.
    std::string savedDriver = oldDriver ? oldDriver : "", savedDisplay = oldDisplay ? oldDisplay : "",
                savedWayland = oldWayland ? oldWayland : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // A chosen driver that cannot open, and no display and no choice at all (where SDL would
    // otherwise fall back to drawing nowhere).
    for (const char* driver : {"x11", static_cast<const char*>(nullptr)}) {
        // A null driver stands for no choice, and the variable then has to be absent and not just
        // empty.
        if (driver)
            ::setenv("SDL_VIDEODRIVER", driver, 1);
        else
            ::unsetenv("SDL_VIDEODRIVER");
        std::string err;
        EXPECT_EQ(RunCapturingStderr({"--frames", "3", "--data-dir", dir.Path().string()}, err), 1);
        EXPECT_NE(err.find("--headless"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // A variable that did not exist before is removed again, since an empty one is a different
    // state.
    if (oldDriver)
        ::setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    else
        ::unsetenv("SDL_VIDEODRIVER");
    // The loop never sets the two display variables, so they need work only if they existed
    // before.
    if (oldDisplay) ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (oldWayland) ::setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

TEST(Program, ABrokenCatalogueStopsTheStartWithOneLineNamingTheFile) {
    TestSupport::TempDir assets, data;
    std::filesystem::create_directories(assets / "data");
    // This parses as JSON, but the entry lacks fields such as the price, so the check of its
    // contents has to stop the start.
    std::ofstream(assets / "data" / "shop.json") << R"({"shopData": [ {"productId": 1, "categoryId": 7} ]})";
    const char* before = std::getenv("ONDELLE_ASSET_DIR");
    const std::string previous = before ? before : "";
    ::setenv("ONDELLE_ASSET_DIR", assets.Path().c_str(), 1);
    std::string err;
    // The status is kept so that the environment can be put back before anything is checked.
    const int code = RunCapturingStderr({"--headless", "--frames", "3", "--data-dir", data.Path().string()}, err);
    if (before)
        ::setenv("ONDELLE_ASSET_DIR", previous.c_str(), 1);
    else
        ::unsetenv("ONDELLE_ASSET_DIR");
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("shop.json"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(std::filesystem::exists(data / "save.db")) << "nothing is written before the check";
}

namespace {

// Opens the preferences itself, so it is for use after a run has ended. An empty result means that
// no leave time was noted.
std::string PrefsLeaveTime(const std::filesystem::path& dir) {
    engine::Preferences prefs(dir / "prefs.db");
    return prefs.GetString("NotPlayingGameTime", "");
}

}  // namespace

TEST(Program, BadCataloguesStopTheStartWithOneLineThatSaysWhatIsWrong) {
    struct Case {
        const char* name;
        std::optional<std::string> json;  // nullopt: shop.json is a folder
        std::vector<std::string> says;
    };
    // An entry without its braces and with no price, so each case can add the price it needs or
    // leave it out.
    const std::string entry4 = R"("productId": 4, "enable": true, "sortOrder": 1, "categoryId": 0, "name": "A",)"
                               R"( "detail": "", "prefabFileName": "Jellyfish4", "currencyType": 0)";
    // Entries are counted from 0, so the first case must name entry 1. Its 1e400 is beyond a
    // double, whose largest value is about 1.8e308. The last price is 2^32: cut down to 32 bits it
    // would become 0, so it has to be refused before it is narrowed.
    const std::vector<Case> cases = {
        {"a price past the double range",
         R"({"shopData": [ {"productId": 1}, {)" + entry4 + R"(, "price": 1e400} ]})",
         {"entry 1 (productId 4): field \"price\"", "number overflow"}},
        {"a folder", std::nullopt, {"is a folder"}},
        {"malformed JSON", R"({"shopData": [ {"productId": 4,)", {"not valid JSON"}},
        {"a missing field",
         "{\"shopData\": [ {" + entry4 + "} ]}",
         {"entry 0 (productId 4)", "field \"price\" is missing"}},
        {"an out-of-range integer",
         R"({"shopData": [ {)" + entry4 + R"(, "price": 4294967296} ]})",
         {"field \"price\" is out of the int32 range"}},
    };
    for (const Case& c : cases) {
        TestSupport::TempDir assets, data;
        std::filesystem::create_directories(assets / "data");
        // Without a text a folder is made under the file's name, so the path exists but cannot be
        // read as a file.
        if (c.json)
            std::ofstream(assets / "data" / "shop.json") << *c.json;
        else
            std::filesystem::create_directories(assets / "data" / "shop.json");
        ScopedEnv assetDir("ONDELLE_ASSET_DIR", assets.Path().string());
        std::string err;
        EXPECT_EQ(RunCapturingStderr({"--headless", "--frames", "3", "--data-dir", data.Path().string()}, err), 1)
            << c.name;
        // One line break only: the player gets a single message, however deep in the catalogue the
        // error lies.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
        EXPECT_NE(err.find("shop.json"), std::string::npos) << c.name << ": " << err;
        for (const std::string& part : c.says) EXPECT_NE(err.find(part), std::string::npos) << c.name << ": " << err;
        EXPECT_FALSE(std::filesystem::exists(data / "save.db")) << c.name;
    }
}

TEST(Program, ABadTextTableStopsTheStartWithOneLineThatSaysWhatIsWrong) {
    // Looked up before the asset folder is changed below, while the path still leads to the
    // shipped file.
    const std::string shippedCatalogue = engine::Resources::AssetPath("data/shop.json");
    struct Case {
        const char* name;
        std::string json;
        const char* says;
    };
    // The repeated key stands inside one object, where a parser could quietly keep just one of the
    // values. The message quotes the second one, B.
    const Case cases[] = {
        {"a key twice", R"({"LocalizeDataList": [{"key": "A", "key": "B"}]})", "entry 0 (key \"B\"): duplicate key"},
        {"malformed JSON", R"({"LocalizeDataList": [)", "not valid JSON at line 1"},
    };
    for (const Case& c : cases) {
        TestSupport::TempDir assets, data;
        std::filesystem::create_directories(assets / "data");
        // A good catalogue has to be there, or the start would stop at shop.json and never show
        // the text table's error.
        std::filesystem::copy_file(shippedCatalogue, assets / "data" / "shop.json");
        std::ofstream(assets / "data" / "localize.json") << c.json;
        ScopedEnv assetDir("ONDELLE_ASSET_DIR", assets.Path().string());
        std::string err;
        EXPECT_EQ(RunCapturingStderr({"--headless", "--frames", "3", "--data-dir", data.Path().string()}, err), 1)
            << c.name;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
        EXPECT_NE(err.find("localize.json"), std::string::npos) << c.name << ": " << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.name << ": " << err;
        EXPECT_FALSE(std::filesystem::exists(data / "save.db")) << c.name;
    }
}

TEST(Program, ASecondGameOnTheSameDataFolderSaysSoAndExits1) {
    TestSupport::TempDir dir;
    const std::string lockPath = (dir / engine::DataFolderLock::FileName).string();
    // Another process holds the lock, as a running game would.
    int ready[2];
    // The pipe tells the parent when the child really has the lock. Without it the game could
    // start first and find the folder free.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Only system calls between fork and exit: the parent may have had other threads.
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(3);
        (void)!::write(ready[1], "x", 1);
        // pause returns after a handled signal, so it is repeated: the child keeps the lock until
        // it is killed.
        for (;;) ::pause();
    }
    char byte = 0;
    // Blocks until the child's byte arrives, which it writes only after flock has succeeded.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);

    std::string err;
    EXPECT_EQ(RunCapturingStderr({"--headless", "--frames", "3", "--data-dir", dir.Path().string()}, err), 1);
    // The whole output is compared, so nothing else may be printed, neither usage nor log lines.
    EXPECT_EQ(err, "Ondelle is already running with data folder " + dir.Path().string() + "\n");
    // The lock has to be tried before any store is opened, or a refused start would already have
    // created this file.
    EXPECT_FALSE(std::filesystem::exists(dir / "save.db"));
    EXPECT_FALSE(std::filesystem::exists(dir / Aquarium::App::LogFile::FileName)) << "the running game's log is kept";

    // Killed, the holder leaves the file but not the lock: the next game starts.
    ::kill(holder, SIGKILL);
    int status = 0;
    // Waits for the real end of the child, since the kernel drops its lock only when the process
    // is gone; kill by itself just sends the signal.
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    // The file is still there, so the successful start below shows that the lock decides and not
    // the file's existence.
    ASSERT_TRUE(std::filesystem::exists(lockPath));
    EXPECT_EQ(RunCapturingStderr({"--headless", "--frames", "3", "--data-dir", dir.Path().string()}, err), 0) << err;
    EXPECT_TRUE(std::filesystem::exists(dir / "save.db"));

    // Within one process too, a held lock keeps a game out and its release lets the next one in.
    {
        engine::DataFolderLock held(dir.Path());
        ASSERT_TRUE(held.Held());
        // The second lock object is a temporary that is gone after this statement, and its refusal
        // must not disturb the one being held.
        EXPECT_EQ(engine::DataFolderLock(dir.Path()).GetStatus(), engine::DataFolderLock::Status::Busy);
    }
    EXPECT_TRUE(engine::DataFolderLock(dir.Path()).Held());

    // Deleting the lock file under a running game does not let a second one in.
    {
        engine::DataFolderLock held(dir.Path());
        ASSERT_TRUE(held.Held());
        ASSERT_TRUE(std::filesystem::remove(lockPath));
        // A flock belongs to the opened file and not to its name, so a new file made at this path
        // could be locked freely. The answer must be Busy all the same.
        EXPECT_EQ(engine::DataFolderLock(dir.Path()).GetStatus(), engine::DataFolderLock::Status::Busy);
        ASSERT_TRUE(std::filesystem::remove(lockPath));  // the refused attempt made a new one
        // The same refusal through the whole program, again with the lock file missing at the
        // start.
        EXPECT_EQ(RunCapturingStderr({"--headless", "--frames", "3", "--data-dir", dir.Path().string()}, err), 1);
        EXPECT_EQ(err, "Ondelle is already running with data folder " + dir.Path().string() + "\n");
    }
    EXPECT_TRUE(engine::DataFolderLock(dir.Path()).Held()) << "and its end lets the next one in";
}

TEST(Program, TerminationSignalsQuitThroughTheQuitPath) {
    // With UTC the leave time, counted in local seconds, can be compared directly with start.
    ScopedTimeZone tz("UTC");
    const long long start = 1741348800;  // 2025-03-07 12:00:00
    const long long frames = 20000;      // far more than the signal lets run
    // Each signal gets a fresh folder, so the log that the sender watches and the leave time both
    // belong to this run alone.
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        TestSupport::TempDir dir;
        // Sends the signal once the game scene has placed the first jellyfish (the leave time is
        // the game scene's to note), read from the log file, which is written line by line.
        std::thread sender([&] {
            const auto log = dir / Aquarium::App::LogFile::FileName;
            // Looks every 5 ms, at most 6000 times, so for about 30 seconds. After that the signal
            // is sent anyway, and the checks below decide.
            for (int i = 0; i < 6000 && ReadBytes(log).find("GetInitialPosition") == std::string::npos; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ::kill(::getpid(), signal);
        });
        std::string err;
        const int code =
            RunCapturingStderr({"--headless", "--frames", std::to_string(frames), "--fixed-dt", "0.02", "--now",
                                "2025-03-07T12:00:00", "--window", "270x480", "--data-dir", dir.Path().string()},
                               err);
        // Joined before any ASSERT can leave the function, because destroying a thread that is
        // still joinable ends the whole test process.
        sender.join();
        EXPECT_EQ(code, 0) << strsignal(signal) << ": " << err;
        const std::string leave = PrefsLeaveTime(dir.Path());
        // stoll throws on an empty string, so a missing time has to end the test here.
        ASSERT_FALSE(leave.empty()) << strsignal(signal) << ": the quit path did not note the leave time";
        const long long left = std::stoll(leave);
        EXPECT_GE(left, start) << strsignal(signal);
        // All 20000 frames of 0.02 s would note start + 400, so anything less shows that the
        // signal cut the run short.
        EXPECT_LT(left, start + static_cast<long long>(frames * 0.02)) << strsignal(signal) << ": it ran to the end";
    }
    // The handlers were the game's own: the test process has its old ones back.
    struct sigaction now {};
    ::sigaction(SIGHUP, nullptr, &now);
    // The null new action above makes sigaction only report the handler in place, here for SIGHUP
    // alone.
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST(Program, CtrlQQuitsThroughTheQuitPath) {
    ScopedTimeZone tz("UTC");
    TestSupport::TempDir dir;
    // Q alone does nothing; held with Ctrl it quits (once the game scene runs, on frame 40).
    std::ofstream(dir / "quit.txt") << "30 key Q\n40 key LeftControl\n40 key Q\n";
    std::string err;
    // Frames count from 0, so a quit on frame 40 comes after 41 frames, 20.5 s, noted as 20. Had Q
    // alone quit on frame 30, the time would be 15; had the chord been missed, the 1000 frames
    // would give 500.
    ASSERT_EQ(RunCapturingStderr(
                  {"--headless", "--frames", "1000", "--fixed-dt", "0.5", "--now", "2025-03-07T12:00:00", "--window",
                   "270x480", "--input", (dir / "quit.txt").string(), "--data-dir", dir.Path().string()},
                  err),
              0)
        << err;
    // 41 frames of half a second, then the quit path.
    EXPECT_EQ(PrefsLeaveTime(dir.Path()), std::to_string(1741348800LL + 20));
}

TEST(Program, EveryLineGoesToTheLogFileAndOnlyWarningsAndErrorsToTheTerminal) {
    TestSupport::TempDir dir;
    // Clicking an element that does not exist gives a certain error line, yet the run goes on and
    // still ends with status 0.
    std::ofstream(dir / "script.txt") << "2 click NoSuchButton\n";
    // The data folder has to stay the last argument, because the verbose run below replaces it
    // through back().
    const std::vector<std::string> args = {
        "--headless", "--frames",         "5", "--fixed-dt", "0.02", "--input", (dir / "script.txt").string(),
        "--data-dir", dir.Path().string()};
    const std::string info = "SaveEatFeedNum feedNum=0";  // logged with colour mark-up, which the file leaves out
    const std::string error = "no active UI element named \"NoSuchButton\"";

    std::string err;
    ASSERT_EQ(RunCapturingStderr(args, err), 0) << err;
    const std::string log = ReadBytes(dir / "ondelle.log");
    // The space in front and the line break behind show that the message stands alone between the
    // time stamp and the end of its line.
    EXPECT_NE(log.find(" " + info + "\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("<color="), std::string::npos) << log;
    EXPECT_NE(log.find("[error] " + (dir / "script.txt").string() + " line 1: " + error), std::string::npos) << log;
    EXPECT_NE(log.find(" ondelle: quit (exit status 0)\n"), std::string::npos) << "the quit is logged:\n" << log;
    EXPECT_EQ(err.find("SaveEatFeedNum"), std::string::npos) << err;
    EXPECT_NE(err.find(error), std::string::npos) << err;
    // Walks over every line on the terminal and not just the expected one, so an untagged message
    // from anywhere in the run is caught.
    for (size_t at = 0, next; at < err.size(); at = next + 1) {
        next = err.find('\n', at);
        const std::string line = err.substr(at, next - at);
        EXPECT_TRUE(line.rfind("[error] ", 0) == 0 || line.rfind("[warning] ", 0) == 0) << line;
    }

    // --verbose shows every line; stderr is not a terminal here, so without the colour mark-up.
    std::vector<std::string> verbose = args;
    TestSupport::TempDir fresh;
    verbose.back() = fresh.Path().string();  // a first run again, so the initial data is logged
    // Added only after the folder has been replaced, since from here on back() is this flag.
    verbose.push_back("--verbose");
    ASSERT_EQ(RunCapturingStderr(verbose, err), 0) << err;
    // The line break in front means that the message starts its line, with no time stamp before
    // it.
    EXPECT_NE(err.find("\nSaveEatFeedNum feedNum=0\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("<color="), std::string::npos) << err;
    // The same lines as the file, which adds the time in front of each ("2027-01-02 21:56:11.123 ").
    std::string unstamped;
    const std::string freshLog = ReadBytes(fresh / "ondelle.log");
    for (size_t at = 0, next; at < freshLog.size(); at = next + 1) {
        next = freshLog.find('\n', at);
        // The stamp takes 23 characters and the space after it one, so the message begins at 24
        // and is next - at - 24 long.
        unstamped += freshLog.substr(at + 24, next - at - 24) + "\n";
    }
    // Comparing the whole texts also checks the order and the severity tags, and that no line went
    // to just one of the two places.
    EXPECT_EQ(err, unstamped);

    // The run before is kept beside the next one.
    ASSERT_EQ(RunCapturingStderr(args, err), 0) << err;
    // The verbose run used its own folder, so this is only the second run here and the first one's
    // log has moved exactly one step, unchanged.
    EXPECT_EQ(ReadBytes(dir / "ondelle.1.log"), log);
}
