// Two scripted fixed-step runs of the whole program with the same arguments give the same bytes:
// the same last-frame screenshot and the same save records. Nothing may read the system's
// randomness or clock in such a run.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Worker.h"
#include "game/app/ProgramOptions.h"
#include "game/content/GameProgram.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TempDir.h"

using Aquarium::Content::GameProgram;

namespace {

// Runs the whole program inside the test process and compares what it leaves on disk. Each run
// gets its own data folder and screenshot path, and its exit code, raw image bytes and save rows
// are gathered into one result. Pairs of results from equal arguments must match, and two
// different seeds must give different pictures. A second test checks the seed rule on parsed
// options alone, without running the game.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every record of a save file as "key|type|value", in key order.
std::vector<std::string> Records(const std::filesystem::path& file) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, so it is closed here too.
        // The empty list returned then fails the caller's minimum record count.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM records ORDER BY key", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto text = [&](int col) {
                // A NULL column gives a null pointer, from which a std::string must not be built.
                const unsigned char* t = sqlite3_column_text(st, col);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("NULL");
            };
            out.push_back(text(0) + "|" + text(1) + "|" + text(2));
        }
    }
    // The statement must be finalized before the connection closes; if prepare failed, st is null
    // and this does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Half the phone layout's size each way, the same shape (the UI keeps its layout and scales to
// the width): what is repeated does not depend on the size, and llvmpipe draws a quarter of the
// pixels. Taps are in the window's pixels, so in halves of the 540x960 layout's.
constexpr const char* SmallWindow = "270x480";

struct RunOutput {
    int exitCode = -1;
    std::string screenshot;
    std::vector<std::string> records;
};

RunOutput RunOnce(const std::filesystem::path& root, const std::string& name, const std::filesystem::path& script,
                  std::vector<std::string> extra, const char* window = SmallWindow) {
    const auto dataDir = root / name;
    const auto shot = root / (name + ".png");
    std::vector<std::string> args = {"--headless",     "--frames",     "200",           "--fixed-dt",
                                     "0.02",           "--input",      script.string(), "--data-dir",
                                     dataDir.string(), "--screenshot", shot.string()};
    if (window) args.insert(args.end(), {"--window", window});
    args.insert(args.end(), extra.begin(), extra.end());
    RunOutput r;
    testing::internal::CaptureStderr();
    r.exitCode = GameProgram::Run(args);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.exitCode, 0) << err;
    r.screenshot = ReadBytes(shot);
    r.records = Records(dataDir / "save.db");
    return r;
}

}  // namespace

TEST(RepeatableRun, TwoScriptedFixedStepRunsGiveTheSameScreenshotAndSaveRecords) {
    ScopedTimeZone tz("Asia/Tokyo");
    TestSupport::TempDir dir;
    const auto script = dir / "taps.txt";
    // Taps on the water drop food (random drift) and move the camera; the jellyfish wander.
    std::ofstream(script) << "20 tap 135 250\n60 tap 75 350\n61 tap 200 150\n120 tap 135 240\n";

    struct Case {
        const char* label;
        std::vector<std::string> extra;
    };
    const std::vector<Case> cases = {{"fixed step, no seed", {"--now", "2026-05-01T10:00:00"}},
                                     {"given seed", {"--now", "2026-05-01T10:00:00", "--seed", "424242"}},
                                     {"fixed step, no --now", {}}};
    std::vector<RunOutput> firsts;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        RunOutput a = RunOnce(dir.Path(), "case" + std::to_string(i) + "a", script, cases[i].extra);
        RunOutput b = RunOnce(dir.Path(), "case" + std::to_string(i) + "b", script, cases[i].extra);
        ASSERT_GT(a.screenshot.size(), 1000u);
        ASSERT_GT(a.records.size(), 10u);
        EXPECT_TRUE(a.screenshot == b.screenshot) << "the two screenshots differ";
        EXPECT_EQ(a.records, b.records);
        firsts.push_back(std::move(a));
    }
    // The seed is what fixes the picture: another seed, another tank.
    EXPECT_FALSE(firsts[0].screenshot == firsts[1].screenshot) << "the seed made no difference";
}

