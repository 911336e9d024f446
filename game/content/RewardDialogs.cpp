/*
 * Builds the daily bonus, video bonus and treasure box dialogs as object trees and wires their
 * widgets to views and presenters. Each dialog goes the same way: frame, widgets, view, then a
 * presenter that is handed the services it needs. Those services are looked up in the scene while
 * building, so they must already be there; one that isn't found is passed on as null or its link
 * is skipped. Some widgets are assigned to a view directly, while others reach the container by
 * object name, through a callback registered once the dialogs have been built.
 */
#include "game/content/RewardDialogs.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Icons.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedPanel.h"
#include "engine/ui/Text.h"
#include "game/content/DialogTemplate.h"
#include "game/content/FadeIn.h"
#include "game/content/SoundContent.h"
#include "game/content/UiKit.h"
#include "game/domain/DailyBonus.h"
#include "game/domain/TreasureBoxSpawner.h"
#include "game/framework/AdMobRewardVideo.h"
#include "game/framework/AppLovinAdsManager.h"
#include "game/framework/Localize.h"
#include "game/presentation/AdditionalPointPresenter.h"
#include "game/presentation/AdditionalPointView.h"
#include "game/presentation/DailyBonusStateAction.h"
#include "game/presentation/FooterMenuPresenter.h"
#include "game/presentation/TreasureBoxDialogPresenter.h"
#include "game/presentation/TreasureBoxDialogView.h"
#include "game/presentation/WelcomeBackCalculator.h"
#include "game/presentation/WelcomeBackPresenter.h"
#include "game/presentation/WelcomeBackView.h"
#include "game/util/GameConstants.h"

