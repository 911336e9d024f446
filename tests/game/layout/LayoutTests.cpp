// Every screen and dialog of the game, in both languages and at phone, tablet, laptop and desktop
// window sizes, laid out headless and measured: two pressable widgets must not overlap, nothing
// pressable or written may leave the window, and no text may need more room than its box gives.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ads/AdNetworks.h"
#include "engine/async/CoroutineScheduler.h"
#include "engine/device/ShareSheet.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/content/OutreachContent.h"
#include "game/framework/AndroidReviewDialogPresenter.h"
#include "game/framework/HttpClient.h"
#include "game/framework/Review.h"
#include "game/framework/SocialShareHelper.h"
#include "game/presentation/WelcomeBackPresenter.h"
#include "tests/game/content/GameScreenTestHelpers.h"

using engine::Rect;
using GameSceneTesting::GameScreenHarness;
using GameSceneTesting::Under;

namespace {

// Half a pixel of rounding is no fault; a text may use a pixel more than its box before it shows.
constexpr float Slack = 0.5f;
constexpr float TextSlack = 1.0f;

// The shared area must exceed the slack in both directions. Buttons that only touch, or share a
// strip 0.4 px wide, do not meet; a strip 0.6 px wide and 10 px high does.
bool Meets(const Rect& a, const Rect& b) {
    Rect i = a.Intersect(b);
    return i.width > Slack && i.height > Slack;
}

// Rounding is for the message only. The checks use the exact values, so two rectangles reported as
// overlapping may look as if they merely touch.
std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "(" << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.width) << "x"
      << std::lround(r.height) << ")";
    return s.str();
}

