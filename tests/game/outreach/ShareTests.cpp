// Screenshot sharing: the text and link by device language, and one press of the camera button
// leading to one share of a fresh capture (the capture is written by a stand-in, as the GPU read
// and the PNG encoder would, some frames later).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/CoroutineScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/device/ShareSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/Localize.h"
#include "game/framework/SocialShareHelper.h"
#include "game/presentation/ScreenshotButton.h"
#include "tests/support/SaveWorld.h"

namespace {

using Aquarium::Framework::SocialShareHelper;

// Notes every share and when (in game seconds) it came.
class RecordingShareSheet : public engine::ShareSheet {
public:
    // pictureExisted is taken inside Share, because asking the disk after the run would also count
    // a picture written later.
    struct Shared {
        engine::ShareRequest request;
        double at;
        bool pictureExisted;
    };
    engine::ShareOutcome Share(const engine::ShareRequest& request) override {
        // Run updates now after each step, so a share made during a step carries the time at which
        // that step began, at most 0.02 s early.
        shared.push_back({request, now, std::filesystem::exists(request.imagePath)});
        return outcome;
    }
    bool OpenPicture(const std::filesystem::path& picture) override {
        opened.push_back(picture);
        return true;
    }
    std::vector<Shared> shared;
    std::vector<std::filesystem::path> opened;
    engine::ShareOutcome outcome;
    double now = 0;
};

// Writes the capture file a few frames after it was deleted, as the real capture does.
class CaptureWriter : public engine::Component {
public:
    std::filesystem::path path;
    // The default keeps the writer idle, which is what the test of the missing capture relies on.
    int framesLate = -1;  // < 0: never writes
protected:
    void Update() override {
        if (framesLate < 0) return;
        if (std::filesystem::exists(path)) {
            // Starting the count again here gives each deletion its own full delay.
            missingFrames = 0;
            return;
        }
        // The count is raised before the comparison: with framesLate = 3 the values 1, 2 and 3
        // pass by and the fourth frame without the file writes it. The temporary stream closes at
        // the end of the statement, so the file is complete when other components look for it.
        if (++missingFrames > framesLate) std::ofstream(path) << "new capture";
    }

public:
    int missingFrames = 0;
};

// The save directory, preferences, clock and log come from SaveWorld. As a base class it is built
// before the runtime below and destroyed after it, so what the runtime was given by pointer
// outlives it.
class ShareTest : public testing::Test, public TestSupport::SaveWorld {
protected:
    ShareTest() {
        engine::ShareSheet::SetCurrent(sheet);
        rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
        rt.Scenes().CreateScene("Tests/Share");
        auto* localizeObject = engine::GameObject::Create("Localize");
        localize = localizeObject->AddComponent<Aquarium::Framework::Localize>();
        // The source reads the language field at each call, so a test can change the device
        // language between two shares without building the world again.
        localize->SetSystemLanguageSource([this] { return language; });
        helper = engine::GameObject::Create("SocialShareHelper")->AddComponent<SocialShareHelper>();
        helper->SetLocalize(localize);
        helper->URL = "https://example.org/ja/";
        helper->URL_en = "https://example.org/en/";
        helper->_toastText = engine::GameObject::Create("Toast")->AddComponent<engine::Text>();
        // The button is a child of the toast, so hiding the toast also makes the button inactive.
        // The open button test checks this through IsActiveAndEnabled.
        auto* openObject = engine::GameObject::Create("ShareOpenButton", &helper->_toastText->GetTransform());
        helper->_toastOpenButton = openObject->AddComponent<engine::Button>();
        helper->_toastText->GetGameObject().SetActive(false);
        writer = engine::GameObject::Create("Capture")->AddComponent<CaptureWriter>();
        writer->path = dir / "screenshot2.png";
        auto* buttonObject = engine::GameObject::Create("ScreenshotButton");
        // The object stays inactive until _button is assigned, so that the component does not come
        // alive with an empty reference.
        buttonObject->SetActive(false);
        button = buttonObject->AddComponent<engine::Button>();
        buttonObject->AddComponent<Aquarium::Presentation::ScreenshotButton>()->_button = button;
        buttonObject->SetActive(true);
        // 0.02 s is one step: the components get their first frame before the test body, and
        // elapsed already stands at 0.02 when a test begins.
        Run(0.02);
    }
    // The current sheet is set through a static call, so without this the sheet of one test would
    // still be in place for the next.
    ~ShareTest() override { engine::ShareSheet::SetCurrent(nullptr); }

    void Run(double seconds) {
        // Adding 0.5 before the cut to int rounds to the nearest step count, so a quotient that
        // lands just under a whole number loses no step: 0.9 s gives 45 steps and 1.1 s gives 55.
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) {
            rt.Step(0.02f);
            elapsed += 0.02;
            sheet->now = elapsed;
        }
    }

    std::shared_ptr<RecordingShareSheet> sheet = std::make_shared<RecordingShareSheet>();
    std::string language = "English";
    engine::Runtime rt;
    // Declared after rt, so the scope is entered once the runtime exists and is left before the
    // runtime goes.
    engine::ScopedClock clockScope{clock};  // the world's clock, in this runtime
    Aquarium::Framework::Localize* localize = nullptr;
    SocialShareHelper* helper = nullptr;
    CaptureWriter* writer = nullptr;
    engine::Button* button = nullptr;
    double elapsed = 0;
};

