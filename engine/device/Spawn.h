#pragma once
// Starting a desktop helper (a link or picture opener, the clipboard tool) without a shell.
#include <string>
#include <vector>

namespace engine {

/// Starts argv[0] (looked up in PATH) with the arguments exactly as given, never through a shell,
/// and reaps it on a thread of its own so the main loop never waits for it. False when it could
/// not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace engine
