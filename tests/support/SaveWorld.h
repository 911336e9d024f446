#pragma once
// What every test of the game proper starts from: a fixed time zone, a temporary data folder
// with its save file and preferences, captured log lines and a clock the test moves by hand.
// Declared before a fixture's runtime (inherit it first) so the stores outlive the scene.
#include <memory>

#include "engine/core/Clock.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TempDir.h"

namespace TestSupport {

struct SaveWorld {
    ScopedTimeZone tz{"Asia/Tokyo"};
    TempDir dir;
    LogCapture log;
    /// Install it in each runtime the test makes: `engine::ScopedClock clockScope{clock};`.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::SaveFile saveFile{dir / "save.db"};
    engine::Preferences prefs{dir / "prefs.db"};
};

}  // namespace TestSupport
