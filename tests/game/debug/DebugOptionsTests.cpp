// The testers' options in the running game: the table the panel lists, what each operation does to
// the save store and the tank, the birthday shifts and the dialogs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/DebugPanel.h"
#include "engine/ui/Text.h"
#include "game/debug/DebugHelper.h"
#include "game/debug/DebugHelperComponent.h"
#include "game/debug/DebugOptions.h"
#include "game/domain/CreatureChanger.h"
#include "game/domain/DailyBonus.h"
#include "game/domain/JellyfishController.h"
#include "game/presentation/DialogPresenter.h"
#include "game/presentation/DialogView.h"
#include "tests/game/content/GameScreenTestHelpers.h"

using Aquarium::Debug::DebugOptions;
using Aquarium::Presentation::DialogPresenter;

namespace {

// Drives a started game through its debug panel and then reads the results back from the save
// store, the scene objects, the dialog text or the captured log. The constructor starts the
// options before the game, and takes the save store pointer that the tests share only afterwards.
// Options are pressed by name, and the press helper steps one frame, so the checks after it see
// the game with that frame done. A test that needs the state at the instant of the press calls the
// panel directly and steps the frame itself.
struct DebugOptionsTest : testing::Test, GameSceneTesting::GameScreenHarness {
    DebugOptionsTest() {
        DebugOptions::StartUp(rt);
        StartGame();
        save = Aquarium::SaveDataManager::Instance();
    }
    engine::DebugPanel& Panel() { return rt.Service<engine::DebugPanel>(); }
    // The assertion returns from this helper only, not from the calling test: an unknown name
    // skips the frame, records a failure and lets the test go on.
    void Press(const std::string& name) {
        ASSERT_TRUE(Panel().Press(name)) << name;
        Frame();
    }
    // Walks from the scene's presenter to its current dialog and that dialog's view. With none
    // open it returns a marker text, so a comparison fails readably instead of following a null
    // pointer.
    std::string ShownDialogText() {
        DialogPresenter* dialog = Named("DialogPresenter")->GetComponent<DialogPresenter>()->CurrentDialog();
        if (!dialog) return "(no dialog)";
        return dialog->GetComponent<Aquarium::Presentation::DialogView>()->Description()->GetText();
    }
    engine::DateTime Now() const { return engine::Clock::Current().Now(); }

    Aquarium::SaveDataManager* save = nullptr;
};

TEST_F(DebugOptionsTest, ThePanelListsEveryOptionByCategoryAndSortNumber) {
    using Row = std::tuple<std::string, std::string, int, bool>;  // name, category, sort, is a number
    // The order matters: categories go alphabetically, then by sort number. Two General options
    // share number 6, and their relative order is fixed here too.
    const std::vector<Row> expected = {
        {"JellyfishID", "Birthday", 1, true},
        {"BirthdayToNow", "Birthday", 2, false},
        {"BirthdayMinusOneDay", "Birthday", 3, false},
        {"BirthdayPlusOneDay", "Birthday", 4, false},
        {"DisplayDateTime", "General", 1, false},
        {"ResetLoginBonus", "General", 2, false},
        {"AdditionalMoney", "General", 3, false},
        {"StopCreature", "General", 4, false},
        {"SetDefaultPosition", "General", 5, false},
        {"ChangeCreature", "General", 6, false},
        {"InitializeSaveData", "General", 6, false},
        {"AdditionalHeart", "General", 7, false},
        {"ShowJellyfishParameter", "Jellyfish", 0, false},
        {"ShowSaveDataVersion", "SaveData", 0, false},
    };
    std::vector<Row> listed;
    for (const engine::DebugOption* o : Panel().SortedOptions())
        listed.emplace_back(o->name, o->category, o->sortOrder, o->IsNumber());
    // Comparing whole vectors catches a missing, extra or misplaced option as well as a wrong
    // field.
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(DebugOptions::Current(), &rt.Service<DebugOptions>());
    // This second start must hand back the existing object. The size check comes after it, since a
    // repeated registration would show as extra rows.
    EXPECT_EQ(&DebugOptions::StartUp(rt), DebugOptions::Current()) << "one options object per run";
    EXPECT_EQ(Panel().SortedOptions().size(), expected.size()) << "registered once";

    const engine::DebugOption* id = Panel().Find("JellyfishID");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->get(), 1) << "initially 1";
    EXPECT_EQ(std::tie(id->min, id->max, id->step), std::make_tuple(1, 10, 1));
    // Out-of-range numbers are clamped to 1..10, not rejected: -3 is stored as 1 and 11 as 10,
    // while 4 stays as it is.
    for (auto [asked, stored] : std::vector<std::pair<int, int>>{{0, 1}, {-3, 1}, {10, 10}, {11, 10}, {4, 4}}) {
        Panel().SetNumber("JellyfishID", asked);
        EXPECT_EQ(DebugOptions::Current()->JellyfishID(), stored) << "asked " << asked;
    }
}

