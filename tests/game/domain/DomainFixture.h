#pragma once
// A running engine with a fresh save store on a temp dir, a manual clock in a fixed time zone and
// captured log lines: the set-up of every aquarium-logic test.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "game/save/SaveDataManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SaveWorld.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TempDir.h"

namespace DomainTest {

class DomainFixture : public testing::Test, public TestSupport::SaveWorld {
protected:
    static engine::DateTime Local(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
        return engine::DateTime(y, mo, d, h, mi, s, 0, engine::DateTimeKind::Local);
    }

    DomainFixture() {
        clock->SetLocal(Local(2025, 3, 7));
        rt.ProjectContainer().BindInstance<engine::SaveFile>(&saveFile);
        rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
        save = Aquarium::SaveDataManager::Instance();
        save->Initialize();
        scene = &rt.Scenes().CreateScene("Aquarium/Scenes/Game");
    }

    /// Runs frames of `dt` for `seconds` of game time, moving the wall clock along with them.
    void Run(double seconds, float dt = 0.25f) {
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            clock->Advance(dt);
            rt.Step(dt);
        }
    }

    engine::Runtime rt;
    engine::ScopedClock clockScope{clock};  // the world's clock, in this runtime
    Aquarium::SaveDataManager* save = nullptr;
    engine::Scene* scene = nullptr;
};

}  // namespace DomainTest
