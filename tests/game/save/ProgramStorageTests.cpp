// The save store through the real game binary: damaged files refused at start with their bytes
// kept, a data folder or file that cannot be written, a disk that fills up during play, and the
// process killed at random moments while it earns hearts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <thread>

#include "engine/storage/SaveFile.h"
#include "tests/game/save/SaveStoreFixture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

fs::path GameBinary() { return fs::read_symlink("/proc/self/exe").parent_path() / "ondelle"; }

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RunResult {
    int exitCode = -1;
    std::string err;
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Runs the game headless through /bin/sh, with `wrapper` in front (e.g. a resource limit), and
// returns its exit code and what it wrote to stderr. In a 270x480 window, the phone's shape at half
// its size: the store does not care, and llvmpipe draws a quarter of the pixels; taps are in its
// pixels.
RunResult RunGame(const fs::path& dataDir, const std::vector<std::string>& extra, const std::string& wrapper = "") {
    TestSupport::TempDir scratch;
    std::string command = wrapper + " " + Quote(GameBinary().string()) +
                          " --headless --verbose --window 270x480 --fixed-dt 0.02 --data-dir " +
                          Quote(dataDir.string());
    for (const auto& a : extra) command += " " + Quote(a);
    command += " >/dev/null 2>" + Quote((scratch / "err").string());
    const int status =
        std::system(("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1 " + command).c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.err = ReadAll(scratch / "err");
    return r;
}

// Hearts the game reported as saved, in order, from its "SaveSatietyPoint point=N" lines.
std::vector<std::int32_t> AcknowledgedHearts(const std::string& log) {
    static const std::regex line("SaveSatietyPoint point=(-?[0-9]+)");
    std::vector<std::int32_t> values;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        values.push_back(std::stoi((*it)[1].str()));
    return values;
}

fs::path WriteTapScript(const fs::path& path, int firstFrame, int lastFrame) {
    std::ofstream out(path);
    // The first start's daily bonus dialog is collected (odd frames), so the taps reach the water.
    for (int frame = 1; frame < firstFrame + 60; frame += 2) out << frame << " click CollectButton\n";
    // Every other frame: a tap is a press and a release, on the water below the header.
    for (int frame = firstFrame; frame <= lastFrame; frame += 2) out << frame << " tap 135 300\n";
    return path;
}

bool CanMountPrivately() { return std::system("unshare -rm sh -c 'mount -t tmpfs none /mnt' >/dev/null 2>&1") == 0; }

class ProgramStorageTest : public testing::Test {
protected:
    TestSupport::TempDir dir;
    fs::path data = dir / "data";
    fs::path savePath = data / "save.db";

    void SetUp() override { ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary() << " is not built"; }

    // A normal save, as a first run leaves it, with a balance no first run would write.
    void MakeSave() {
        // The day's bonus is collected, so that later runs open on a day already begun.
        const fs::path collect = dir / "collect.txt";
        {
            std::ofstream out(collect);
            for (int frame = 1; frame < 30; frame += 2) out << frame << " click CollectButton\n";
        }
        const RunResult first = RunGame(data, {"--frames", "30", "--input", collect.string()});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        engine::SaveFile(savePath).SetInt("Money", 4321);
        ASSERT_FALSE(fs::exists(savePath.string() + "-wal")) << "closing checkpoints the WAL away";
    }
};

TEST_F(ProgramStorageTest, ADamagedSaveStopsTheStartNamingTheFileAndKeepsEveryByte) {
    MakeSave();
    const std::string good = ReadAll(savePath);
    // The key index's root page, to damage one byte of the copy of "SaveDataVersion" kept there.
    std::size_t indexEntry = 0;
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(savePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_records_1'", -1, &st,
                           nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        const std::size_t page = static_cast<std::size_t>(sqlite3_column_int(st, 0) - 1) * 4096;
        sqlite3_finalize(st);
        sqlite3_close(db);
        indexEntry = good.find("SaveDataVersion", page);
        ASSERT_LT(indexEntry, page + 4096);
    }
    auto editRecord = [&](const std::string& sql) {
        std::ofstream(savePath, std::ios::binary | std::ios::trunc) << good;
        sqlite3* db = nullptr;
        sqlite3_open(savePath.c_str(), &db);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* says;
    };
    const Case cases[] = {
        {"one byte of the key index entry of SaveDataVersion",
         [&] {
             std::string bytes = good;
             bytes[indexEntry + 3] = static_cast<char>(bytes[indexEntry + 3] ^ 0x20);
             std::ofstream(savePath, std::ios::binary | std::ios::trunc) << bytes;
         },
         "is not a valid save database"},
        {"cut by one byte",
         [&] { std::ofstream(savePath, std::ios::binary | std::ios::trunc) << good.substr(0, good.size() - 1); },
         "the file was cut"},
        {"hearts that are not a number",
         [&] { editRecord("UPDATE records SET value = '12x' WHERE key = 'SatietyPoint'"); }, "key \"SatietyPoint\""},
        {"money stored as text",
         [&] { editRecord("UPDATE records SET type = 'string', value = 'lots' WHERE key = 'Money'"); },
         "key \"Money\""},
        {"a purchase list that is not a list",
         [&] { editRecord("UPDATE records SET value = '[5,' WHERE key = 'ItemList'"); }, "key \"ItemList\""},
        {"a food counter below zero", [&] { editRecord("UPDATE records SET value = -3 WHERE key = 'EatFeedNum'"); },
         "key \"EatFeedNum\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        const std::string before = ReadAll(savePath);
        const RunResult run = RunGame(data, {"--frames", "30"});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("save file \"" + savePath.string() + "\""), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(ReadAll(savePath), before) << "the refused file was changed";
        EXPECT_FALSE(fs::exists(savePath.string() + "-wal"));
        EXPECT_FALSE(fs::exists(savePath.string() + "-shm"));
    }
}

// Read-only through a private mount: root ignores permission bits, a read-only mount it cannot.
TEST_F(ProgramStorageTest, AFolderOrFileThatCannotBeWrittenStopsTheStartAndLeavesNoCompanions) {
    if (!CanMountPrivately()) GTEST_SKIP() << "no unprivileged mount namespace here";
    MakeSave();
    const std::string good = ReadAll(savePath);
    struct Case {
        const char* name;
        fs::path mounted;
        std::string says;
    };
    const Case cases[] = {
        // The folder lock is the first thing written there, so it is what says so.
        {"read-only data folder", data,
         "the data folder \"" + data.string() + "\" is not writable (Read-only file system)"},
        {"read-only save file", savePath,
         "save file \"" + savePath.string() + "\" is not writable (Read-only file system)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string mount =
            "unshare -rm sh -c 'mount --bind -o ro \"$0\" \"$0\" && exec \"$@\"' " + Quote(c.mounted.string());
        const RunResult run = RunGame(data, {"--frames", "30"}, mount);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(ReadAll(savePath), good);
        EXPECT_FALSE(fs::exists(savePath.string() + "-wal"));
        EXPECT_FALSE(fs::exists(savePath.string() + "-shm"));
    }
}

// A full disk during play: the write that fails is reported with file, key and reason, the game
// quits through its normal path with exit code 1, and every write acknowledged before it is kept.
TEST_F(ProgramStorageTest, ADiskThatFillsUpDuringPlayStopsTheGameKeepingWhatWasWritten) {
    MakeSave();
    const fs::path taps = WriteTapScript(dir / "taps.txt", 10, 200);
    // Room for the -shm (32 KiB) and a few commits in the -wal, then no more (SIGXFSZ ignored: the
    // write fails instead of killing the game).
    const std::uintmax_t limit =
        std::max<std::uintmax_t>({fs::file_size(savePath), fs::file_size(data / "prefs.db"), 32768}) + 4096;
    const RunResult run = RunGame(data, {"--frames", "240", "--input", taps.string()},
                                  "trap '' XFSZ; exec prlimit --fsize=" + std::to_string(limit) + ":unlimited");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err.find("terminate called"), std::string::npos) << run.err;
    const std::regex failure("save file \"" + savePath.string() + "\": writing key \"[A-Za-z0-9]+\" failed \\(.+\\)");
    EXPECT_TRUE(std::regex_search(run.err, failure)) << run.err;

    // Nothing is reported as saved once the write failed, and the failed one was not.
    const std::vector<std::int32_t> acknowledged = AcknowledgedHearts(run.err);
    EXPECT_EQ(acknowledged, AcknowledgedHearts(run.err.substr(0, run.err.find("failed ("))));
    EXPECT_GE(acknowledged.size(), 2u) << "no tap was saved before the disk filled up:\n" << run.err;
    EXPECT_EQ(SaveTest::IntegrityCheck(savePath), "ok");
    engine::SaveFile save(savePath);
    EXPECT_EQ(save.GetInt("Money"), 4321);
    EXPECT_EQ(save.GetInt("SatietyPoint"), acknowledged.empty() ? 0 : acknowledged.back());

    // With room again the game goes on from there.
    const RunResult next = RunGame(data, {"--frames", "5"});
    EXPECT_EQ(next.exitCode, 0) << next.err;
}

// One game process: started on `data` with the tap script, SIGKILLed `delay` after it has reported
// `afterHearts` heart writes (from the start when 0), so that the kill lands where it is meant to
// whatever the machine's speed. Returns what it wrote to stderr up to the kill, and whether it was
// still running then. Everything the child
// needs is built before fork(): other test threads may hold the allocator's lock.
struct KilledRun {
    std::string err;
    bool killed = false;
};

KilledRun RunAndKill(const fs::path& data, const fs::path& taps, std::size_t afterHearts,
                     std::chrono::milliseconds delay) {
    const std::vector<std::string> args = {
        GameBinary().string(), "--headless", "--verbose",  "--window",    "108x192", "--frames",   "100000",
        "--fixed-dt",          "0.02",       "--data-dir", data.string(), "--input", taps.string()};
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "LP_NUM_THREADS=1"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SDL_", 4) != 0 && std::strncmp(*e, "LP_", 3) != 0) env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    KilledRun run;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], 2);  // dup2 clears close-on-exec on the copy
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(pipeFds[1]);
    const auto started = std::chrono::steady_clock::now();
    const auto giveUp = started + std::chrono::seconds(60);
    auto killAt = afterHearts == 0 ? started + delay : giveUp;
    bool open = child > 0;
    while (open) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(killAt - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{pipeFds[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            open = false;
        else
            run.err.append(buffer, static_cast<std::size_t>(n));
        if (killAt == giveUp && AcknowledgedHearts(run.err).size() >= afterHearts)
            killAt = std::chrono::steady_clock::now() + delay;
    }
    if (child > 0) {
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    close(pipeFds[0]);  // what was still in the pipe was never read: not acknowledged
    return run;
}

// Hundreds of SIGKILLs at random moments, some during the first start: every restart opens the
// file, no file is damaged, and hearts never fall below what the game had reported as saved. Two
// lanes, each on its own data folder, keep both cores of a small machine busy.
TEST_F(ProgramStorageTest, KilledAtRandomWhileEarningHeartsLosesNothingAcknowledged) {
    const char* seconds = std::getenv("ONDELLE_KILL_SECONDS");
    const auto budget = std::chrono::seconds(seconds ? std::atoi(seconds) : 40);
    const fs::path taps = dir / "taps.txt";
    {
        std::ofstream out(taps);
        // A first start opens the daily bonus dialog over the water once the game scene is up;
        // later starts of the day do not. The odd frames collect it, the even ones tap.
        for (int frame = 1; frame < 60; frame += 2) out << frame << " click CollectButton\n";
        for (int frame = 4; frame < 100000; frame += 2) out << frame << " tap 54 120\n";
    }
    const auto start = std::chrono::steady_clock::now();

    struct Lane {
        int kills = 0, firstStartKills = 0, unfinishedStarts = 0, acknowledged = 0;
        std::int32_t highest = 0;
        std::string failure;
    };
    auto runLane = [&](int index, Lane& lane) {
        const fs::path data = dir / ("lane" + std::to_string(index));
        const fs::path save = data / "save.db";
        std::mt19937 random(1234u + static_cast<unsigned>(index));
        std::int32_t floor = 0;  // the hearts every later start must find at least
        // The time budget, but at least ten kills a lane however slow the machine (within four budgets).
        auto goOn = [&] {
            const auto spent = std::chrono::steady_clock::now() - start;
            return (spent < budget || lane.kills < 10) && spent < 4 * budget;
        };
        for (int round = 1; goOn(); ++round) {
            const bool firstStart = round % 10 == 1;
            if (firstStart) {
                fs::remove_all(data);
                floor = 0;
            }
            fs::create_directories(data);
            // First starts die in start-up and their first writes; the others while tapping, a
            // few taps in (the first report is the initial hearts, or the restart's first tap).
            const KilledRun run = firstStart ? RunAndKill(data, taps, 0, std::chrono::milliseconds(random() % 400))
                                             : RunAndKill(data, taps, 2, std::chrono::milliseconds(random() % 500));
            const std::string where = "lane " + std::to_string(index) + " round " + std::to_string(round) + ": ";
            if (!run.killed) {
                lane.failure = where + "the game stopped by itself:\n" + run.err;
                return;
            }
            ++lane.kills;
            if (firstStart) ++lane.firstStartKills;
            // Only whole lines count as acknowledged.
            const std::vector<std::int32_t> acked = AcknowledgedHearts(run.err.substr(0, run.err.rfind('\n') + 1));
            lane.acknowledged += static_cast<int>(acked.size());
            if (!acked.empty()) floor = std::max(floor, acked.back());

            // The restart: the file is sound and holds every acknowledged heart, and at most the one
            // tap more that may have been under way.
            if (!fs::exists(save)) {
                if (floor != 0) lane.failure = where + "the save file vanished after hearts were saved";
                if (floor != 0) return;
                ++lane.unfinishedStarts;
                continue;
            }
            if (const std::string verdict = SaveTest::IntegrityCheck(save); verdict != "ok") {
                lane.failure = where + "integrity_check says " + verdict;
                return;
            }
            try {
                engine::SaveFile file(save);
                Aquarium::SaveDataManager::CheckSaveFile(file);
                if (!file.HasKey("SaveDataVersion")) {
                    if (floor != 0 || !file.Keys().empty())
                        lane.failure = where + "a half-written first start left records behind";
                    if (!lane.failure.empty()) return;
                    ++lane.unfinishedStarts;
                    continue;
                }
                const std::int32_t hearts = file.GetInt("SatietyPoint");
                if (hearts < floor || hearts > floor + 1) {
                    lane.failure = where + "hearts " + std::to_string(hearts) + " after " + std::to_string(floor) +
                                   " were acknowledged";
                    return;
                }
                floor = hearts;
                lane.highest = std::max(lane.highest, hearts);
            } catch (const std::exception& e) {
                lane.failure = where + "the restart cannot open the file: " + e.what();
                return;
            }
        }
    };
    Lane lanes[2];
    std::thread second(runLane, 1, std::ref(lanes[1]));
    runLane(0, lanes[0]);
    second.join();

    int kills = 0, firstStartKills = 0, unfinished = 0, acknowledged = 0;
    for (const Lane& lane : lanes) {
        EXPECT_EQ(lane.failure, "");
        kills += lane.kills;
        firstStartKills += lane.firstStartKills;
        unfinished += lane.unfinishedStarts;
        acknowledged += lane.acknowledged;
    }
    // A last, undisturbed start on what the kills left.
    const RunResult last = RunGame(dir / "lane0", {"--frames", "5"});
    EXPECT_EQ(last.exitCode, 0) << last.err;
    std::cout << "[ figures  ] " << kills << " kills (" << firstStartKills << " in a first start, " << unfinished
              << " before its records were in), " << acknowledged << " heart writes acknowledged, up to "
              << std::max(lanes[0].highest, lanes[1].highest) << " hearts\n";
    EXPECT_GE(kills, 20) << "too few rounds to mean anything";
    EXPECT_GT(acknowledged, kills) << "the kills did not land while hearts were being earned";
}

}  // namespace
