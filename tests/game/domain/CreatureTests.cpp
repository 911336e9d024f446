// The tank's condition: age and weight, water quality, and the satiety pool with its catch-up for
// the time spent away from the game.
#include <gtest/gtest.h>

#include "game/domain/Creature.h"
#include "game/domain/Satiety.h"
#include "game/util/NotPlayingGameTime.h"
#include "game/util/TimeUtil.h"
#include "game/util/UnixTime.h"
#include "tests/game/domain/DomainFixture.h"

using Aquarium::Domain::Creature;
using Aquarium::Domain::Satiety;
using Aquarium::Framework::NotPlayingGameTime;
using Aquarium::Framework::TimeUtil;
using Aquarium::Framework::UnixTime;

namespace {

// Drives the creature and its satiety pool with a manual clock and stored times, so days of age,
// water decay or absence pass without waiting. A test first stores the leave time and any starting
// values, then either starts a whole creature through StartCreature or initialises a pool directly
// through InitSatiety. Both paths share one absence tracker, created on first use. Expected values
// then follow from the distance between the clock and the stored times.
class CreatureTest : public DomainTest::DomainFixture {
protected:
    /// Notes a leave time `secondsAway` before now, as the last run would have.
    void LeftSecondsAgo(std::int64_t secondsAway) {
        // Stored as a decimal string of whole seconds. A negative `secondsAway` puts the leave
        // time in the future, which is how the tests imitate a clock that was set back.
        prefs.SetString(NotPlayingGameTime::ResumeKey,
                        std::to_string(TimeUtil::GetUnixTime(clock->Now()) - secondsAway));
    }
    std::int32_t NowUnix() const { return static_cast<std::int32_t>(UnixTime::ToUnixTime(clock->UtcNow())); }

    /// A started creature (with the scene's absence tracker), as the game scene has one.
    Creature& StartCreature() {
        if (!tracker) tracker = scene->CreateGameObject("NotPlayingGameTime")->AddComponent<NotPlayingGameTime>();
        auto* creature = scene->CreateGameObject("Creature")->AddComponent<Creature>();
        // One frame has to run before the creature is used: the tests read its satiety component
        // straight afterwards.
        rt.Step(0.02f);
        return *creature;
    }
    /// A satiety pool started with `point` after `secondsAway` away.
    Satiety& InitSatiety(std::int32_t point, std::int64_t secondsAway) {
        if (!tracker) tracker = scene->CreateGameObject("NotPlayingGameTime")->AddComponent<NotPlayingGameTime>();
        LeftSecondsAgo(secondsAway);
        auto* satiety = scene->CreateGameObject("Satiety")->AddComponent<Satiety>();
        // `t0` stands for the last recovery time. It is 08:00 while the fixture's clock begins at
        // noon, so the results show that those four hours do not count as absence.
        satiety->Init(point, t0, *tracker);
        return *satiety;
    }

    NotPlayingGameTime* tracker = nullptr;
    const engine::DateTime t0 = Local(2025, 3, 7, 8, 0, 0);
};

}  // namespace

TEST_F(CreatureTest, AFreshTankIsCleanNewAndAtItsStartWeight) {
    LeftSecondsAgo(0);
    Creature& creature = StartCreature();
    EXPECT_FLOAT_EQ(creature.GetWeight(), 100.0f);
    EXPECT_EQ(creature.GetElapseDays(), 1.0f);
    EXPECT_EQ(creature.GetWaterQuality(), 1.0f);
    EXPECT_EQ(creature.GetWaterQualityPercentage(), 100);
    EXPECT_EQ(creature.GetWaterQualityString(), "きれい");
    // Fatal on purpose, since the next lines dereference the pointer.
    ASSERT_NE(creature.GetSatietyComponent(), nullptr);
    EXPECT_EQ(creature.GetSatietyComponent()->GetGameObject().Name(), "Satiety");
    EXPECT_EQ(creature.GetSatietyComponent()->MaxPoint(), 100);
}

TEST_F(CreatureTest, AgeCountsDaysAndGrowsTheWeight) {
    LeftSecondsAgo(0);
    Creature& creature = StartCreature();
    struct Case {
        std::int32_t age;
        float days;
        float weight;
    };
    const std::int32_t year = 365 * 86400;
    // Weight is 100 plus 40 per 365 days, linear in seconds: one day adds 40 / 365 = 0.109589. The
    // day number is the age in days cut toward zero, plus one. So 86399 s is still day 1 and 86400
    // s is day 2, while -3600 s gives 0 + 1 = 1 and -90000 s gives -1 + 1 = 0.
    for (const Case& c : {Case{86399, 1, 100.109589f}, Case{86400, 2, 100.109589f}, Case{year, 366, 140.0f},
                          Case{-3600, 1, 99.995434f}, Case{-90000, 0, 99.885846f}}) {
        // The start time changes under a creature that is already running, so age and weight have
        // to follow the save rather than a value kept from the start.
        save->SaveGameStartTime(NowUnix() - c.age);
        EXPECT_EQ(creature.GetElapseDays(), c.days) << c.age;
        EXPECT_NEAR(creature.GetWeight(), c.weight, 1e-4) << c.age;
    }
}

