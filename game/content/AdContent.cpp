/*
 * Builds the advert objects of a scene: the components for each advert format, the reward dialogs,
 * a banner strip and a full-screen advert. The visuals are created once and start hidden. From
 * then on two small components ask the current advert networks each frame what is showing and
 * switch the matching objects on or off, so no advert code has to call into the interface.
 * BuildAdverts is the entry point and wires the pieces together.
 */
#include "game/content/AdContent.h"

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/ads/AdNetworks.h"
#include "engine/ads/SimulatedAdMob.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Icons.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedPanel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTexture.h"
#include "game/content/RewardDialogs.h"
#include "game/content/UiKit.h"
#include "game/debug/DebugManager.h"
#include "game/framework/AdMobBanner.h"
#include "game/framework/AdMobInterstitial.h"
#include "game/framework/AdMobRewardVideo.h"
#include "game/framework/AppLovinAdsManager.h"
#include "game/presentation/AdBannerView.h"
#include "game/presentation/FooterMenuPresenter.h"

namespace Aquarium::Content {
namespace {

using namespace UiKit;

// The banner strip shows while the network has a banner on screen.
class AdBannerStrip : public engine::Component {
public:
    // The object to switch, set by BuildBanner. It is a child of the object that holds this
    // component, so hiding it leaves the component's own object active.
    engine::Ref<engine::GameObject> strip;

protected:
    void Update() override {
        auto* sim = engine::ads::AdNetworks::Current().SimulatedFirst();
        // Without a simulated first network there is nothing to ask, and the strip stays hidden.
        const bool visible = sim && !sim->VisibleBanners().empty();
        // Compares first, so that SetActive is called only when the state changes.
        if (strip && strip->ActiveSelf() != visible) strip->SetActive(visible);
    }
};

// A vertical gradient, `top` in the first row to `bottom` in the last (colours 0..255).
std::shared_ptr<engine::UiTexture> GradientTexture(glm::vec3 top, glm::vec3 bottom) {
    // Two columns are enough because the colour changes only from row to row.
    constexpr int w = 2, h = 64;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 makes the last row exactly `bottom`: row 0 gives 0 and row 63 gives 1.
        // A channel going from 6 to 4 is about 4.98 in row 32 and is rounded to 5. The inputs must
        // stay within 0..255, since the cast to a byte does not clamp.
        const glm::vec3 c = glm::mix(top, bottom, static_cast<float>(y) / (h - 1));
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = &rgba[static_cast<size_t>((y * w + x) * 4)];
            for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>(std::lround(c[k]));
            px[3] = 255;
        }
    }
    return engine::UiTexture::FromRgba(w, h, std::move(rgba));
}

// The full-screen advert, drawn while either network shows an interstitial or a rewarded video. It
// takes every touch while up, so none reaches the tank, and its close button ("AdCloseButton") is
// there from the start.
class AdvertScreen : public engine::Component, public engine::InputCapturer {
public:
    // Both references are filled in by BuildAdvertScreen after the component is created, which is
    // why Update tests them before use.
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Text> countdown;

protected:
    // Input is handed a plain pointer to this component, so OnDestroy has to clear the same slot
    // or the pointer would outlive the object.
    void Awake() override { engine::Input::SetCapturer(engine::InputCapture::Overlay, this); }
    void OnDestroy() override { engine::Input::SetCapturer(engine::InputCapture::Overlay, nullptr); }

    void Update() override {
        auto showing = engine::ads::AdNetworks::Current().Showing();
        // Stored before the early return below, so that ClaimPoints follows the network even when
        // no countdown is wired.
        _up = showing.has_value();
        if (root && root->ActiveSelf() != _up) root->SetActive(_up);
        // When the advert closes, the countdown keeps its last text; it is hidden along with the
        // root and rewritten when the next advert shows.
        if (!showing || !countdown) return;
        // The check mark comes from the icon font: the text font has no glyph for it.
        const bool earned = showing->format == engine::ads::AdFormat::Rewarded &&
                            (showing->rewardEarned || showing->secondsLeft <= 0.0);
        // The seconds are rounded up: 4.2 left shows 5, and a rewarded video without an early
        // reward goes from 1 straight to the check mark. An interstitial gets no check mark and
        // counts down to 0.
        countdown->SetFont(earned ? engine::FontFace::Icons : engine::FontFace::Text);
        countdown->SetText(earned ? engine::Icon::Check
                                  : std::to_string(static_cast<int>(std::ceil(showing->secondsLeft))));
    }

public:
    // Gives one answer per point, in the same order, and ignores where the points are: while an
    // advert is up each one is claimed, otherwise none is.
    std::vector<bool> ClaimPoints(const std::vector<glm::vec2>& points) override {
        return std::vector<bool>(points.size(), _up);
    }

private:
    // Written by Update and read by ClaimPoints, so a claim reflects the state at the last Update.
    bool _up = false;
};

