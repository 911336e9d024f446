// The loading scene prepares the save data before the game scene begins to load, then loads it
// in the background while the progress bar fills.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "game/app/LoadingSceneView.h"
#include "game/content/SceneContent.h"
#include "game/save/SaveDataManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// Plays the loading scene frame by frame on real stores in a temporary folder. SetUp binds the
// stores in the project container before the scenes are registered, so they are in place when a
// test calls LoadScene. One test starts with empty stores and steps the runtime until the game
// scene is active; the other fills in a save first and looks at it right after the load call.
struct LoadingFixture : testing::Test {
    TestSupport::TempDir dir;
    TestSupport::LogCapture log;
    engine::SaveFile save{dir / "save.db"};
    engine::Preferences prefs{dir / "prefs.db"};
    // Declared after the stores because the container is given their addresses: members are
    // destroyed in reverse order, so the runtime goes first, then the stores, then their folder.
    engine::Runtime rt;
    engine::ScopedClock clock{std::make_shared<engine::ManualClock>()};

    void SetUp() override {
        rt.ProjectContainer().BindInstance<engine::SaveFile>(&save);
        rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
        Aquarium::Content::RegisterScenes(rt.Scenes());
    }
};

}  // namespace

TEST_F(LoadingFixture, SaveDataExistBeforeTheGameSceneBeginsToLoad) {
    rt.Scenes().LoadScene(Aquarium::Content::LoadingScenePath);
    // Created while the loading scene is up, before its first frame.
    EXPECT_EQ(save.GetInt("SaveDataVersion"), 3);
    EXPECT_EQ(rt.Scenes().ActiveScene().Path(), Aquarium::Content::LoadingScenePath);
    // The store object was made on demand and survives the change to the game scene.
    auto* store = Aquarium::SaveDataManager::Instance();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetGameObject().Name(), "Aquarium.SaveDataManager (singleton)");
    // The Ref is kept to ask after the scene change whether the object still lives, which a raw
    // pointer could not tell.
    engine::Ref<Aquarium::SaveDataManager> storeRef(store);

    auto* view = rt.FindObjectOfType<Aquarium::App::LoadingSceneView>();
    ASSERT_NE(view, nullptr);
    std::vector<float> progress;
    int frames = 0;
    // The limit of 100 frames turns a load that never finishes into a failed check below instead
    // of a hang.
    while (rt.Scenes().ActiveScene().Path() != Aquarium::Content::GameScenePath && frames < 100) {
        rt.Step(1.0f / 60);
        ++frames;
        // The step may just have switched scenes, so the view is touched only while its own scene
        // is still the active one.
        if (rt.Scenes().ActiveScene().Path() == Aquarium::Content::LoadingScenePath) {
            ASSERT_TRUE(view->LoadingUi && view->LoadingUi->ActiveSelf()) << "the loading screen shows";
            progress.push_back(view->Progress());
        }
    }
    EXPECT_EQ(rt.Scenes().ActiveScene().Path(), Aquarium::Content::GameScenePath);
    EXPECT_GT(frames, 1) << "loaded in the background, over frames";
    // Equal neighbours count as sorted: the bar may stand still for a frame but must not go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(storeRef) << "the made-on-demand store survives the scene change";
    EXPECT_EQ(Aquarium::SaveDataManager::Instance(), storeRef.Get());
}

TEST_F(LoadingFixture, ALaterStartUsesTheSaveDataAsTheyAre) {
    // Version 1 differs from the 3 that a first run writes, and 7 from its starting money, so any
    // rewriting of the save would show. The missing GameStartTime shows that the initial records
    // were not added either.
    save.SetInt("SaveDataVersion", 1);
    save.SetInt("Money", 7);
    rt.Scenes().LoadScene(Aquarium::Content::LoadingScenePath);
    EXPECT_EQ(save.GetInt("SaveDataVersion"), 1);
    EXPECT_EQ(save.GetInt("Money"), 7);
    EXPECT_FALSE(save.HasKey("GameStartTime"));
}
