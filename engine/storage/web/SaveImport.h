#pragma once

// The browser build's save import: a file the player uploads is checked here, by the same checks a
// start runs, before the page lets it replace the save (web/app/saves.js).

#include <functional>

namespace engine {
class SaveFile;
}

namespace engine::web {

/// The game's own record checks, run on an uploaded file after the file checks; throws to refuse it.
void SetSaveCheck(std::function<void(SaveFile&)> check);

}  // namespace engine::web
