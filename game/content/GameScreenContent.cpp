#include "game/content/GameScreenContent.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/device/LinkOpener.h"
#include "engine/di/Container.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/content/EscapeCloser.h"
#include "game/content/FadeIn.h"
#include "game/content/UiKit.h"
#include "game/content/VerticalStack.h"
#include "game/domain/BackgroundChanger.h"
#include "game/domain/JellyfishDisplayController.h"
#include "game/framework/Localize.h"
#include "game/presentation/FooterMenuPresenter.h"
#include "game/presentation/FooterMenuView.h"
#include "game/presentation/HeaderMenuPresenter.h"
#include "game/presentation/HeaderMenuView.h"
#include "game/presentation/JellyfishDisplayNumberPresenter.h"
#include "game/presentation/JellyfishDisplayNumberView.h"
#include "game/presentation/MenuUIController.h"
#include "game/presentation/ProductContentPresenter.h"
#include "game/presentation/ProductContentView.h"
#include "game/presentation/SettingPresenter.h"
#include "game/presentation/SettingView.h"
#include "game/presentation/StorePresenter.h"
#include "game/presentation/StoreView.h"

namespace Aquarium::Content {
namespace {

using namespace UiKit;
using Presentation::StoreView;

struct Screen {
    const GameScreenParts& parts;
    std::string Text(const char* key) const { return parts.localize ? parts.localize->GetText(key) : std::string(); }
};

// A caption over a figure, one cell of the header strip.
engine::Text* HeaderCell(engine::GameObject* strip, const char* name, const std::string& caption, float x,
                         float width) {
    engine::GameObject* cell = Node(name, strip);
    Place(cell, {0.0f, 1.0f}, {x, -10.0f}, {width, 70.0f});
    engine::Text* value = Label("Value", cell, "", 28);
    if (caption.empty()) return value;  // the figure carries its own words ("Day 3")
    engine::Text* label = Label("Caption", cell, caption, 16, SoftTextColor);
    Span(&label->GetGameObject(), {0, 0.62f}, {1, 1});
    Span(&value->GetGameObject(), {0, 0}, {1, 0.64f});
    return value;
}

engine::GameObject* BuildHeader(const Screen& s, engine::GameObject* canvas) {
    engine::Image* strip = Panel("HeaderMenu", canvas, StripColor);
    strip->SetRaycastTarget(false);
    Span(&strip->GetGameObject(), {0, 1}, {1, 1}, {0, -130}, {0, 0});
    engine::GameObject* header = &strip->GetGameObject();
    header->AddComponent<engine::CanvasGroup>();
    auto* view = header->AddComponent<Presentation::HeaderMenuView>();
    view->localize = s.parts.localize;
    view->daysText = HeaderCell(header, "Days", "", 12, 120);
    view->waterQualityText = HeaderCell(header, "WaterQuality", s.Text("WaterQualityLabel"), 138, 120);
    view->satietyText = HeaderCell(header, "Hearts", "♥ " + s.Text("HeartLabel"), 268, 120);
    view->moneyText = HeaderCell(header, "Money", "◆ " + s.Text("MoneyLabel"), 398, 130);

    engine::GameObject* species = Node("Species", header);
    Span(species, {0, 0}, {1, 0}, {16, 8}, {16, -40});
    view->nameText = Label("NameText", species, s.Text("Moon Jelly"), 22);
    view->nameText->SetAlignment(engine::TextAlign::Left);
    view->numberLabelText = Label("NumberLabel", species, "", 18, SoftTextColor);
    view->numberLabelText->SetAlignment(engine::TextAlign::Right);
    Span(&view->numberLabelText->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {60, 0});
    view->numberText = Label("NumberText", species, "", 24);
    view->numberText->SetAlignment(engine::TextAlign::Right);
    header->AddComponent<Presentation::HeaderMenuPresenter>()->localize = s.parts.localize;
    return header;
}

engine::Button* FooterButton(const Screen& s, engine::GameObject* footer, const char* name, const char* key,
                             int index) {
    engine::Button* button = MakeButton(name, footer, s.Text(key), 17, AccentColor);
    Place(&button->GetGameObject(), {0.0f, 0.0f}, {9.0f + 87.0f * static_cast<float>(index), 24.0f}, {78, 78});
    return button;
}

engine::GameObject* BuildFooter(const Screen& s, engine::GameObject* canvas) {
    engine::Image* strip = Panel("FooterMenu", canvas, StripColor);
    Span(&strip->GetGameObject(), {0, 0}, {1, 0}, {0, 0}, {0, -190});
    engine::GameObject* footer = &strip->GetGameObject();
    footer->AddComponent<engine::CanvasGroup>();
    FooterButton(s, footer, "FeedButton", "FeedButtonText", 0);
    FooterButton(s, footer, "CleanupButton", "CleanupButtonText", 1);
    FooterButton(s, footer, "SettingButton", "SettingButtonText", 2);
    FooterButton(s, footer, "ShopButton", "ShopButtonText", 3);
    FooterButton(s, footer, "SkinButton", "SkinButtonText", 4);
    FooterButton(s, footer, "PointButton", "PointButtonText", 5);
    engine::Button* close = MakeButton("MenuCloseButton", footer, s.Text("CloseButtonText"), 18, QuietButtonColor);
    Place(&close->GetGameObject(), {1.0f, 1.0f}, {-12, -12}, {120, 52});
    return footer;
}

// A price, a name line, a detail line, the owned count, and the row's action button.
engine::GameObject* BuildProductRow(engine::Transform* parent, const std::string& ownedLabel) {
    engine::GameObject* row = engine::GameObject::Create("ProductContent", parent);
    engine::RectTransform::Of(*row).Stretch();
    row->AddComponent<engine::Image>()->SetColor(RowColor);
    auto* view = row->AddComponent<Presentation::ProductContentView>();

    view->nameText = Label("NameText", row, "", 24);
    view->nameText->SetAlignment(engine::TextAlign::Left);
    Span(&view->nameText->GetGameObject(), {0, 1}, {1, 1}, {18, -46}, {180, 10});
    view->detailText = Label("DetailText", row, "", 16, SoftTextColor);
    view->detailText->SetAlignment(engine::TextAlign::Left);
    Span(&view->detailText->GetGameObject(), {0, 0}, {1, 1}, {18, 42}, {180, 48});

    engine::GameObject* price = Node("Price", row);
    Span(price, {0, 0}, {0, 0}, {18, 8}, {-160, -40});
    view->price = price;
    engine::Text* diamond = Label("DiamondIcon", price, "◆", 22, AccentColor);
    engine::Text* heart = Label("HeartIcon", price, "♥", 22, {0.95f, 0.45f, 0.6f, 1.0f});
    for (engine::Text* icon : {diamond, heart}) {
        Span(&icon->GetGameObject(), {0, 0}, {0, 1}, {0, 0}, {-28, 0});
        view->_priceTypeImage.emplace_back(&icon->GetGameObject());
    }
    view->priceText = Label("PriceText", price, "", 22);
    view->priceText->SetAlignment(engine::TextAlign::Left);
    Span(&view->priceText->GetGameObject(), {0, 0}, {1, 1}, {34, 0}, {0, 0});

    engine::GameObject* owned = Node("JellyfishNumber", row);
    Span(owned, {0, 0}, {0, 0}, {170, 8}, {-320, -40});
    view->_jellyfishNumberUI = owned;
    engine::Text* ownedCaption = Label("OwnedCaption", owned, ownedLabel, 16, SoftTextColor);
    ownedCaption->SetAlignment(engine::TextAlign::Left);
    view->_jellyfishNumberText = Label("JellyfishNumberText", owned, "", 22);
    view->_jellyfishNumberText->SetAlignment(engine::TextAlign::Right);

    engine::Button* buy = MakeButton("PurchaseButton", row, "", 22);
    Place(&buy->GetGameObject(), {1.0f, 1.0f}, {-14, -12}, {150, 58});
    view->purchaseButton = buy;
    view->buttonText = ButtonLabel(buy);
    engine::Text* change = Label("ChangeButtonText", &buy->GetGameObject(), "", 22);
    change->GetGameObject().SetActive(false);
    view->changeButtonText = change;

    engine::Button* select = MakeButton("SelectButton", row, "", 18, QuietButtonColor);
    Place(&select->GetGameObject(), {1.0f, 0.0f}, {-14, 10}, {150, 46});
    view->_jellyfishSelectButton = select;
    view->_jellyfishSelectButtonText = ButtonLabel(select);
    row->AddComponent<Presentation::ProductContentPresenter>();
    return row;
}

// A full-screen dimmed sheet with a panel: the shared frame of the store and the settings.
engine::GameObject* Sheet(engine::GameObject* canvas, const char* name, engine::GameObject** panel) {
    engine::Image* backdrop = Panel(name, canvas, BackdropColor);
    backdrop->GetGameObject().AddComponent<FadeIn>();
    engine::Image* box = Panel("Panel", &backdrop->GetGameObject());
    Span(&box->GetGameObject(), {0, 0}, {1, 1}, {16, 40}, {16, 40});
    *panel = &box->GetGameObject();
    return &backdrop->GetGameObject();
}

engine::GameObject* BuildStore(const Screen& s, engine::GameObject* canvas) {
    engine::GameObject* panel = nullptr;
    engine::GameObject* screen = Sheet(canvas, "StoreScreen", &panel);
    auto* view = screen->AddComponent<StoreView>();
    view->_localize = s.parts.localize;
    view->_backgroundChanger = s.parts.backgroundChanger;

    engine::Text* title = Label("StoreCaption", panel, s.Text("ShopCaption"), 30);
    Span(&title->GetGameObject(), {0, 1}, {1, 1}, {20, -64}, {20, 12});
    view->backButton = MakeButton("BackButton", panel, s.Text("BackButtonText"), 20, QuietButtonColor);
    Place(&view->backButton->GetGameObject(), {1.0f, 1.0f}, {-14, -12}, {110, 52});
    engine::Text* coins = Label("CoinNum", panel, "", 24);
    coins->SetAlignment(engine::TextAlign::Left);
    Span(&coins->GetGameObject(), {0, 1}, {0.5f, 1}, {50, -112}, {0, 70});
    engine::Text* coinIcon = Label("CoinIcon", panel, "◆", 24, AccentColor);
    Span(&coinIcon->GetGameObject(), {0, 1}, {0, 1}, {18, -112}, {-46, 70});
    view->coinNum = coins;
    engine::Text* rate = Label("CollectionLabel", panel, "", 20, SoftTextColor);
    rate->SetAlignment(engine::TextAlign::Right);
    Span(&rate->GetGameObject(), {0.5f, 1}, {1, 1}, {0, -112}, {20, 70});
    engine::Text* collectionText = Label("CollectionText", panel, "", 16, SoftTextColor);
    collectionText->GetGameObject().SetActive(false);

    engine::GameObject* viewport = Node("Viewport", panel);
    Span(viewport, {0, 0}, {1, 1}, {0, 12}, {0, 124});
    viewport->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.15f});
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    engine::GameObject* content = engine::GameObject::Create("Content", &viewport->GetTransform());
    auto* stack = content->AddComponent<VerticalStack>();
    stack->rowHeight = 128;
    scroll->SetContent(&engine::RectTransform::Of(*content));
    view->Content = content;
    screen->AddComponent<Presentation::StorePresenter>();
    return screen;
}

