// Save-file writes and reads against the bare SQLite statements they wrap, on the same kind of file
// (WAL, synchronous=NORMAL, same table): the pairs show what the store's checks and encoding cost.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "game/save/SaveDataManager.h"

namespace {

// An empty directory for one benchmark, removed with it.
class ScratchDir {
public:
    // mkdtemp overwrites the X's in place, so the pattern has to be a writable string, and its
    // text afterwards is the real path.
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ondelle-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    // Each benchmark declares its ScratchDir first, so it is destroyed last: the databases have
    // closed their files by the time the directory goes.
    ~ScratchDir() { std::filesystem::remove_all(_path); }
    std::filesystem::path File(const char* name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

// The same file set-up as the store's, with nothing on top.
class RawDatabase {
public:
    // The order matters: the table must exist before the two statements are prepared, because
    // SQLite resolves table and column names while preparing.
    explicit RawDatabase(const std::filesystem::path& path) {
        Check(sqlite3_open(path.c_str(), &_db));
        Check(sqlite3_exec(_db,
                           "PRAGMA synchronous=NORMAL; PRAGMA journal_mode=WAL; PRAGMA busy_timeout=5000;"
                           "CREATE TABLE IF NOT EXISTS records(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)",
                           nullptr, nullptr, nullptr));
        // The first call for a key inserts a row and later calls overwrite that same row, so the
        // table stays at one row however many iterations run. "excluded" is SQLite's name for the
        // row the insert would have added.
        Check(sqlite3_prepare_v2(_db,
                                 "INSERT INTO records(key, type, value) VALUES(?1, 'int', ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                                 -1, &_upsert, nullptr));
        Check(sqlite3_prepare_v2(_db, "SELECT type, value FROM records WHERE key = ?1", -1, &_select, nullptr));
    }
    // Statements are finalized before the close, since sqlite3_close refuses a connection that
    // still has unfinalized ones. Finalizing a null statement does nothing.
    ~RawDatabase() {
        sqlite3_finalize(_upsert);
        sqlite3_finalize(_select);
        sqlite3_close(_db);
    }

    // Runs outside any explicit transaction, so each call commits by itself. SQLITE_STATIC makes
    // SQLite keep the pointer rather than copy the text: the key must stay valid while it is
    // bound, which the string literals used here do.
    void Upsert(const char* key, int value) {
        sqlite3_bind_text(_upsert, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(_upsert, 2, value);
        if (sqlite3_step(_upsert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(_db));
        // A stepped statement must be reset before it accepts new bindings; without this the next
        // call's binds would be rejected.
        sqlite3_reset(_upsert);
    }

    // Throws on an absent key instead of returning a default, so a benchmark has to write the key
    // before it reads.
    int Select(const char* key) {
        sqlite3_bind_text(_select, 1, key, -1, SQLITE_STATIC);
        // One step is enough, as the primary key allows at most one row.
        if (sqlite3_step(_select) != SQLITE_ROW) throw std::runtime_error("missing key");
        // Column 0 is the type and column 1 the value. The value is copied out before the reset,
        // after which the row can no longer be read.
        const int value = sqlite3_column_int(_select, 1);
        // The statement has not been stepped to its end, so this reset is also what closes its
        // read transaction.
        sqlite3_reset(_select);
        return value;
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(_db));
    }

    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _select = nullptr;
};

// Opening the file happens before the loop and is not timed. The value grows with each pass (1, 2,
// 3 and so on), so no write repeats what is already stored.
void BM_SaveFileSetInt(benchmark::State& state) {
    ScratchDir dir;
    engine::SaveFile save(dir.File("save.db"));
    int value = 0;
    for (auto _ : state) save.SetInt("Money", ++value);
}
BENCHMARK(BM_SaveFileSetInt);

// Counterpart of BM_SaveFileSetInt with the same key and the same sequence of values; keep the two
// loops alike or their difference stops meaning anything.
void BM_RawSqliteUpsert(benchmark::State& state) {
    ScratchDir dir;
    RawDatabase db(dir.File("raw.db"));
    int value = 0;
    for (auto _ : state) db.Upsert("Money", ++value);
}
BENCHMARK(BM_RawSqliteUpsert);

void BM_SaveFileGetInt(benchmark::State& state) {
    ScratchDir dir;
    engine::SaveFile save(dir.File("save.db"));
    // Stored once before timing starts, so each timed read finds an existing key.
    save.SetInt("Money", 400);
    // DoNotOptimize counts as a use of the result, which keeps the compiler from discarding the
    // read.
    for (auto _ : state) benchmark::DoNotOptimize(save.GetInt("Money"));
}
BENCHMARK(BM_SaveFileGetInt);

void BM_RawSqliteSelect(benchmark::State& state) {
    ScratchDir dir;
    RawDatabase db(dir.File("raw.db"));
    // Needed because Select throws when the key is missing.
    db.Upsert("Money", 400);
    for (auto _ : state) benchmark::DoNotOptimize(db.Select("Money"));
}
BENCHMARK(BM_RawSqliteSelect);

}  // namespace

// The game's save store on top: a money write (the store also raises MoneyUpdated) and a read.
void BM_SaveDataManagerSaveMoney(benchmark::State& state) {
    // The declaration order is also the lifetime order: the container is given plain addresses of
    // save and prefs, so both are declared before the runtime and outlive it, and the directory
    // outlives them all.
    ScratchDir dir;
    engine::SaveFile save(dir.File("save.db"));
    engine::Preferences prefs(dir.File("prefs.db"));
    engine::Runtime rt;
    // Both stores are bound before the component is added, so they are there from the moment it
    // can ask for them.
    rt.ProjectContainer().BindInstance<engine::SaveFile>(&save);
    rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
    auto* store = rt.Scenes().CreateScene("Bench").CreateGameObject("Store")->AddComponent<Aquarium::SaveDataManager>();
    int value = 0;
    for (auto _ : state) store->SaveMoney(++value);
}
BENCHMARK(BM_SaveDataManagerSaveMoney);

void BM_SaveDataManagerGetMoney(benchmark::State& state) {
    ScratchDir dir;
    engine::SaveFile save(dir.File("save.db"));
    engine::Preferences prefs(dir.File("prefs.db"));
    engine::Runtime rt;
    rt.ProjectContainer().BindInstance<engine::SaveFile>(&save);
    rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
    auto* store = rt.Scenes().CreateScene("Bench").CreateGameObject("Store")->AddComponent<Aquarium::SaveDataManager>();
    // Written through the store itself, so the reads below find the value under whatever key the
    // store uses.
    store->SaveMoney(400);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetMoney());
}
BENCHMARK(BM_SaveDataManagerGetMoney);

// What a tap costs the frame: read hearts, species and count, write hearts, raise FeedUpdated.
void BM_SaveDataManagerIncrementHeart(benchmark::State& state) {
    ScratchDir dir;
    engine::SaveFile save(dir.File("save.db"));
    engine::Preferences prefs(dir.File("prefs.db"));
    engine::Runtime rt;
    rt.ProjectContainer().BindInstance<engine::SaveFile>(&save);
    rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
    auto* store = rt.Scenes().CreateScene("Bench").CreateGameObject("Store")->AddComponent<Aquarium::SaveDataManager>();
    // Runs once before the loop, so its cost is not part of the figure.
    store->Initialize();
    engine::Log::SetConsoleEnabled(false);  // each tap logs its balance
    for (auto _ : state) store->SaveIncrementHeart();
    // The switch is static and outlasts this function; left off, it would also silence the
    // benchmarks that run afterwards.
    engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_SaveDataManagerIncrementHeart);

// The checkpoint the game pays on pause and quit, after a session's worth (100) of writes.
void BM_SaveFileCheckpointAfter100Writes(benchmark::State& state) {
    ScratchDir dir;
    engine::SaveFile save(dir.File("save.db"));
    int value = 0;
    for (auto _ : state) {
        // The writes are set-up and stay out of the timing. They are repeated in each pass because
        // a checkpoint empties the log's backlog: without them, later passes would measure a
        // checkpoint with nothing to move. The third pass, for example, writes 201 to 300.
        state.PauseTiming();
        for (int i = 0; i < 100; ++i) save.SetInt("Money", ++value);
        state.ResumeTiming();
        save.Checkpoint();
    }
}
BENCHMARK(BM_SaveFileCheckpointAfter100Writes);
