/*
 * Wraps the frame loop so that a std::exception ends in an error line, the quit callback and
 * status 1; anything thrown that is not a std::exception passes through uncaught.
 */
#include "game/app/QuitPathGuard.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/StorageError.h"

namespace Aquarium::App {

int QuitPathGuard::Run(const std::function<int()>& frames, const std::function<void()>& quit) {
    try {
        return frames();
    } catch (const engine::StorageError&) {
        throw;  // the fatal storage path: nothing more may be written
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ondelle: stopped by an unexpected error: ") + e.what());
    }
    // Needs its own try: the handlers above do not cover code that runs after them.
    try {
        quit();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ondelle: the quit path failed too: ") + e.what());
    }
    // Reached even when the quit went well, so the exit status still reports the failure.
    return 1;
}

}  // namespace Aquarium::App