// Climbs from the object to its root, putting each parent's name in front, so widgets with the
// same name on different screens can be told apart.
std::string PathOf(const engine::GameObject& go) {
    std::string path = go.Name();
    for (const engine::Transform* t = go.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}

// What one look at a screen found: its pressable widgets and texts with the part of them a
// scroll view leaves visible.
struct Widget {
    const engine::GameObject* object;
    // The whole rectangle is for messages; overlaps are judged by the visible part.
    Rect rect;
    Rect visible;
};

// Collects layout faults over many looks. Each Look walks the given roots, checks every widget and
// text as it meets it, then compares the pressables with one another. Faults and the text count
// pile up across looks, while the pressables belong to one look only.
class LayoutReport {
public:
    LayoutReport(float width, float height) : _window{0, 0, width, height} {}

    /// Looks at everything shown under the roots (inactive roots are skipped).
    void Look(const std::string& state, const std::vector<engine::GameObject*>& roots) {
        _state = state;
        // Cleared so that a screen is never compared with widgets of the one looked at before.
        _pressables.clear();
        for (engine::GameObject* root : roots)
            if (root && root->ActiveInHierarchy()) Walk(*root, Unclipped);
        // Starting j after i tests each pair once and never a widget with itself. Ancestry is not
        // considered, so a pressable nested in another counts as an overlap.
        for (size_t i = 0; i < _pressables.size(); ++i)
            for (size_t j = i + 1; j < _pressables.size(); ++j)
                if (Meets(_pressables[i].visible, _pressables[j].visible))
                    Fault(PathOf(*_pressables[i].object) + " " + Describe(_pressables[i].rect) + " overlaps " +
                          PathOf(*_pressables[j].object) + " " + Describe(_pressables[j].rect));
        // Without this, a screen that failed to build would pass for having nothing to compare.
        if (_pressables.empty()) Fault("nothing pressable is shown");
    }

    [[nodiscard]] const std::vector<std::string>& Faults() const { return _faults; }
    [[nodiscard]] int TextsLooked() const { return _looked; }

private:
    void Fault(const std::string& what) { _faults.push_back(_state + ": " + what); }

    // All four edges get the same half pixel of tolerance, so a widget ending at 360.4 in a window
    // 360 wide is still inside.
    [[nodiscard]] bool Inside(const Rect& r) const {
        return r.x >= -Slack && r.y >= -Slack && r.XMax() <= _window.width + Slack &&
               r.YMax() <= _window.height + Slack;
    }

    // The clip is passed by value: narrowing it for one object's children leaves the siblings of
    // that object unaffected.
    void Walk(engine::GameObject& go, Rect clip) {
        if (!go.ActiveInHierarchy()) return;
        auto* rt = go.GetComponent<engine::RectTransform>();
        // An object without a RectTransform has no rectangle of its own and is treated as filling
        // the window.
        Rect rect = rt ? rt->ScreenRect() : _window;
        if (go.GetComponent<engine::Selectable>()) LookAtPressable(go, rect, clip);
        if (auto* text = go.GetComponent<engine::Text>()) LookAtText(*text, rect, clip);
        // A scroll view clips what lies under it, for the eye and for the finger.
        if (auto* scroll = go.GetComponent<engine::ScrollRect>()) clip = clip.Intersect(scroll->ViewportRect());
        for (engine::Transform* child : go.GetTransform().Children()) Walk(child->GetGameObject(), clip);
    }

    void LookAtPressable(engine::GameObject& go, const Rect& rect, const Rect& clip) {
        // Only the part inside the enclosing scroll views counts. A row scrolled half out of its
        // viewport can neither leave the window nor overlap anything with its hidden half.
        Rect visible = rect.Intersect(clip);
        if (visible.width <= Slack || visible.height <= Slack) return;  // scrolled out of sight
        if (!Inside(visible)) Fault(PathOf(go) + " " + Describe(rect) + " leaves the window");
        _pressables.push_back({&go, rect, visible});
    }

    void LookAtText(engine::Text& text, const Rect& rect, const Rect& clip) {
        // An empty or fully transparent text draws nothing, so it is neither measured nor counted.
        if (text.GetText().empty() || text.Color().a <= 0.0f) return;
        if (!Meets(rect, clip)) return;
        ++_looked;
        // The font size is in canvas units and is scaled to whole pixels: size 30 at scale 0.75
        // gives 22.5, which rounds to 23.
        const int pixels = static_cast<int>(std::lround(text.FontSize() * text.GetRectTransform().CanvasScale()));
        // Zero stands for no wrapping. The width is rounded down, so lines for a box 200.7 px wide
        // break at 200 and not beyond its edge.
        const int wrap = text.Wrap() ? static_cast<int>(std::floor(rect.width)) : 0;
        // The text is really rendered, and the size of the picture is what gets measured, so the
        // fonts and line breaks are the real ones and not an estimate.
        auto rendered = engine::Text::Render(text.GetText(), pixels, wrap, text.Alignment(), text.Face());
        if (!rendered) return;
        const auto w = static_cast<float>(rendered->Width()), h = static_cast<float>(rendered->Height());
        const std::string what = PathOf(text.GetGameObject()) + " \"" + text.GetText() + "\"";
        // With a pixel allowed, a picture 121 px wide passes in a box of 120 and one of 122 is a
        // fault. Height is held to the same rule, which catches wrapped text with a line too many.
        if (w > rect.width + TextSlack || h > rect.height + TextSlack) {
            std::ostringstream s;
            s << what << " needs " << std::lround(w) << "x" << std::lround(h) << " px, its box is " << Describe(rect);
            Fault(s.str());
        }
        // Where Text draws it: aligned in its box, which may be narrower than the glyphs.
        float x = text.Alignment() == engine::TextAlign::Left     ? rect.x
                  : text.Alignment() == engine::TextAlign::Center ? rect.x + (rect.width - w) * 0.5f
                                                                  : rect.XMax() - w;
        // Y grows upwards here, so text aligned to the top starts its own height below the upper
        // edge, and bottom alignment uses the box's y as it is.
        float y = text.VerticalAlignment() == engine::TextVerticalAlign::Top      ? rect.YMax() - h
                  : text.VerticalAlignment() == engine::TextVerticalAlign::Middle ? rect.y + (rect.height - h) * 0.5f
                                                                                  : rect.y;
        // Overflowing text can leave the window though its box does not: 60 px centred in a box 50
        // wide at x = 2 starts at -3.
        Rect drawn = Rect{x, y, w, h}.Intersect(clip);
        // An empty intersection means that the drawn text is scrolled out of sight, which is no
        // fault.
        if (drawn.width > 0 && drawn.height > 0 && !Inside(drawn)) Fault(what + " leaves the window");
    }

    // Only scroll views clip: the window does not, or nothing could be found outside it.
    static constexpr Rect Unclipped{-1e6f, -1e6f, 2e6f, 2e6f};
    Rect _window;
    std::string _state;
    std::vector<Widget> _pressables;
    std::vector<std::string> _faults;
    int _looked = 0;
};

// A share sheet that copies the text and keeps the picture, as the desktop one does.
class KeepingShareSheet : public engine::ShareSheet {
public:
    // Reports success and names a picture path without writing any file there.
    engine::ShareOutcome Share(const engine::ShareRequest&) override {
        return {true, std::filesystem::temp_directory_path() / "ondelle-layout-share.png"};
    }
    bool OpenPicture(const std::filesystem::path&) override { return true; }
};

struct Case {
    const char* lang;
    int width;
    int height;
};

// GoogleTest finds this by argument lookup and prints the case in words instead of raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.lang << " " << c.width << "x" << c.height; }

// Names such as ja_360x800. GoogleTest accepts only letters, digits and underscores here, and each
// name must be unique, so a size may appear once per language.
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.lang) + "_" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}

