// A writer SIGKILLed at random moments (while creating the file, mid-commit, between writes) must
// leave a file that opens cleanly and holds every write that returned before the kill.

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <random>

#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "tests/engine/storage/StorageFixture.h"
#include "tests/support/CrashHarness.h"

namespace {

using engine::Preferences;
using engine::SaveFile;
using TestSupport::CrashRun;
using TestSupport::WriteUntilKilled;

class CrashSafetyTest : public StorageTest::StorageFixture {};

// Full integrity check, after the store has opened the file.
std::string IntegrityCheck(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return error;
    }
    sqlite3_stmt* statement = nullptr;
    std::string verdict = "no verdict";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    } else {
        verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return verdict;
}

struct CrashFigures {
    int rounds = 0;
    int roundsWithWrites = 0;
    std::int64_t lastAcknowledged = 0;
};

// Runs `rounds` writer children with random kill delays; after each, `check(lo, hi)` must find the
// value written last to lie in [lo, hi]: at least what was acknowledged, at most the write that may
// have been under way. Values keep increasing across rounds, so a stale value cannot pass.
CrashFigures RunKilledWriters(int rounds, const std::function<void(std::int64_t)>& writeStep,
                              const std::filesystem::path& file,
                              const std::function<void(std::int64_t, std::int64_t)>& check) {
    std::mt19937 random(20240501);
    // A quarter of the kills land before or while the child opens the file; the rest after a few
    // acknowledged writes, anywhere in the write cycle that follows.
    std::uniform_int_distribution<int> acknowledgements(-1, 3);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    CrashFigures figures;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const TestSupport::KillPlan plan{std::max(0, acknowledgements(random)),
                                         std::chrono::microseconds(delayMicroseconds(random))};
        const CrashRun run = WriteUntilKilled(writeStep, figures.lastAcknowledged + 1, plan);
        EXPECT_GE(run.Acknowledged, plan.AfterAcknowledgements) << "the writer hung";
        EXPECT_TRUE(run.Killed) << "the writer stopped by itself: " << run.Failure;
        if (!run.Killed) break;
        ++figures.rounds;
        if (run.Acknowledged > 0) ++figures.roundsWithWrites;
        figures.lastAcknowledged = run.LastAcknowledged;
        // The store opens the file first, as the next start of the game would (recovering a hot WAL).
        check(run.LastAcknowledged, run.LastAcknowledged + 1);
        if (std::filesystem::exists(file)) {
            EXPECT_EQ(IntegrityCheck(file), "ok");
        }
    }
    return figures;
}

TEST_F(CrashSafetyTest, SaveFileKeepsEveryAcknowledgedWrite) {
    const auto path = SavePath();
    // Opened lazily inside the child; each child gets its own empty slot through fork.
    auto slot = std::make_shared<std::optional<SaveFile>>();
    auto writeStep = [path, slot](std::int64_t value) {
        if (!*slot) slot->emplace(path);
        const auto v = static_cast<std::int32_t>(value);
        (*slot)->SetInt("Money", v);
        (*slot)->SetString("JellyfishAge1", std::to_string(v));
        (*slot)->SetIntList("ItemList", {v, -v});
    };
    const auto check = [&](std::int64_t lo, std::int64_t hi) {
        SaveFile save(path);
        if (lo == 0 && !save.HasKey("Money")) return;  // killed before the first write ever returned
        const std::int64_t money = save.GetInt("Money");
        EXPECT_GE(money, lo);
        EXPECT_LE(money, hi);
        // The other records are written after "Money" in each step, so they are at most one behind it.
        const std::int64_t age = std::stoll(save.GetString("JellyfishAge1", "0"));
        EXPECT_GE(age, std::max<std::int64_t>(lo, money - 1));
        EXPECT_LE(age, money);
        const auto list = save.GetIntList("ItemList", {0, 0});
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[1], -list[0]);
        EXPECT_GE(list[0], std::max<std::int64_t>(lo, money - 1));
        EXPECT_LE(list[0], money);
    };
    const CrashFigures figures = RunKilledWriters(30, writeStep, path, check);
    std::printf("[ figures  ] %d kills, %d of them after acknowledged writes, %lld writes acknowledged in all\n",
                figures.rounds, figures.roundsWithWrites, static_cast<long long>(figures.lastAcknowledged));
}

TEST_F(CrashSafetyTest, PreferencesKeepEveryAcknowledgedWrite) {
    const auto path = PrefsPath();
    auto slot = std::make_shared<std::optional<Preferences>>();
    auto writeStep = [path, slot](std::int64_t value) {
        if (!*slot) slot->emplace(path);
        (*slot)->SetFloat("BGMVolume", static_cast<float>(value));
    };
    const auto check = [&](std::int64_t lo, std::int64_t hi) {
        Preferences prefs(path);
        const float volume = prefs.GetFloat("BGMVolume", 0.0f);
        EXPECT_GE(volume, static_cast<float>(lo));
        EXPECT_LE(volume, static_cast<float>(hi));
    };
    RunKilledWriters(15, writeStep, path, check);
}

}  // namespace
