#pragma once

// Where a store's file is kept differs by platform, and these two functions are the whole
// difference. On the desktop the OS keeps the file and a commit is in its hands when the write
// returns. The browser build keeps its files in memory and copies each committed file into the
// browser's own storage (engine/storage/web), so there a commit is the moment to take that copy.

#include <filesystem>

namespace engine::store_hooks {

/// The journal mode a store's connection runs in: "wal" on the desktop.
const char* JournalMode() noexcept;

/// Told after a commit landed in `file`, or after the file was deleted. No transaction of the
/// store is open then, so the file on its own holds every commit.
void Committed(const std::filesystem::path& file) noexcept;

}  // namespace engine::store_hooks