void BuildBanner(engine::Scene& scene, engine::GameObject* canvas) {
    scene.CreateGameObject("AdMobBanner")->AddComponent<Framework::AdMobBanner>();
    engine::GameObject* host = scene.CreateGameObject("AdBanner", &canvas->GetTransform());
    auto* strip = Panel("BannerStrip", host, {0.93f, 0.95f, 0.97f, 1.0f});
    // The strip and its tag are for display only and take no touches.
    strip->SetRaycastTarget(false);
    Place(&strip->GetGameObject(), {0.5f, 0.0f}, {0, 0}, {320, 50});
    auto* tag = Panel("AdTag", &strip->GetGameObject(), {0.95f, 0.75f, 0.2f, 1.0f});
    tag->SetRaycastTarget(false);
    Place(&tag->GetGameObject(), {0.0f, 1.0f}, {0, 0}, {44, 20});
    auto* label = Label("AdBannerText", &tag->GetGameObject(), "", 13.0f, {0.1f, 0.1f, 0.1f, 1.0f});
    Label("BannerCreative", &strip->GetGameObject(), "Medusa Drift  -  a new jellyfish garden", 16.0f,
          {0.06f, 0.22f, 0.40f, 1.0f});
    // The view gets the tag's label, which starts out empty; the creative's own text is fixed
    // here.
    auto* view = host->AddComponent<Presentation::AdBannerView>();
    view->_adBannerText = label;
    host->AddComponent<AdBannerStrip>()->strip = &strip->GetGameObject();
    // Starts hidden; AdBannerStrip shows it once the network reports a visible banner.
    strip->GetGameObject().SetActive(false);
}

// The stand-in creative: a deep backdrop over the whole window and a card with a picture (an icon
// on a gradient), the title and a line, all light on dark so they read at a glance.
void BuildAdvertScreen(engine::Scene& scene) {
    engine::GameObject* overlay = scene.CreateGameObject("AdvertCanvas");
    // The advert has a canvas of its own, with a high sort order to keep it above canvases that
    // have a lower one.
    overlay->AddComponent<engine::Canvas>()->SetSortOrder(1000);
    // Sits on the canvas object rather than on `root`, because it switches `root` off and must go
    // on updating to switch it on again.
    auto* screen = overlay->AddComponent<AdvertScreen>();
    engine::GameObject* root = Node("Advert", overlay);
    auto* backdrop = Panel("AdvertCreative", root, {1, 1, 1, 1});
    backdrop->SetStyle(engine::RoundedPanel::Style::Flat(0.0f));
    backdrop->SetTexture(GradientTexture({6, 18, 40}, {4, 40, 64}));
    auto* card = Panel("AdvertCard", root, {1, 1, 1, 1}, SheetRadius);
    card->SetTexture(GradientTexture({22, 74, 112}, {10, 34, 66}));
    // The card takes no touches itself; the backdrop behind it and the close button are left as
    // they were made.
    card->SetRaycastTarget(false);
    Place(&card->GetGameObject(), {0.5f, 0.5f}, {0, 0}, {440, 520});
    engine::GameObject* cardObject = &card->GetGameObject();
    auto* picture = IconLabel("AdvertPicture", cardObject, engine::Icon::Bubbles, 150.0f, DiamondColor);
    Place(&picture->GetGameObject(), {0.5f, 1.0f}, {0, -40}, {220, 200});
    auto* title = Label("AdvertTitle", cardObject, "Medusa Drift", 46.0f);
    Place(&title->GetGameObject(), {0.5f, 0.0f}, {0, 170}, {400, 70});
    auto* line = Label("AdvertLine", cardObject, "A new jellyfish garden", 24.0f, SoftTextColor);
    Place(&line->GetGameObject(), {0.5f, 0.0f}, {0, 110}, {400, 50});
    auto* tag = Label("AdvertTag", cardObject, "AD", 16.0f, SoftTextColor);
    Place(&tag->GetGameObject(), {0.5f, 0.0f}, {0, 40}, {400, 30});
    auto* count = Label("AdvertCountdown", root, "", 28.0f);
    count->SetWrap(false);
    Place(&count->GetGameObject(), {0.0f, 1.0f}, {24, -24}, {80, 52});
    auto* close = MakeButton("AdCloseButton", root, "", 26.0f, QuietButtonColor);
    IconLabel("Icon", &close->GetGameObject(), engine::Icon::Close, 30.0f);
    // The button only asks the networks to close the advert. The screen goes away in
    // AdvertScreen::Update, once Showing() has nothing to report. Own ties the subscription to the
    // screen component.
    screen->Own(close->OnClick().Subscribe([](auto&) { engine::ads::AdNetworks::Current().CloseShowing(); }));
    Place(&close->GetGameObject(), {1.0f, 1.0f}, {-16, -16}, {64, 52});
    screen->root = root;
    screen->countdown = count;
    // Hidden only after the whole tree is built and wired; Update turns it on with the first
    // advert.
    root->SetActive(false);
}

}  // namespace

// Call this after the footer menu has been built: the loop below can wire only footers that are
// already in the scene, and one created later would be left without its rewarded video. The canvas
// is the parent for the dialogs and the banner, while the full-screen advert makes its own.
void BuildAdverts(engine::Scene& scene, engine::GameObject* canvas) {
    scene.CreateGameObject("DebugManager")->AddComponent<Debug::DebugManager>();
    scene.CreateGameObject("AdMobInterstitial")->AddComponent<Framework::AdMobInterstitial>();
    auto* rewardVideo = scene.CreateGameObject("AdMobRewardVideo")->AddComponent<Framework::AdMobRewardVideo>();
    for (engine::GameObject* go : scene.Objects())
        if (auto* footer = go->GetComponent<Presentation::FooterMenuPresenter>())
            footer->_adMobRewardVideo = rewardVideo;
    // The object's name comes from AppLovinAdsManager itself instead of a literal here, so the two
    // cannot drift apart.
    scene.CreateGameObject(Framework::AppLovinAdsManager::ReceiverObjectName)
        ->AddComponent<Framework::AppLovinAdsManager>();
    BuildRewardDialogs(scene, canvas);
    BuildBanner(scene, canvas);
    BuildAdvertScreen(scene);
}

}  // namespace Aquarium::Content