// The same scripted run on a 3.3 core and on an ES 3.0 context: the same save records, and
// pictures that differ by at most MaxChannelDifference in any channel of any pixel. llvmpipe
// draws both alike; the bound leaves room for the precision an ES driver may choose.
TEST(RepeatableRun, ACoreAndAnEsRunOfOneScriptSaveTheSameAndDrawAlikeWithinTheBound) {
    constexpr int MaxChannelDifference = 2;
    ScopedTimeZone tz("Asia/Tokyo");
    TestSupport::TempDir dir;
    const auto script = dir / "taps.txt";
    std::ofstream(script) << "20 tap 270 500\n40 tap 150 700\n";
    const std::vector<std::string> extra = {"--now", "2026-05-01T10:00:00", "--frames", "80"};
    auto withGl = [&](const char* kind) {
        std::vector<std::string> args = extra;
        args.insert(args.end(), {"--gl", kind});
        return args;
    };
    // At the default size: the pictures are what is compared.
    RunOutput core = RunOnce(dir.Path(), "core", script, withGl("core"), nullptr);
    RunOutput es = RunOnce(dir.Path(), "es", script, withGl("es3"), nullptr);
    ASSERT_GT(core.records.size(), 10u);
    EXPECT_EQ(core.records, es.records);

    auto decode = [](const std::string& png, int& w, int& h) {
        int n = 0;
        unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                                    static_cast<int>(png.size()), &w, &h, &n, 4);
        std::vector<unsigned char> pixels;
        if (data) pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(data);
        return pixels;
    };
    int cw = 0, ch = 0, ew = 0, eh = 0;
    const auto a = decode(core.screenshot, cw, ch), b = decode(es.screenshot, ew, eh);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(cw, ew);
    ASSERT_EQ(ch, eh);
    int worst = 0;
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int d = std::abs(int(a[i]) - int(b[i]));
        worst = std::max(worst, d);
        differing += d > 0;
    }
    EXPECT_LE(worst, MaxChannelDifference) << differing << " channels differ";
}

TEST(RepeatableRun, TheSeedComesFromTheCommandLineElseAFixedStepFixesIt) {
    using Aquarium::App::EffectiveSeed;
    using Aquarium::App::ParseProgramOptions;
    struct Case {
        std::vector<std::string> args;
        std::optional<std::uint64_t> seed;
    };
    // With neither option there is no fixed seed, and a fixed step alone gives 1. An explicit seed
    // wins over that, even 0, which must not be taken for a missing one.
    for (const Case& c : {Case{{}, std::nullopt}, Case{{"--seed", "7"}, 7}, Case{{"--fixed-dt", "0.02"}, 1},
                          Case{{"--fixed-dt", "0.02", "--seed", "0"}, 0}}) {
        auto parsed = ParseProgramOptions(c.args);
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        EXPECT_EQ(EffectiveSeed(parsed.options), c.seed) << testing::PrintToString(c.args);
    }
    // The seed is unsigned, so a lenient conversion could wrap -1 to a huge value instead of
    // refusing it.
    for (const char* bad : {"-1", "abc", ""}) EXPECT_FALSE(ParseProgramOptions({"--seed", bad}).Ok()) << bad;
}

// A host that calls the frame itself (a browser's frame callback) with no waits between frames
// gets what the desktop's blocking loop gets: the same last picture and the same save records,
// the quit path's included; with the workers on threads and on the main loop, as a build without
// threads runs them.
TEST(RepeatableRun, AGameSteppedFrameByFrameFromOutsideMatchesTheBlockingLoop) {
    ScopedTimeZone tz("Asia/Tokyo");
    TestSupport::TempDir dir;
    const auto script = dir / "taps.txt";
    std::ofstream(script) << "20 tap 135 250\n60 tap 75 350\n90 tap 200 150\n";
    const std::vector<std::string> extra = {"--now", "2026-05-01T10:00:00", "--seed", "99", "--ads", "instant"};
    const RunOutput blocking = RunOnce(dir.Path(), "blocking", script, extra);
    ASSERT_GT(blocking.screenshot.size(), 1000u);
    ASSERT_GT(blocking.records.size(), 10u);

    for (const engine::WorkerKind kind : {engine::WorkerKind::Threaded, engine::WorkerKind::MainLoop}) {
        const std::string name = kind == engine::WorkerKind::Threaded ? "threaded" : "mainloop";
        SCOPED_TRACE(name);
        engine::ScopedWorkerKind workers(kind);
        const auto dataDir = dir / name;
        const auto shot = dir / (name + ".png");
        std::vector<std::string> args = {"--headless",  "--frames",      "200",        "--fixed-dt",     "0.02",
                                         "--input",     script.string(), "--data-dir", dataDir.string(), "--screenshot",
                                         shot.string(), "--window",      SmallWindow};
        args.insert(args.end(), extra.begin(), extra.end());
        testing::internal::CaptureStderr();
        auto started = GameProgram::Start(args);
        if (!std::holds_alternative<std::unique_ptr<GameProgram::Session>>(started)) {
            ADD_FAILURE() << testing::internal::GetCapturedStderr();
            continue;
        }
        GameProgram::Session& session = *std::get<std::unique_ptr<GameProgram::Session>>(started);
        int calls = 1;
        while (session.Frame() != engine::FrameOutcome::Finished) ++calls;
        EXPECT_EQ(session.Frame(), engine::FrameOutcome::Finished) << "a frame after the last one does nothing";
        const int exitCode = session.Finish();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(exitCode, 0) << err;
        EXPECT_EQ(calls, 200);
        EXPECT_TRUE(ReadBytes(shot) == blocking.screenshot) << "the stepped game's last picture differs";
        EXPECT_EQ(Records(dataDir / "save.db"), blocking.records);
    }
}
