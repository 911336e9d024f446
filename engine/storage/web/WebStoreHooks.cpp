#include "engine/storage/StoreHooks.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

// The page's save keeper (web/app/saves.js) copies the file's bytes at once, while it is whole, and
// writes the copy into IndexedDB a moment later.
EM_JS(void, ondelle_store_committed, (const char* path), {
    if (Module.ondelleSaves) Module.ondelleSaves.committed(UTF8ToString(path));
});

namespace engine::store_hooks {

// A rollback journal: between transactions the database file alone holds every commit, so one
// copy of it is whole (a WAL file's commits live in its -wal until a checkpoint). A reload in the
// middle of a transaction loses only the in-memory files, never the copy last written.
const char* JournalMode() noexcept { return "delete"; }

void Committed(const std::filesystem::path& file) noexcept { ondelle_store_committed(file.c_str()); }

}  // namespace engine::store_hooks

#endif