engine::Slider* VolumeSlider(engine::GameObject* parent, const char* name, const std::string& caption, float y) {
    engine::Text* label = Label(std::string(name) + "Caption", parent, caption, 22);
    label->SetAlignment(engine::TextAlign::Left);
    Span(&label->GetGameObject(), {0, 1}, {0, 1}, {28, y - 30}, {-190, -y - 30});
    engine::Image* track = Panel(name, parent, QuietButtonColor);
    Place(&track->GetGameObject(), {1.0f, 1.0f}, {-28, y + 14}, {290, 28});
    auto* slider = track->GetGameObject().AddComponent<engine::Slider>();
    engine::Image* fill = Panel("Fill", &track->GetGameObject(), AccentColor);
    fill->SetRaycastTarget(false);
    engine::Image* handle = Panel("Handle", &track->GetGameObject(), TextColor);
    handle->SetRaycastTarget(false);
    engine::RectTransform::Of(handle->GetGameObject()).SetSizeDelta({22, 22});
    slider->SetFillRect(&engine::RectTransform::Of(fill->GetGameObject()));
    slider->SetHandleRect(&engine::RectTransform::Of(handle->GetGameObject()));
    slider->SetTargetGraphic(track);
    return slider;
}

engine::Button* SettingLinkButton(const Screen& s, engine::GameObject* panel, const char* name, const std::string& text,
                                  float y) {
    engine::Button* button = MakeButton(name, panel, text, 20, QuietButtonColor);
    Span(&button->GetGameObject(), {0, 0}, {1, 0}, {28, y}, {28, -y - 56});
    return button;
}

