#include "engine/storage/StoreHooks.h"

// The browser build has its own in engine/storage/web.
#if !defined(__EMSCRIPTEN__)

namespace engine::store_hooks {

const char* JournalMode() noexcept { return "wal"; }

void Committed(const std::filesystem::path&) noexcept {}

}  // namespace engine::store_hooks

#endif