namespace Aquarium::Content {
namespace {

using namespace UiKit;

// Reward dialogs sit above the screens and below the generic dialogs they may open.
constexpr int RewardDialogSortOrder = DialogCanvasSortOrder - 10;

// Scans the scene's objects in their order and returns the first component of the type, or null
// when there is none. With several candidates the object order decides. Each call is a full
// search, so it suits building, not per-frame use.
template <class T>
T* First(engine::Scene& scene) {
    // An object without the component is passed over, so the search goes on to the next one.
    for (engine::GameObject* go : scene.Objects())
        if (T* c = go->GetComponent<T>()) return c;
    return nullptr;
}

// What a reward is worth, drawn as the header draws money: the diamond icon and the amount beside
// it, the pair centred at `y` (from the panel's bottom). The amount label is `amountName` with
// `size` units; a caption, when given, stands left of the icon.
engine::Text* AmountRow(engine::GameObject* panel, const std::string& amountName, const std::string& amount, float y,
                        float size, const std::string& caption = {}) {
    // Both measures scale with the text: at size 48 the icon is 55.2 wide and the gap 9.6.
    const float icon = size * 1.15f, gap = size * 0.2f;
    // The pair's left edge sits so that an amount of two or three digits leaves it about centred.
    const float left = caption.empty() ? -(icon + gap + size) * 0.5f : -icon * 0.5f;
    // The icon's object name is derived from the amount's, so two rows in a scene stay distinct as
    // long as their amount names differ.
    auto* glyph = IconLabel(amountName + "Icon", panel, engine::Icon::Diamond, icon, DiamondColor);
    // Half the height is taken off `y` here and for both labels, so that icon, amount and caption
    // share one centre line whatever their heights.
    Place(&glyph->GetGameObject(), {0.5f, 0.0f}, {left + icon * 0.5f, y - icon * 0.5f}, {icon, icon});
    auto* value = Label(amountName, panel, amount, size, DiamondColor);
    value->SetAlignment(engine::TextAlign::Left);
    value->SetWrap(false);
    // The label's box is 200 wide and placed by its middle, so adding 100 puts its left edge just
    // after the gap. At size 48 without a caption, `left` is -56.4 and the text starts at 8.4.
    Place(&value->GetGameObject(), {0.5f, 0.0f}, {left + icon + gap + 100.0f, y - size * 0.75f}, {200, size * 1.5f});
    if (!caption.empty()) {
        auto* label = Label(amountName + "Caption", panel, caption, size * 0.55f, SoftTextColor);
        label->SetAlignment(engine::TextAlign::Right);
        label->SetWrap(false);
        // The mirror of the amount: a box 160 wide whose right edge ends one gap before the icon.
        // At size 34 the icon spans -19.55 to 19.55 and the caption ends at -26.35.
        Place(&label->GetGameObject(), {0.5f, 0.0f}, {left - gap - 80.0f, y - size * 0.5f}, {160, size});
    }
    return value;
}

// Declared early because the treasure box dialog uses it above its definition.
std::string Localised(engine::Scene& scene, const char* key, const char* fallback);

// A dialog root with its own canvas, a dimmed backdrop and a centred panel of the given size.
engine::GameObject* DialogFrame(engine::Scene& scene, const char* name, glm::vec2 size, engine::GameObject*& panel) {
    // The root is returned still active and `panel` is set for the caller, who fills the panel and
    // then hides the root.
    engine::GameObject* root = scene.CreateGameObject(name);
    root->AddComponent<engine::Canvas>()->SetSortOrder(RewardDialogSortOrder);
    root->AddComponent<FadeIn>();
    root->AddComponent<OpenSound>();
    Panel("Backdrop", root, BackdropColor);
    panel = &Panel("Panel", root)->GetGameObject();
    Place(panel, {0.5f, 0.5f}, {0, 0}, size);
    return root;
}

void BuildWelcomeBack(engine::Scene& scene) {
    engine::GameObject* panel = nullptr;
    engine::GameObject* root = DialogFrame(scene, "WelcomeBackDialog", {460, 380}, panel);
    // The text starts empty and is not handed to the view below. It is bound under this name in
    // BindRewardDialogs, so both places must be renamed together.
    auto* caption = Label("DailyBonusDialogText", panel, "", 26);
    Span(&caption->GetGameObject(), {0, 1}, {1, 1}, {24, -130}, {24, 24});
    engine::Text* coin = AmountRow(panel, "EarnedCoinText", "", 220, 48);
    auto* collect = MakeButton("CollectButton", panel, "", 22, QuietButtonColor);
    // The two buttons mirror each other about the panel's middle: 196 wide at -108 and 108, they
    // leave 20 units between them and 24 to each edge of the 460 wide panel.
    Place(&collect->GetGameObject(), {0.5f, 0.0f}, {-108, 28}, {196, 64});
    auto* twice = MakeButton("CollectDoubleButton", panel, "", 22);
    Place(&twice->GetGameObject(), {0.5f, 0.0f}, {108, 28}, {196, 64});

    auto* view = root->AddComponent<Presentation::WelcomeBackView>();
    view->collectButton = collect;
    view->collectDoubleButton = twice;
    view->collectDoubleButtonText = ButtonLabel(twice);
    view->earnedCoinText = coin;
    root->AddComponent<Presentation::WelcomeBackCalculator>();
    auto* presenter = root->AddComponent<Presentation::WelcomeBackPresenter>();
    presenter->welcomeBackObject = root;
    presenter->appLovinAds = First<Framework::AppLovinAdsManager>(scene);
    // Hidden only after the view and presenter have been added and wired.
    root->SetActive(false);

    // The action sits on an object of its own, outside the dialog, so deactivating the dialog's
    // root does not deactivate the component that refers to its presenter.
    auto* action = scene.CreateGameObject("DailyBonusStateAction")->AddComponent<Presentation::DailyBonusStateAction>();
    action->_dailyBonus = First<Domain::DailyBonus>(scene);
    action->welcomeBackPresenter = presenter;
}

// Builds the video bonus panel and hands its presenter to the footer menu. `video` may be null,
// since it comes straight from a scene search.
void BuildAdditionalPoint(engine::Scene& scene, Framework::AdMobRewardVideo* video) {
    engine::GameObject* panel = nullptr;
    engine::GameObject* root = DialogFrame(scene, "AdditionalPointPanel", {420, 300}, panel);
    auto* caption = Label("AdditionalPointDialogCaptionText", panel, "", 26);
    Span(&caption->GetGameObject(), {0, 1}, {1, 1}, {24, -110}, {24, 24});
    // The amount shown comes from the game constant, so the label follows when that constant
    // changes.
    AmountRow(panel, "VideoBonusAmountText", "+" + std::to_string(GameConstants::RewardVideoAdditionalMoney), 64, 34);
    auto* movie = MakeButton("MovieButton", panel, "", 24);
    Place(&movie->GetGameObject(), {0.5f, 0.0f}, {0, 110}, {280, 68});
    auto* close = MakeButton("AdditionalPointCloseButton", panel, "", 22, QuietButtonColor);
    IconLabel("Icon", &close->GetGameObject(), engine::Icon::Close, 26);
    Place(&close->GetGameObject(), {1.0f, 1.0f}, {-10, -10}, {56, 48});

    auto* view = root->AddComponent<Presentation::AdditionalPointView>();
    view->captionText = caption;
    view->movieButton = movie;
    view->closeButton = close;
    auto* presenter = root->AddComponent<Presentation::AdditionalPointPresenter>();
    presenter->_adMobRewardVideo = video;
    root->SetActive(false);
    // The search runs now, so the footer menu must have been built earlier. Without one the panel
    // is still built but is linked to no footer.
    if (auto* footer = First<Presentation::FooterMenuPresenter>(scene)) footer->additionalPoint = presenter;
}

// Fills the object that every treasure box opens.
void BuildTreasureBoxDialog(engine::Scene& scene, Framework::AdMobRewardVideo* video) {
    // This dialog fills an object that already exists instead of making a root with DialogFrame,
    // so the canvas, fade, sound and backdrop are repeated here. Without the object nothing is
    // built, and the later name lookups skip its widgets.
    engine::GameObject* root = scene.Find("TreasureBoxDialog", true);
    if (!root) return;
    // A root canvas of its own, so that it sorts above the screens like the other reward dialogs.
    root->GetTransform().SetParent(nullptr, false);
    engine::RectTransform::Of(*root).Stretch();
    root->AddComponent<engine::Canvas>()->SetSortOrder(RewardDialogSortOrder);
    root->AddComponent<FadeIn>();
    root->AddComponent<OpenSound>();
    Panel("Backdrop", root, BackdropColor);
    engine::GameObject* panel = &Panel("Panel", root)->GetGameObject();
    Place(panel, {0.5f, 0.5f}, {0, 0}, {440, 320});
    auto* text = Label("TreasureBoxDialogText", panel, "", 24);
    Span(&text->GetGameObject(), {0, 1}, {1, 1}, {24, -170}, {24, 24});
    // What the box holds, so that the choice is a real one.
    AmountRow(panel, "TreasureBoxPrizeText", std::to_string(GameConstants::TreasureBoxMoney), 122, 34,
              Localised(scene, "TreasureBoxPrizeText", "Inside"));
    auto* discard = MakeButton("DiscardButton", panel, "", 22, QuietButtonColor);
    Place(&discard->GetGameObject(), {0.5f, 0.0f}, {-104, 28}, {188, 64});
    auto* watch = MakeButton("WatchMovieButton", panel, "", 22);
    Place(&watch->GetGameObject(), {0.5f, 0.0f}, {104, 28}, {188, 64});

    // Only the button's label is assigned here. The text and both buttons are bound by name in
    // BindRewardDialogs. The root's active state is left as it was found, unlike the other two
    // dialogs.
    auto* view = root->AddComponent<Presentation::TreasureBoxDialogView>();
    view->watchMovieButtonText = ButtonLabel(watch);
    auto* presenter = root->AddComponent<Presentation::TreasureBoxDialogPresenter>();
    presenter->_treasureBoxSpawner = First<Domain::TreasureBoxSpawner>(scene);
    presenter->_adMobReward = video;
}

// The fallback is used both when the scene has no Localize and when the lookup yields an empty
// text, so the caller gets an empty string only if its fallback is empty.
std::string Localised(engine::Scene& scene, const char* key, const char* fallback) {
    auto* localize = First<Framework::Localize>(scene);
    std::string text = localize ? localize->GetText(key) : std::string();
    return text.empty() ? std::string(fallback) : text;
}

// Binds the named object's component under that same name. A missing object or component is
// skipped silently, so a misspelt name shows up only where the binding is used.
template <class T>
void BindNamed(engine::Scene& scene, engine::Container& c, const std::string& name) {
    if (engine::GameObject* go = scene.Find(name, true))
        if (T* widget = go->GetComponent<T>()) c.BindInstance<T>(widget, name);
}

}  // namespace

// The video service is searched for once and shared by the two dialogs that offer a video. The
// canvas argument is unused because each dialog has a canvas of its own.
void BuildRewardDialogs(engine::Scene& scene, engine::GameObject* canvas) {
    (void)canvas;
    auto* video = First<Framework::AdMobRewardVideo>(scene);
    BuildWelcomeBack(scene);
    BuildAdditionalPoint(scene, video);
    BuildTreasureBoxDialog(scene, video);
    // The callback keeps a reference to the scene, so the scene must outlive it. The names are
    // resolved when it runs, not here.
    scene.AddBindings([&scene](engine::Container& c) { BindRewardDialogs(scene, c); });
}

// These names must match the objects created by the builders above. Widgets that are assigned
// straight to a view need no entry.
void BindRewardDialogs(engine::Scene& scene, engine::Container& c) {
    BindNamed<engine::Text>(scene, c, "DailyBonusDialogText");
    BindNamed<engine::Text>(scene, c, "TreasureBoxDialogText");
    BindNamed<engine::Button>(scene, c, "DiscardButton");
    BindNamed<engine::Button>(scene, c, "WatchMovieButton");
}

}  // namespace Aquarium::Content