// Window size, language, advert mode and share sheet are all set in the constructor, before the
// test body calls StartGame, so the game is built under them from its first frame.
struct LayoutTest : testing::TestWithParam<Case>, GameScreenHarness {
    LayoutTest() : report(static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)) {
        engine::Screen::SetSize(GetParam().width, GetParam().height);
        options.lang = GetParam().lang;
        engine::ads::AdNetworks::Current().SetSimulationMode(engine::ads::AdSimulationMode::Instant);
        engine::ShareSheet::SetCurrent(std::make_shared<KeepingShareSheet>());
    }
    // The current share sheet is static state that outlives the test, so it is taken out again for
    // whatever runs next in the process.
    ~LayoutTest() override { engine::ShareSheet::SetCurrent(nullptr); }

    bool Shown(const std::string& name) {
        engine::GameObject* go = Named(name);
        return go && go->ActiveInHierarchy();
    }
    // Lets fades and layouts settle, then looks.
    void Look(const std::string& state, const std::vector<std::string>& roots) {
        RunFor(0.6);
        std::vector<engine::GameObject*> objects;
        for (const std::string& name : roots) {
            // A missing object is pushed as null, which the report skips. The expectation names
            // it, and the remaining roots are still measured.
            objects.push_back(Named(name));
            EXPECT_TRUE(Shown(name)) << state << ": " << name << " is not shown";
        }
        report.Look(state, objects);
    }
    void OpenMenu() {
        // A visible FeedButton is the sign that the menu is already open, in which case the menu
        // button must not be tapped again.
        if (!Shown("FeedButton")) TapOn("MenuButton");
    }

    LayoutReport report;
};

