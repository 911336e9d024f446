// The absence between leaving the game and starting it again, in local wall-clock seconds.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/storage/Preferences.h"
#include "game/util/NotPlayingGameTime.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TempDir.h"

using Aquarium::Framework::NotPlayingGameTime;

namespace {

// Plays several game runs against one preferences file and one hand-set clock, so what a run
// leaves behind is there for the next. Member order matters: dir must exist before prefs opens a
// file in it, and since destruction goes in reverse, prefs is gone before the folder is.
struct AbsenceFixture : testing::Test {
    ScopedTimeZone tz{"Asia/Tokyo"};
    TestSupport::TempDir dir;
    TestSupport::LogCapture log;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Preferences prefs{dir / "prefs.db"};

    // One game run: a runtime with the component, the given actions, then the normal quit.
    template <class F>
    void Run(F&& body) {
        engine::Runtime rt;
        engine::ScopedClock clockScope{clock};  // the same clock in every run
        // Bound by pointer to the fixture's own object, which outlives rt; that is how a leave
        // time written in one Run reaches the next.
        rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
        auto* c = rt.Scenes().CreateScene("Game").CreateGameObject("Time")->AddComponent<NotPlayingGameTime>();
        body(rt, *c);
    }
    static engine::DateTime Local(int h, int m, int s) {
        return engine::DateTime(2024, 6, 1, h, m, s, 0, engine::DateTimeKind::Local);
    }
};

}  // namespace

TEST_F(AbsenceFixture, PauseThenRestartMeasuresTheTimeAway) {
    clock->SetLocal(Local(12, 0, 0));
    Run([](engine::Runtime& rt, NotPlayingGameTime&) { rt.SetApplicationPaused(true); });
    clock->SetLocal(Local(12, 10, 30));
    // 12:00:00 to 12:10:30 is 10 * 60 + 30 = 630.
    Run([](engine::Runtime&, NotPlayingGameTime& c) { EXPECT_EQ(c.getResumeTime(), 630); });
}

TEST_F(AbsenceFixture, QuitNotesTheLeaveTimeAndResumeDoesNot) {
    clock->SetLocal(Local(8, 0, 0));
    Run([&](engine::Runtime& rt, NotPlayingGameTime&) {
        rt.SetApplicationPaused(true);
        clock->SetLocal(Local(9, 0, 0));
        rt.SetApplicationPaused(false);  // coming back writes nothing
        // Still 08:00 although the clock reads 09:00: local midnight, 1717200000, plus 8 * 3600.
        EXPECT_EQ(prefs.GetString(NotPlayingGameTime::ResumeKey, ""),
                  std::to_string(1717228800LL));  // 2024-06-01 08:00:00 as local seconds
        clock->SetLocal(Local(9, 30, 0));
        rt.Shutdown();
    });
    clock->SetLocal(Local(9, 31, 0));
    // Only the 09:30 quit gives 60. A record kept from the 08:00 pause would give 5460, one
    // written on the 09:00 return 1860.
    Run([](engine::Runtime&, NotPlayingGameTime& c) { EXPECT_EQ(c.getResumeTime(), 60); });
}

TEST_F(AbsenceFixture, AClockSetBackShrinksTheAbsenceBelowZero) {
    clock->SetLocal(Local(12, 0, 0));
    Run([](engine::Runtime& rt, NotPlayingGameTime&) { rt.SetApplicationPaused(true); });
    clock->SetLocal(Local(11, 50, 0));
    // The difference is not clamped at zero, so callers of getResumeTime must cope with a negative
    // absence.
    Run([](engine::Runtime&, NotPlayingGameTime& c) { EXPECT_EQ(c.getResumeTime(), -600); });
}

TEST_F(AbsenceFixture, FirstStartAndUnreadableRecordsCountFrom1970) {
    clock->SetLocal(Local(0, 0, 0));
    const std::int64_t since1970 = 1717200000;  // 2024-06-01 00:00:00 as local seconds
    Run([&](engine::Runtime&, NotPlayingGameTime& c) { EXPECT_EQ(c.getResumeTime(), since1970); });
    // A record must be refused whole: taking 12abc as 12 would leave the result 12 seconds short.
    // The last value has too many digits for 64 bits.
    for (const char* bad : {"", "12abc", "１２", "99999999999999999999999"}) {
        // Spoiled anew before each run, since quitting the previous one stored a valid time.
        prefs.SetString(NotPlayingGameTime::ResumeKey, bad);
        Run([&](engine::Runtime&, NotPlayingGameTime& c) { EXPECT_EQ(c.getResumeTime(), since1970) << bad; });
    }
    EXPECT_TRUE(log.HasContaining("unreadable leave time"));
}