TEST_F(DebugOptionsTest, MoneyHeartsLoginBonusAndTheSaveDataReset) {
    const int money = save->GetMoney();
    Press("AdditionalMoney");
    EXPECT_EQ(save->GetMoney(), money + 10000);
    Press("AdditionalMoney");
    EXPECT_EQ(save->GetMoney(), money + 20000);

    const int hearts = save->GetHeartPoint();
    Press("AdditionalHeart");
    EXPECT_EQ(save->GetHeartPoint(), hearts + 1000);

    Press("ResetLoginBonus");
    // The 9999 is added to the day key as a plain integer, not as days: 20250307 becomes 20260306,
    // a key so far ahead that DailyBonus takes today for a new day.
    EXPECT_EQ(save->LoadResettedDailyBonusDateTime(), Aquarium::Domain::DailyBonus::GetTodayInt() + 9999);

    Press("DisplayDateTime");
    EXPECT_TRUE(log.Has("2025/03/07"));

    Press("InitializeSaveData");
    EXPECT_EQ(save->GetMoney(), 400) << "the initial data again";
}

// The reset is one commit: the screens hear of it once, and read whole initial data then.
TEST_F(DebugOptionsTest, TheSaveDataResetTellsTheScreensOnceTheNewDataAreWhole) {
    // Purchase, creature and money are all moved off their initial values first, so the reset has
    // something to undo. This happens before the probe is added, so these saves are not counted.
    save->SavePurchaseProduct(9, Aquarium::Category::Jellyfish);
    save->SaveCurrentCreatureType(3);
    save->SaveMoney(5000);
    int heard = 0;
    std::string seen;
    // The callback reads the store while the event is being raised, as a screen would. "400/1"
    // therefore needs money and creature to be both reset by then; announcing the money earlier
    // would show the old creature.
    auto probe = save->MoneyUpdated.Add([&] {
        ++heard;
        seen = std::to_string(save->GetMoney()) + "/" + std::to_string(save->LoadCurrentCreatureProductId());
    });
    Press("InitializeSaveData");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(seen, "400/1");
    RunFor(1.1);
    EXPECT_EQ(TextUnder(GameSceneTesting::Under(Named("HeaderMenu"), "Money"), "Value"), "400");
    EXPECT_FALSE(log.HasContaining("Assertion failed"));
    EXPECT_FALSE(log.HasContaining("UpdateView productId="));
}

TEST_F(DebugOptionsTest, ChangeCreatureWrapsTheStoredTypeAndRebuildsTheTank) {
    // A press keeps a stored type that is in range and does not step to the next one: 12 stays 12,
    // while 13, one past the end, wraps to 0.
    for (auto [stored, expected] : std::vector<std::pair<int, int>>{{12, 12}, {13, 0}}) {
        save->SaveCurrentCreatureType(1);
        Press("ChangeCreature");
        ASSERT_EQ(save->LoadCurrentCreatureType(), 1);
        ASSERT_FALSE(Jellyfish().empty()) << "species 1 has its set";
        // A Ref turns false once its object is destroyed, which is what the check after the second
        // press relies on; a raw pointer could not tell.
        engine::Ref<engine::GameObject> first = Jellyfish().front();

        save->SaveCurrentCreatureType(stored);
        Press("ChangeCreature");
        EXPECT_EQ(save->LoadCurrentCreatureType(), expected) << "stored " << stored;
        EXPECT_FALSE(first) << "the old set is replaced (stored " << stored << ")";
    }
}

TEST_F(DebugOptionsTest, StopCreatureAndSetDefaultPositionActOnTheCurrentCreatureOnly) {
    auto* changer = Named("CreatureChanger")->GetComponent<Aquarium::Domain::CreatureChanger>();
    ASSERT_NE(changer, nullptr);
    ASSERT_EQ(changer->CurrentCreature.Get(), nullptr) << "the game never picks one";
    ASSERT_FALSE(ShownJellyfish().empty());
    // This reference is used until the end of the test, so no step in between may rebuild the
    // tank.
    engine::Transform& jelly = ShownJellyfish().front()->GetTransform();
    // A swimming jellyfish turns towards its target before it moves forward: either counts.
    auto swimsFor = [&](double seconds) {
        const glm::vec3 p = jelly.Position();
        const glm::quat r = jelly.Rotation();
        RunFor(seconds);
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation. A dot product of 1 means no turn; the threshold lets a turn of roughly a
        // twentieth of a degree count.
        return glm::distance(jelly.Position(), p) > 1e-4f || std::abs(glm::dot(jelly.Rotation(), r)) < 1.0f - 1e-7f;
    };
    const glm::vec3 home = DebugOptions::CreatureDefaultPosition;

    // None picked: both do nothing, and the jellyfish swims on.
    Press("StopCreature");
    Press("SetDefaultPosition");
    EXPECT_TRUE(swimsFor(1.0));
    // Besides showing that the press moved nothing, this distance makes the later arrival at the
    // default position a real move.
    EXPECT_GT(glm::distance(jelly.Position(), home), 0.5f);

    // The test picks the creature by hand, which gives both options a target from here on.
    changer->CurrentCreature = jelly.GetGameObject().GetComponent<Aquarium::Domain::JellyfishController>();
    Press("StopCreature");
    EXPECT_FALSE(swimsFor(2.0)) << "stopped";
    Press("SetDefaultPosition");
    EXPECT_LT(glm::distance(jelly.Position(), home), 1e-4f);
    EXPECT_FALSE(swimsFor(1.0)) << "and stays there";
}