engine::GameObject* BuildSettings(const Screen& s, engine::GameObject* canvas) {
    engine::GameObject* panel = nullptr;
    engine::GameObject* screen = Sheet(canvas, "SettingScreen", &panel);
    engine::Text* caption = Label("SettingCaptionText", panel, "", 30);
    Span(&caption->GetGameObject(), {0, 1}, {1, 1}, {20, -64}, {20, 12});
    engine::Text* sound = Label("SoundSettingCaption", panel, "", 20, SoftTextColor);
    sound->SetAlignment(engine::TextAlign::Left);
    Span(&sound->GetGameObject(), {0, 1}, {1, 1}, {28, -118}, {28, 78});

    auto* view = screen->AddComponent<Presentation::SettingView>();
    view->bgmSlider = VolumeSlider(panel, "BgmSlider", s.Text("OptionBgmLabel"), -150);
    view->seSlider = VolumeSlider(panel, "SeSlider", s.Text("OptionSeLabel"), -220);

    engine::Text* toggleCaption = Label("SoundToggleCaption", panel, s.Text("OptionSoundToggleLabel"), 22);
    toggleCaption->SetAlignment(engine::TextAlign::Left);
    Span(&toggleCaption->GetGameObject(), {0, 1}, {0, 1}, {28, -320}, {-300, 260});
    engine::Image* toggleFace = Panel("SoundToggle", panel, QuietButtonColor);
    Place(&toggleFace->GetGameObject(), {1.0f, 1.0f}, {-28, -262}, {120, 56});
    auto* toggle = toggleFace->GetGameObject().AddComponent<engine::Toggle>();
    engine::Image* check = Panel("Checkmark", &toggleFace->GetGameObject(), AccentColor);
    check->SetRaycastTarget(false);
    toggle->SetCheckmark(check);
    toggle->SetTargetGraphic(toggleFace);
    toggle->SetIsOnWithoutNotify(true);
    Label("SoundToggleLabel", &toggleFace->GetGameObject(), "ON", 22);

    // How many jellyfish the tank shows.
    engine::GameObject* selector = Node("JellyfishDisplayNumber", panel);
    Span(selector, {0, 1}, {1, 1}, {28, -420}, {28, 340});
    auto* numberView = selector->AddComponent<Presentation::JellyfishDisplayNumberView>();
    numberView->_captionText = Label("DisplayNumberCaption", selector, "", 22);
    numberView->_captionText->SetAlignment(engine::TextAlign::Left);
    numberView->_leftButton = MakeButton("LeftButton", selector, "◀", 24, QuietButtonColor);
    Place(&numberView->_leftButton->GetGameObject(), {1.0f, 0.5f}, {-176, 0}, {64, 64});
    numberView->_displayNumberText = Label("DisplayNumberText", selector, "", 28);
    Place(&numberView->_displayNumberText->GetGameObject(), {1.0f, 0.5f}, {-82, 0}, {90, 64});
    numberView->_rightButton = MakeButton("RightButton", selector, "▶", 24, QuietButtonColor);
    Place(&numberView->_rightButton->GetGameObject(), {1.0f, 0.5f}, {0, 0}, {64, 64});
    auto* numberPresenter = selector->AddComponent<Presentation::JellyfishDisplayNumberPresenter>();
    numberPresenter->_view = numberView;
    numberPresenter->_jellyfishDisplayController = s.parts.displayController;

    SettingLinkButton(s, panel, "PrivacyButton", s.Text("PrivacyButtonText"), 240);
    SettingLinkButton(s, panel, "LicenseButton", s.Text("LicenseButtonText"), 170);
    engine::Button* etc = SettingLinkButton(s, panel, "EtcGameButton", "", 100);
    ButtonLabel(etc)->GetGameObject().SetName("EtcGameButtonText");
    engine::Button* close = MakeButton("CloseButton", panel, s.Text("CloseButtonText"), 22);
    Place(&close->GetGameObject(), {0.5f, 0.0f}, {0, 24}, {220, 60});

    auto* presenter = screen->AddComponent<Presentation::SettingPresenter>();
    presenter->privacyURL = engine::LinkOpener::PageLink(PrivacyPageFile);
    presenter->licenseURL = engine::LinkOpener::PageLink(LicensePageFile);
    presenter->etcGameURL = EtcGameURL;
    return screen;
}