// One run visits the screens in turn. Faults are gathered and judged only at the end, so a bad
// screen does not hide those after it. Each screen is closed before the next is opened, usually
// with time for it to go.
TEST_P(LayoutTest, EveryScreenAndDialogFitsTheWindowWithoutOverlapsOrOverflowingTexts) {
    StartGame();
    Look("tank", {"Canvas"});

    TapOn("MenuButton");
    Look("open menu", {"Canvas"});

    TapOn("ShopButton");
    Look("store, top", {"StoreScreen"});
    auto* scroll = Under(Named("StoreScreen"), "Viewport")->GetComponent<engine::ScrollRect>();
    // The position runs from the top down to 0 at the end, so the three looks cover cards that one
    // viewport cannot show at once.
    scroll->SetVerticalNormalizedPosition(0.5f);
    Look("store, scrolled half way", {"StoreScreen"});
    scroll->SetVerticalNormalizedPosition(0.0f);
    Look("store, scrolled to the end", {"StoreScreen"});
    TapOn("BackButton");
    RunFor(0.6);

    OpenMenu();
    TapOn("SettingButton");
    Look("settings", {"SettingScreen"});
    TapOn("CloseButton");
    RunFor(0.6);

    OpenMenu();
    TapOn("PointButton");
    Look("video bonus", {"AdditionalPointPanel"});
    TapOn("MovieButton");
    Look("video bonus question", {"DialogCanvas"});
    TapOn("YesButton");
    RunFor(0.1);
    // An assertion and not an expectation: without an advert there is no close button for the
    // steps below to tap.
    ASSERT_TRUE(engine::ads::AdNetworks::Current().Showing().has_value()) << "no advert came";
    Look("full-screen advert", {"AdvertCanvas"});
    TapOn("AdCloseButton");
    RunFor(0.6);
    if (Shown("OKButton")) TapOn("OKButton");  // the reward's notice
    RunFor(0.6);

    auto* welcome = Named("WelcomeBackDialog")->GetComponent<Aquarium::Presentation::WelcomeBackPresenter>();
    // The dialogs from here on are opened directly through their components or objects, so the
    // test need not bring about the events that normally lead to them.
    welcome->Initialize(25);
    welcome->Enable();
    Look("daily bonus", {"WelcomeBackDialog"});
    welcome->Disable();

    Named("TreasureBoxDialog")->SetActive(true);  // what a tap on the box does
    Look("treasure box", {"TreasureBoxDialog"});
    Named("TreasureBoxDialog")->SetActive(false);

    auto* review = Named("Review")->GetComponent<VelmarFramework::Review>();
    Named("AndroidReviewDialog")
        ->GetComponent<VelmarFramework::AndroidReviewDialogPresenter>()
        ->Show(Aquarium::Content::StoreReviewURL, *review);
    Look("review prompt", {"AndroidReviewDialog"});
    Named("AndroidReviewDialog")->SetActive(false);

    auto* client = Named("HouseAd")->GetComponent<VelmarFramework::OwnAd::HttpClient>();
    VelmarFramework::OwnAd::AppInfo info;
    // The doubled backslash puts a backslash and the letter n into the title, not a line break.
    // The long description below it puts the dialog's text box to the test.
    info.title = "Moon Drift\\nfrom the makers of Ondelle";
    info.description =
        "Another calm game by the same maker: raise glowing moon jellyfish in a quiet tide pool and watch them "
        "drift under the night sky.";
    // The texts are set before the dialog is shown, and the picture is handed over directly as a
    // blank 64x64 texture.
    client->SetAppInfo(info);
    client->ShowOwnAdDialog(engine::Texture2D(64, 64));
    Look("house advert", {"HouseAd"});
    TapOn("HouseAdNoButton");
    RunFor(0.6);

    auto* share = Named("SocialShareHelper")->GetComponent<Aquarium::Framework::SocialShareHelper>();
    engine::StartCoroutine(*share, share->Share("picture.png"));
    // Look adds its own 0.6 seconds, so the toast is measured about 1.8 seconds after sharing
    // began and must still be up by then.
    RunFor(1.2);
    Look("share toast", {"Canvas"});
    EXPECT_TRUE(Shown("ShareOpenButton"));

    // The count runs over all looks, and a text seen in several states counts each time. It guards
    // against passing because hardly anything was measured.
    EXPECT_GT(report.TextsLooked(), 100) << "the look found too few texts to mean anything";
    std::string faults;
    // All faults go into one message, so a single run lists everything to be fixed for this
    // window.
    for (const std::string& f : report.Faults()) faults += "\n  " + f;
    EXPECT_TRUE(report.Faults().empty()) << report.Faults().size() << " layout faults:" << faults;
}

// Nine window sizes, each in Japanese and English, make 18 runs. A new size needs an entry for
// both languages, as text lengths differ.
INSTANTIATE_TEST_SUITE_P(Windows, LayoutTest,
                         testing::Values(Case{"ja", 360, 800}, Case{"en", 360, 800}, Case{"ja", 390, 844},
                                         Case{"en", 390, 844}, Case{"ja", 412, 915}, Case{"en", 412, 915},
                                         Case{"ja", 844, 390}, Case{"en", 844, 390}, Case{"ja", 540, 960},
                                         Case{"en", 540, 960}, Case{"ja", 720, 1280}, Case{"en", 720, 1280},
                                         Case{"ja", 1280, 720}, Case{"en", 1280, 720}, Case{"ja", 1366, 768},
                                         Case{"en", 1366, 768}, Case{"ja", 1920, 1080}, Case{"en", 1920, 1080}),
                         CaseName);

}  // namespace