TEST_F(CreatureTest, EatenFoodAddsAThousandthPerPortion) {
    LeftSecondsAgo(0);
    save->SaveAdditioanlEatFeedNum(1000);
    save->SaveGameStartTime(NowUnix() - 365 * 86400);
    Creature& creature = StartCreature();
    EXPECT_EQ(creature.EatFeedNum.Value(), 1000);
    EXPECT_FLOAT_EQ(creature.GetWeightByEatFeed(), 1.0f);
    // 100 at the start, 40 for the full year and 1000 * 0.001 = 1 for the food.
    EXPECT_NEAR(creature.GetWeight(), 141.0f, 1e-4);
}

TEST_F(CreatureTest, WaterQualityFallsOverAWeek) {
    LeftSecondsAgo(0);
    Creature& creature = StartCreature();
    engine::DateTime notified;
    auto sub = creature.CleanWaterTime.SubscribeChanges([&](const engine::DateTime& t) { notified = t; });
    clock->Advance(3600.4);  // the saved time is whole seconds
    creature.Dewater();
    EXPECT_EQ(save->GetCleanWaterTime(), NowUnix());
    // Rebuilt from whole seconds, because the case offsets must count from the saved time and not
    // from the clock's extra 0.4 s.
    const engine::DateTime changed = UnixTime::FromUnixTime(NowUnix());
    EXPECT_EQ(notified, changed);

    struct Case {
        double since;
        float quality;
        int percent;
        const char* text;
    };
    // Quality is 1 - since / 604800, held at 0 from below but not capped at 1: a change one day
    // ahead gives 1 + 1/7 = 1.142857, or 114 %. The rows at 0.8 and 0.3 pin the text limits as
    // inclusive, so exactly 0.8 still reads as the best level.
    const Case cases[] = {
        {302400, 0.5f, 50, "ふつう"},        // half a week
        {0.2 * 604800, 0.8f, 80, "きれい"},  // exactly 0.8
        {0.7 * 604800, 0.3f, 30, "ふつう"},  // exactly 0.3
        {0.9 * 604800, 0.1f, 10, "やや危険"},
        {0.95 * 604800, 0.05f, 5, "危険"},
        {604800, 0.0f, 0, "危険"},
        {604801, 0.0f, 0, "危険"},
        {30 * 86400, 0.0f, 0, "危険"},
        {-3600, 1.0059524f, 100, "きれい"},  // changed "in the future": the clock went back
        {-86400, 1.1428572f, 114, "きれい"},
    };
    for (const Case& c : cases) {
        clock->SetLocal(changed.AddSeconds(c.since));
        EXPECT_NEAR(creature.GetWaterQuality(), c.quality, 1e-6) << c.since;
        EXPECT_EQ(creature.GetWaterQualityPercentage(), c.percent) << c.since;
        EXPECT_EQ(creature.GetWaterQualityString(), c.text) << c.since;
    }
    // Below 2 % the creature is dying whatever its hunger.
    clock->SetLocal(changed.AddSeconds(0.99 * 604800));
    // 1 - 0.99 leaves a quality of 0.01, under the limit.
    EXPECT_TRUE(creature.IsDead());
}

TEST_F(CreatureTest, SatietyIsTheInverseOfTheHungerPoints) {
    LeftSecondsAgo(0);
    save->SaveSatietyPoint(0);
    Creature& creature = StartCreature();
    EXPECT_EQ(creature.GetSatiety(), 1.0f);
    EXPECT_EQ(creature.GetSatietyPercentage(), 100);
    EXPECT_FALSE(creature.IsDead());
    // The pool counts hunger, so filling it to 100 points takes satiety from 1 to 0 and the
    // creature dies.
    creature.GetSatietyComponent()->RecoveryAllPoint();
    EXPECT_EQ(creature.GetSatiety(), 0.0f);
    EXPECT_TRUE(creature.IsDead());
}

TEST_F(CreatureTest, EatingUsesPointsAndSavesThemAsTheHeartBalance) {
    LeftSecondsAgo(0);
    save->SaveSatietyPoint(3);
    Creature& creature = StartCreature();
    int feedUpdates = 0;
    auto sub = save->FeedUpdated.Add([&] { ++feedUpdates; });
    clock->Advance(10);

    // A meal costs 5 points. With only 3 in the pool it empties instead of going negative, and the
    // meal is still counted as eaten.
    creature.Eat();
    EXPECT_EQ(creature.GetSatietyComponent()->Point(), 0);
    EXPECT_EQ(save->GetHeartPoint(), 0);
    EXPECT_EQ(save->GetEatFeedNum(), 1);
    EXPECT_EQ(creature.EatFeedNum.Value(), 1);
    // The 10 s advance above keeps this from matching the time of the start. Eating saves the
    // current time even though the pool was not full.
    EXPECT_EQ(save->GetSatietyLastRecoverTime(), NowUnix());
    EXPECT_EQ(feedUpdates, 2);  // the eaten count, then the points

    save->SaveSatietyPoint(100);
    Creature& hungry = StartCreature();  // a new run that starts with a full pool
    hungry.Eat();
    EXPECT_EQ(save->GetHeartPoint(), 95);
}