TEST_F(DebugOptionsTest, BirthdayShiftsMoveTheStoredBirthdayByOneDay) {
    // Three days back leaves room for the shifts: one day less makes it four days ago, and the two
    // additions then make it two, still before now.
    const engine::DateTime born = Now().AddDays(-3);
    save->SaveJellyfishAge(2, born);
    const auto other = save->LoadJellyfishAge(1);
    // The birthday options act on the jellyfish whose number is set here.
    Panel().SetNumber("JellyfishID", 2);

    Press("BirthdayMinusOneDay");
    EXPECT_EQ(save->LoadJellyfishAge(2), born.AddDays(-1).ToString());
    Press("BirthdayPlusOneDay");
    Press("BirthdayPlusOneDay");
    EXPECT_EQ(save->LoadJellyfishAge(2), born.AddDays(1).ToString()) << "never in the future of an old jellyfish";
    EXPECT_EQ(save->LoadJellyfishAge(1), other) << "the other jellyfish keep theirs";

    Press("BirthdayToNow");
    EXPECT_EQ(save->LoadJellyfishAge(2), Now().ToString());

    // A jellyfish without a birthday has nothing to shift.
    Panel().SetNumber("JellyfishID", 9);
    // Guards the check below: only with no record beforehand does an empty result show that the
    // shift did not create one.
    ASSERT_FALSE(save->LoadJellyfishAge(9).has_value());
    Press("BirthdayPlusOneDay");
    EXPECT_FALSE(save->LoadJellyfishAge(9).has_value());
    EXPECT_TRUE(log.HasContaining("JellyfishID=9 has no readable birthday"));
}

TEST_F(DebugOptionsTest, TheDialogsShowTheJellyfishParametersAndTheSaveDataVersion) {
    clock->SetLocal(engine::DateTime(2025, 3, 8, 9, 30, 0, 0, engine::DateTimeKind::Local));  // a whole second
    const engine::DateTime born = Now().AddDays(-2);
    // Jellyfish 1 is used because the panel's number starts at 1 and is left alone here.
    save->SaveJellyfishAge(1, born);
    ASSERT_TRUE(Panel().Press("ShowJellyfishParameter"));  // no frame between: the age is exactly 2 days
    Frame();
    const std::string text = ShownDialogText();
    const std::string head = "jellyfishId=1 \n birthday=" + born.ToString() + " \n age=2\n scale=";
    // Only the fixed part is compared as text. The scale after it depends on growth, so it is
    // parsed as a number and checked against a range.
    EXPECT_EQ(text.substr(0, head.size()), head);
    const float scale = std::stof(text.substr(head.size()));
    EXPECT_GT(scale, 0.32f) << "a two-day-old jellyfish has grown";
    EXPECT_LT(scale, 1.0f);

    Press("ShowSaveDataVersion");
    // The first dialog was never closed by the test, so this also shows that the newest one
    // becomes the current dialog.
    EXPECT_EQ(ShownDialogText(), "SaveDataVersion\n" + std::to_string(save->LoadSaveDataVersion()));
}

TEST_F(DebugOptionsTest, TheHelperComponentHasTheSceneServicesAndTheMoneyLogger) {
    auto* helper = Aquarium::Debug::DebugHelperComponent::Instance();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->saveDataManager.Get(), save);
    EXPECT_NE(helper->CreatureChanger(), nullptr);
    ASSERT_NE(helper->DebugHelperFactory(), nullptr) << "bound by the game scene's installer";
    // The logger writes the stored money at the time of the call, so the expected line is built
    // from the same store instead of a fixed amount.
    helper->DebugHelperFactory()->Create().Print();
    EXPECT_TRUE(log.Has("<color=green>Debug Money =" + std::to_string(save->GetMoney()) + "</color>"));
}

}  // namespace
