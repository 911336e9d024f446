#include "game/content/OutreachContent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedPanel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "game/content/DialogTemplate.h"
#include "game/content/SoundContent.h"
#include "game/content/UiKit.h"
#include "game/framework/AndroidReviewDialogPresenter.h"
#include "game/framework/AndroidReviewDialogView.h"
#include "game/framework/ApplicationInitializer.h"
#include "game/framework/HttpClient.h"
#include "game/framework/Localize.h"
#include "game/framework/Review.h"
#include "game/framework/SocialShareHelper.h"
#include "game/presentation/ScreenshotButton.h"

namespace Aquarium::Content {
namespace {

using namespace UiKit;

struct Texts {
    Framework::Localize* localize;
    std::string operator()(const char* key, const char* fallback) const {
        std::string text = localize ? localize->GetText(key) : std::string();
        return text.empty() ? std::string(fallback) : text;
    }
};

// A dialog of its own canvas above the game screen: a backdrop that keeps touches from the tank
// and a centred panel. Hidden until shown.
engine::GameObject* DialogRoot(const char* name, engine::GameObject* canvas, glm::vec2 panelSize,
                               engine::GameObject** panel) {
    engine::GameObject* root = Node(name, canvas);
    root->AddComponent<engine::Canvas>()->SetSortOrder(DialogCanvasSortOrder);
    Panel("Backdrop", root, BackdropColor);
    auto* box = Panel("Panel", root);
    Place(&box->GetGameObject(), {0.5f, 0.5f}, {0, 0}, panelSize);
    *panel = &box->GetGameObject();
    return root;
}

VelmarFramework::AndroidReviewDialogPresenter* BuildReviewDialog(engine::GameObject* canvas, const Texts& text) {
    engine::GameObject* panel = nullptr;
    engine::GameObject* root = DialogRoot("AndroidReviewDialog", canvas, {460, 440}, &panel);
    engine::Text* message = Label("Description", panel, text("ReviewDialogText", "Enjoying Ondelle?"), 24);
    Span(&message->GetGameObject(), {0, 0}, {1, 1}, {28, 240}, {28, 28});
    auto* view = root->AddComponent<VelmarFramework::AndroidReviewDialogView>();
    view->_reviewButton = MakeButton("ReviewButton", panel, text("ReviewButtonText", "Write a review"));
    Place(&view->_reviewButton->GetGameObject(), {0.5f, 0.0f}, {0, 164}, {360, 60});
    view->_requestButton =
        MakeButton("RequestButton", panel, text("ReviewRequestButtonText", "Send feedback"), 24.0f, QuietButtonColor);
    Place(&view->_requestButton->GetGameObject(), {0.5f, 0.0f}, {0, 94}, {360, 60});
    view->_notReviewButton =
        MakeButton("NotReviewButton", panel, text("ReviewNotNowButtonText", "Not now"), 24.0f, QuietButtonColor);
    Place(&view->_notReviewButton->GetGameObject(), {0.5f, 0.0f}, {0, 24}, {360, 60});
    auto* presenter = root->AddComponent<VelmarFramework::AndroidReviewDialogPresenter>();
    presenter->requestUrl = FeedbackFormURL;
    root->SetActive(false);
    root->AddComponent<OpenSound>();  // once hidden: it sounds when shown, not when built
    return presenter;
}

// The house advert: the client's own object carries the touch guard and the dialog, so that hiding
// it on Yes or No removes both. Texts and picture come from the server.
void BuildHouseAd(engine::GameObject* canvas, VelmarFramework::Review* review) {
    engine::GameObject* root = Node("HouseAd", canvas);
    root->AddComponent<engine::Canvas>()->SetSortOrder(DialogCanvasSortOrder);
    auto* client = root->AddComponent<VelmarFramework::OwnAd::HttpClient>();
    auto* guard = Panel("TouchGuardPanel", root, BackdropColor);
    // As tall as the window allows, up to 640 units; a short window shrinks the picture.
    auto* box = Panel("HouseAdDialog", root);
    Span(&box->GetGameObject(), {0, 0}, {1, 1}, {20, 20}, {20, 20});
    engine::RectTransform::Of(box->GetGameObject()).SetMaxSize({480, 640});
    engine::GameObject* panel = &box->GetGameObject();
    client->_touchGuardPanel = &guard->GetGameObject();
    guard->GetGameObject().AddComponent<OpenSound>();  // shown with the dialog, hidden with it
    client->_dialog = panel;
    client->_titleText = Label("Title", panel, "", 26);
    Span(&client->_titleText->GetGameObject(), {0, 1}, {1, 1}, {24, -92}, {24, 12});
    engine::Image* picture = Fill("Picture", panel, {1, 1, 1, 1});  // shows the advert's picture
    Span(&picture->GetGameObject(), {0, 0}, {1, 1}, {24, 230}, {24, 100});
    engine::RectTransform::Of(picture->GetGameObject()).SetMaxSize({300, 300});
    engine::RectTransform::Of(picture->GetGameObject()).SetAspect(1.0f);
    client->_image = picture;
    client->_descriptionText = Label("Description", panel, "", 19, SoftTextColor);
    Span(&client->_descriptionText->GetGameObject(), {0, 0}, {1, 0}, {24, 96}, {24, -222});
    client->_yesButton = MakeButton("HouseAdYesButton", panel, "Yes");
    Place(&client->_yesButton->GetGameObject(), {0.5f, 0.0f}, {110, 24}, {200, 60});
    client->_yesButtonText = ButtonLabel(client->_yesButton.Get());
    client->_noButton = MakeButton("HouseAdNoButton", panel, "No", 24.0f, QuietButtonColor);
    Place(&client->_noButton->GetGameObject(), {0.5f, 0.0f}, {-110, 24}, {200, 60});
    client->_noButtonText = ButtonLabel(client->_noButton.Get());
    client->BundleIdentifier = HouseAdBundleIdentifier;
    client->_review = review;
    // The desktop build has no production server: only the server a tester configures is asked
    // (the client reads the setting when it starts; see HttpClient.h).
    client->_connectionMode = VelmarFramework::OwnAd::ConnectionMode::Local;
}

// A camera drawn from panels: the body, the viewfinder bump and the lens.
engine::Button* CameraButton(engine::GameObject* canvas) {
    engine::Button* button = MakeButton("ScreenshotButton", canvas, "", 18, AccentColor);
    Place(&button->GetGameObject(), {0.0f, 0.0f}, {16, 4}, {56, 56});  // below the open footer
    engine::GameObject* icon = &button->GetGameObject();
    auto part = [icon](const char* name, glm::vec2 position, glm::vec2 size, glm::vec4 color) {
        auto* image = Panel(name, icon, color);
        image->SetRaycastTarget(false);
        Place(&image->GetGameObject(), {0.5f, 0.5f}, position, size);
    };
    part("CameraTop", {-8, 14}, {14, 6}, TextColor);
    part("CameraBody", {0, -2}, {40, 26}, TextColor);
    part("CameraLens", {0, -2}, {14, 14}, AccentColor);
    return button;
}

// The toast's plate: drawn while the toast is up. The share helper shows and hides the toast's
// text object only, and the plate must lie under that text, so it cannot be its child; it asks
// when drawn, after every update of the frame, and so never lags a frame behind.
class ToastPlate : public engine::RoundedPanel {
public:
    engine::Ref<engine::GameObject> toast;
    void Draw(engine::UiRenderer& renderer, const engine::Rect& rect, float groupAlpha) override {
        if (toast && toast->ActiveSelf()) RoundedPanel::Draw(renderer, rect, groupAlpha);
    }
};

// The share helper of the scene, its toast (on a plate, with a button beside the text that opens
// the saved picture) and the camera button.
void BuildSharing(engine::Scene& scene, engine::GameObject* canvas, const Texts& text) {
    auto* helper = scene.CreateGameObject("SocialShareHelper")->AddComponent<Framework::SocialShareHelper>();
    helper->URL = ShareURL;
    helper->URL_en = ShareURL_en;
    // Above the open footer, so that its button is never on one of the menu's; a phone's width wide.
    constexpr glm::vec2 plateSize{492, 64}, textSize{366, 64};
    constexpr float bottom = 268.0f, textCentre = -47.0f;
    engine::GameObject* host = Node("ShareToastHost", canvas);
    auto* plate = host->AddComponent<ToastPlate>();
    plate->SetColor(PanelColor);
    plate->SetStyle(PanelStyle(CardRadius));
    plate->SetRaycastTarget(false);
    Place(host, {0.5f, 0.0f}, {0, bottom}, plateSize);
    engine::Text* toast = Label("ShareToast", host, "", 18);
    toast->SetRaycastTarget(false);
    toast->SetAlignment(engine::TextAlign::Left);
    Place(&toast->GetGameObject(), {0.5f, 0.5f}, {textCentre, 0}, textSize);
    plate->toast = &toast->GetGameObject();
    engine::Button* open = MakeButton("ShareOpenButton", &toast->GetGameObject(), text("ShareOpenButtonText", "Open"),
                                      16, QuietButtonColor);
    // Beside the text, inside the plate's right end.
    Place(&open->GetGameObject(), {1.0f, 0.5f}, {plateSize.x * 0.5f - 10.0f - (textCentre + textSize.x * 0.5f), 0},
          {88, 44});
    toast->GetGameObject().SetActive(false);
    helper->_toastText = toast;
    helper->_toastOpenButton = open;
    engine::Button* button = CameraButton(canvas);
    button->GetGameObject().AddComponent<Presentation::ScreenshotButton>()->_button = button;
}

}  // namespace

void BuildOutreach(engine::Scene& scene, engine::GameObject* canvas, Framework::Localize* localize) {
    const Texts text{localize};
    auto* review = scene.CreateGameObject("Review")->AddComponent<VelmarFramework::Review>();
    review->androidURL = StoreReviewURL;
    review->iosURL = StoreReviewIosURL;
    review->_androidReviewDialogPresenter = BuildReviewDialog(canvas, text);
    BuildSharing(scene, canvas, text);
    BuildHouseAd(canvas, review);
    // The scene holds the dialog prompt only, so the launch count grows by one a launch.
    scene.CreateGameObject("ApplicationInitializer")->AddComponent<Framework::ApplicationInitializer>();
}

}  // namespace Aquarium::Content