TEST_F(CreatureTest, TheTimeAwayIsCaughtUpOnceAtStart) {
    save->SaveSatietyPoint(0);
    const std::int32_t lastMeal = NowUnix() - 3600;
    save->SaveSatietyLastRecoverTime(lastMeal);
    LeftSecondsAgo(45);
    Creature& creature = StartCreature();
    const Satiety& satiety = *creature.GetSatietyComponent();
    // Only the 45 s of absence count, not the hour since the last meal: one whole 30 s step gives
    // 1 point and moves the recovery time by 30 s. The next point is due 60 - 45 = 15 s later.
    EXPECT_EQ(satiety.Point(), 1);
    EXPECT_EQ(satiety.LastRecoveryTime(), UnixTime::FromUnixTime(lastMeal).AddSeconds(30));
    EXPECT_EQ(satiety.RestRecoveryTime(), 15.0);
    EXPECT_EQ(satiety.GetRestRecoveryTimeLabel(), "00:15");
    EXPECT_TRUE(log.Has("満腹度減る point=1"));

    // Nothing rises while the game runs.
    Run(120);
    // At one point per 30 s, these 120 s would have added four points if playing time counted.
    EXPECT_EQ(satiety.Point(), 1);
}

TEST_F(CreatureTest, CatchUpTable) {
    struct Case {
        std::int32_t start;
        std::int64_t away;
        std::int32_t point;
        double rest;
        const char* label;
        bool logs;
    };
    // A point is gained only once the absence exceeds a multiple of 30 s, so 30 s gives 0, 31 s
    // gives 1 and 60 s still gives 1. The rest is 30 * (gained + 1) - away: 31 s leaves 60 - 31 =
    // 29. A pool that reaches 100 stops gaining, so from 98 after 600 s the rest is 90 - 600 =
    // -510, which the label shows as 00:00.
    const Case cases[] = {
        {0, 30, 0, 0, "00:00", false},
        {0, 31, 1, 29, "00:29", true},
        {0, 60, 1, 0, "00:00", true},
        {0, 61, 2, 29, "00:29", true},
        {5, 20, 5, 10, "00:10", false},
        {98, 600, 100, -510, "00:00", true},
        {100, 600, 100, -570, "00:00", false},
        {0, -600, 0, 630, "10:30", false},
        // The first start has no leave time: an absence since 1970 fills the pool.
        {0, TimeUtil::GetUnixTime(engine::DateTime(2025, 3, 7, 12, 0, 0)), 100, 0, "00:00", true},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged by an earlier row cannot satisfy the check
        // below.
        TestSupport::LogCapture lines;
        Satiety& s = InitSatiety(c.start, c.away);
        EXPECT_EQ(s.Point(), c.point) << c.start << " after " << c.away;
        // The recovery time moves by the points really gained, not by the absence: from 98 to 100
        // it moves 60 s, even after 600 s away.
        EXPECT_EQ(s.LastRecoveryTime(), t0.AddSeconds(30.0 * (c.point - c.start))) << c.away;
        if (c.away < 1'000'000) {  // the 1970 case only rounds through float
            EXPECT_EQ(s.RestRecoveryTime(), c.rest) << c.away;
        }
        EXPECT_EQ(s.GetRestRecoveryTimeLabel(), c.label) << c.away;
        EXPECT_EQ(lines.Has("満腹度減る point=" + std::to_string(c.point)), c.logs) << c.away;
    }
}

TEST_F(CreatureTest, UsingPointsAndTheRatio) {
    struct Case {
        std::int32_t start;
        bool ok;
        std::int32_t after;
    };
    // Using 5 points succeeds only if more than 5 are there. A refusal still empties the pool: 5
    // and 3 both return false and end at 0.
    for (const Case& c : {Case{7, true, 2}, Case{5, false, 0}, Case{3, false, 0}, Case{100, true, 95}}) {
        Satiety& s = InitSatiety(c.start, 0);
        clock->Advance(5);
        EXPECT_EQ(s.UseActionPoint(5), c.ok) << c.start;
        EXPECT_EQ(s.Point(), c.after) << c.start;
        // Only a full pool restarts the recovery clock.
        EXPECT_EQ(s.LastRecoveryTime(), c.start >= 100 ? clock->Now() : t0) << c.start;
    }
    // The ratio is points / 100 and stops at 1, so 120 points give 1.0 and not 1.2.
    for (auto [point, ratio] : {std::pair{50, 0.5f}, {0, 0.0f}, {120, 1.0f}, {100, 1.0f}}) {
        EXPECT_EQ(InitSatiety(point, 0).ActionPointRatio(), ratio) << point;
    }
}