template <class T>
void BindNamed(engine::Scene& scene, engine::Container& c, const std::string& objectName, const std::string& id) {
    if (engine::GameObject* go = scene.Find(objectName, true))
        if (T* widget = go->GetComponent<T>()) c.BindInstance<T>(widget, id);
}
template <class T>
void BindNamed(engine::Scene& scene, engine::Container& c, const std::string& name) {
    BindNamed<T>(scene, c, name, name);
}
template <class T>
void BindFirst(engine::Scene& scene, engine::Container& c) {
    for (engine::GameObject* go : scene.Objects())
        if (T* component = go->GetComponent<T>()) {
            c.BindInstance<T>(component);
            return;
        }
}

}  // namespace

void BuildGameScreen(engine::Scene& scene, const GameScreenParts& parts) {
    Screen s{parts};
    engine::GameObject* canvas = parts.canvas;
    std::string ownedLabel = s.Text("JellyfishOwnedLabel");
    engine::Resources::RegisterTemplate(StoreView::ProductContentTemplatePath, [ownedLabel](engine::Transform* parent) {
        return BuildProductRow(parent, ownedLabel);
    });

    engine::GameObject* header = BuildHeader(s, canvas);
    engine::GameObject* footer = BuildFooter(s, canvas);
    engine::Button* menuButton = MakeButton("MenuButton", canvas, s.Text("MenuButtonText"), 18, AccentColor);
    Place(&menuButton->GetGameObject(), {1.0f, 0.0f}, {-16, 24}, {104, 64});

    engine::GameObject* store = BuildStore(s, canvas);
    engine::GameObject* settings = BuildSettings(s, canvas);
    // Above everything else of the screen: the one tap that ends the appreciation mode lands here.
    engine::Image* guardImage = Panel("TouchGuard", canvas, {0, 0, 0, 0});
    guardImage->GetGameObject().AddComponent<engine::Button>();

    engine::GameObject* controllers = scene.CreateGameObject("GameScreen");
    auto* footerPresenter = controllers->AddComponent<Presentation::FooterMenuPresenter>();
    footerPresenter->view = footer->AddComponent<Presentation::FooterMenuView>();
    footerPresenter->view->localize = parts.localize;
    footerPresenter->footerMenu = footer;
    footerPresenter->headerMenu = header;
    footerPresenter->touchGuard = &guardImage->GetGameObject();
    auto* menu = controllers->AddComponent<Presentation::MenuUIController>();
    menu->_menuButton = menuButton;
    menu->_headerUI = header;
    menu->_menuUI = footer;
    for (engine::Transform* child : footer->GetTransform().Children())
        if (child->GetGameObject().Name() == "MenuCloseButton")
            menu->_menuCloseButton = child->GetGameObject().GetComponent<engine::Button>();
    controllers->AddComponent<EscapeCloser>();

    store->SetActive(false);
    settings->SetActive(false);
}

void BindGameScreen(engine::Scene& scene, engine::Container& c) {
    for (const char* name : {"FeedButton", "CleanupButton", "SettingButton", "ShopButton", "SkinButton", "PointButton",
                             "PrivacyButton", "CloseButton", "LicenseButton", "EtcGameButton"})
        BindNamed<engine::Button>(scene, c, name);
    BindNamed<engine::Toggle>(scene, c, "SoundToggle");
    BindNamed<engine::Text>(scene, c, "SoundToggleLabel", "SoundToggle");
    for (const char* name :
         {"SettingCaptionText", "SoundSettingCaption", "EtcGameButtonText", "CollectionText", "CollectionLabel"})
        BindNamed<engine::Text>(scene, c, name);
    BindFirst<StoreView>(scene, c);
    BindFirst<Presentation::StorePresenter>(scene, c);
    BindFirst<Presentation::SettingPresenter>(scene, c);
}

}  // namespace Aquarium::Content