TEST_F(ShareTest, JapaneseDevicesShareTheJapaneseTextAndLinkEveryOtherTheEnglish) {
    struct Case {
        const char* language;
        const char* text;
        const char* url;
    } cases[] = {
        {"Japanese", "『Ondelle』で撮影しました", "https://example.org/ja/"},
        {"English", "Taken with Ondelle", "https://example.org/en/"},
        {"French", "Taken with Ondelle", "https://example.org/en/"},
        {"Unknown", "Taken with Ondelle", "https://example.org/en/"},
    };
    // French and Unknown show that English is the fallback and not a match on the language name.
    for (const Case& c : cases) {
        language = c.language;
        // Cleared for each case, so that the size check below counts this case's share alone.
        sheet->shared.clear();
        engine::StartCoroutine(*helper, helper->Share("picture.png"));
        Run(0.9);
        EXPECT_TRUE(sheet->shared.empty()) << "waits a second first";
        // This brings the total to 1.1 s, so the share has to fall between 0.9 s and 1.1 s after
        // the coroutine began.
        Run(0.2);
        ASSERT_EQ(sheet->shared.size(), 1u) << c.language;
        EXPECT_EQ(sheet->shared[0].request.text, c.text) << c.language;
        EXPECT_EQ(sheet->shared[0].request.url, c.url) << c.language;
        EXPECT_EQ(sheet->shared[0].request.imagePath, "picture.png");
    }
}

TEST_F(ShareTest, OnePressSharesAFreshCaptureOnceNotTheOldFile) {
    // The writer leaves an existing file alone, so the text "new capture" can appear only if the
    // press removed this old file first.
    std::ofstream(dir / "screenshot2.png") << "old capture";
    writer->framesLate = 3;
    button->Click();
    // Far longer than one share takes, so a second share from the same press would show up in the
    // count.
    Run(10.0);
    ASSERT_EQ(sheet->shared.size(), 1u);
    EXPECT_EQ(sheet->shared[0].request.imagePath, (dir / "screenshot2.png").string());
    std::ifstream in(dir / "screenshot2.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new capture");
    // Found after a few frames, then the end of the frame, a second, and the share's own second.
    EXPECT_GT(sheet->shared[0].at, 2.0);
    // The press comes at 0.02 s and the two waits take 2 s, which leaves about 0.28 s for the
    // writer's frames and the end of the frame.
    EXPECT_LT(sheet->shared[0].at, 2.3);
}

TEST_F(ShareTest, ACaptureThatNeverAppearsIsSharedAboutASecondAfterTheFiveSecondLimit) {
    button->Click();
    // With the fixture's first step the clock stands at 6.92 s, still short of the 7 s that the
    // waits add up to.
    Run(6.9);
    EXPECT_TRUE(sheet->shared.empty());
    Run(1.0);
    ASSERT_EQ(sheet->shared.size(), 1u);
    // The share goes ahead with the path of a file that is not there; the log line checked below
    // is the sign that the wait ran out.
    EXPECT_FALSE(sheet->shared[0].pictureExisted);
    // 5 s of waiting, one frame, one second, then the share's second.
    EXPECT_GT(sheet->shared[0].at, 7.0);
    EXPECT_LT(sheet->shared[0].at, 7.2);
    EXPECT_TRUE(log.HasContaining("did not appear within 5 s"));
}

TEST_F(ShareTest, TheToastSaysWhereThePictureWentOnlyWhenBothWereDoneAndThenGoes) {
    sheet->outcome.textCopied = true;
    sheet->outcome.savedPicture = dir / "Pictures" / "x.png";
    engine::StartCoroutine(*helper, helper->Share("picture.png"));
    Run(1.1);
    EXPECT_TRUE(helper->_toastText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(helper->_toastText->GetText().empty());
    // 3.7 s after the share began, and so about 2.7 s after the toast came up, it must be hidden
    // again.
    Run(2.6);
    EXPECT_FALSE(helper->_toastText->GetGameObject().ActiveSelf());

    // textCopied stays true, so this second share has the copied text alone, and that must not
    // bring up the toast.
    sheet->outcome.savedPicture.reset();
    engine::StartCoroutine(*helper, helper->Share("picture.png"));
    Run(1.1);
    EXPECT_FALSE(helper->_toastText->GetGameObject().ActiveSelf());
}

TEST_F(ShareTest, TheToastsOpenButtonOpensExactlyTheLatestSavedPicture) {
    sheet->outcome.textCopied = true;
    engine::Button* open = helper->_toastOpenButton.Get();
    // The second name must replace the first: a button that kept the picture of the earlier share
    // would open the wrong file in the second round.
    for (const char* name : {"Ondelle-20250307-120000.png", "Ondelle-20250307-120000-2.png"}) {
        const std::filesystem::path saved = dir / "Pictures" / "Ondelle" / name;
        sheet->outcome.savedPicture = saved;
        sheet->opened.clear();
        engine::StartCoroutine(*helper, helper->Share("picture.png"));
        Run(1.1);
        ASSERT_TRUE(open->IsActiveAndEnabled()) << "offered with the toast";
        open->Click();
        ASSERT_EQ(sheet->opened.size(), 1u) << name;
        EXPECT_EQ(sheet->opened[0], saved);
        // Lets the toast run out before the next round, so that the next check of the button sees
        // a newly shown toast and not this one.
        Run(2.6);
        EXPECT_FALSE(open->IsActiveAndEnabled()) << "gone with the toast";
    }
}

}  // namespace
