#include "engine/storage/web/SaveImport.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include <exception>
#include <string>
#include <utility>

#include "engine/storage/SaveFile.h"

namespace engine::web {

namespace {

std::function<void(SaveFile&)>& SaveCheck() {
    static std::function<void(SaveFile&)> check;
    return check;
}

}  // namespace

void SetSaveCheck(std::function<void(SaveFile&)> check) { SaveCheck() = std::move(check); }

}  // namespace engine::web

EM_JS(void, ondelle_import_checked, (const char* error), { Module.ondelleSaves.importChecked(UTF8ToString(error)); });

// Called by the page with the upload written to a scratch folder of its own, away from the data
// folder; reports "" for a file that may replace the save, or why not.
extern "C" EMSCRIPTEN_KEEPALIVE void ondelle_check_import() {
    std::string error;
    try {
        // The same checks as a start: header, size, integrity_check, our table only.
        engine::SaveFile file("/tmp/ondelle-import/save.db");
        // An empty file would pass them as a new save: importing it would wipe the progress.
        if (file.Keys().empty()) {
            error = "it holds no save data";
        } else if (const auto& check = engine::web::SaveCheck()) {
            check(file);
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    ondelle_import_checked(error.c_str());
}

#endif
