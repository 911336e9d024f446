/*
 * Builds the aquarium's on-screen interface under one canvas: the header strip, the footer menu,
 * the store and settings sheets, the touch guard and the object that carries their presenters.
 * BuildGameScreen makes the objects and hands views and presenters what they need. It also
 * registers a template from which store cards are built later, and those cards share the track
 * preview, pictures and catalogue captured there. A card then adapts itself once its presenter
 * knows its product. BindGameScreen must run afterwards: it finds many widgets by object name, so
 * the names given while building act as keys and have to match its lists.
 */
#include "game/content/GameScreenContent.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/LinkOpener.h"
#include "engine/di/Container.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Icons.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedPanel.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/content/EscapeCloser.h"
#include "game/content/FadeIn.h"
#include "game/content/ScrollEdgeFade.h"
#include "game/content/SoundContent.h"
#include "game/content/StorePictures.h"
#include "game/content/UiKit.h"
#include "game/content/VerticalStack.h"
#include "game/content/WindowShapeLayout.h"
#include "game/domain/BackgroundChanger.h"
#include "game/domain/JellyfishDisplayController.h"
#include "game/domain/ShopData.h"
#include "game/framework/Localize.h"
#include "game/framework/SoundManager.h"
#include "game/presentation/ClosingFade.h"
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
#include "game/save/Category.h"
#include "game/save/SaveDataManager.h"

namespace Aquarium::Content {
namespace {

using namespace UiKit;
using Presentation::StoreView;

// The widest a sheet, a list card or the menu grows on a wide window: about a phone's width, so a
// name and its button stay within one glance.
constexpr float ReadableWidth = 520.0f;
// Sheets are opaque: nothing of the screen below shows through them.
constexpr glm::vec4 SheetColor{PanelColor.x, PanelColor.y, PanelColor.z, 1.0f};

// Holds a reference to the caller's parts, so it must not outlive the BuildGameScreen call.
// Anything that runs later, such as the card template, copies the strings it needs instead of
// keeping a Screen.
struct Screen {
    const GameScreenParts& parts;
    // Without a text table each lookup gives an empty string. In the header an empty caption also
    // selects the one-line cell layout, so the figures then fill their cells.
    std::string Text(const char* key) const { return parts.localize ? parts.localize->GetText(key) : std::string(); }
};

// An icon beside a caption over a figure: one cell of the header strip.
engine::Text* HeaderCell(engine::GameObject* strip, const char* name, const char* icon, glm::vec4 iconColor,
                         const std::string& caption, float width) {
    engine::GameObject* cell = Node(name, strip);
    // Only the top inset, the width and the height are final here. The four cells all start at x =
    // 0, and the header's WindowShapeLayout spreads them out afterwards.
    Place(cell, {0.0f, 1.0f}, {0.0f, -10.0f}, {width, 64.0f});
    engine::Text* glyph = IconLabel("Icon", cell, icon, 28, iconColor);
    // Span takes anchors, then left/bottom and right/top insets. Where both anchors lie on the
    // same edge, a negative far inset is a size: -34 from the left edge makes a strip 34 units
    // wide, and the text starts at 38.
    Span(&glyph->GetGameObject(), {0, 0}, {0, 1}, {0, 0}, {-34, 0});
    engine::Text* value = Label("Value", cell, "", 24);
    value->SetAlignment(engine::TextAlign::Left);
    value->SetWrap(false);
    if (caption.empty()) {  // the figure carries its own words ("Day 3")
        Span(&value->GetGameObject(), {0, 0}, {1, 1}, {38, 0}, {0, 0});
        return value;
    }
    engine::Text* label = Label("Caption", cell, caption, 14, SoftTextColor);
    label->SetAlignment(engine::TextAlign::Left);
    label->SetWrap(false);
    // In the 64-unit cell the caption takes the top 44 per cent (about 36 to 64) and the figure
    // the bottom 62 per cent (0 to about 40). The boxes overlap by some 4 units so that the larger
    // figure gets enough height.
    Span(&label->GetGameObject(), {0, 0.56f}, {1, 1}, {38, 0}, {0, 0});
    Span(&value->GetGameObject(), {0, 0}, {1, 0.62f}, {38, 0}, {0, 0});
    return value;
}

// Makes the strip and its view, with most texts left empty for the presenter, and returns the
// strip so that the footer presenter and the menu controller can be given it.
engine::GameObject* BuildHeader(const Screen& s, engine::GameObject* canvas) {
    engine::RoundedPanel* strip = Panel("HeaderMenu", canvas, StripColor, 22);
    // The strip is only a readout, so neither it nor the species bar takes touches.
    strip->SetRaycastTarget(false);
    Span(&strip->GetGameObject(), {0, 1}, {1, 1}, {10, -140}, {10, 10});
    engine::GameObject* header = &strip->GetGameObject();
    header->AddComponent<engine::CanvasGroup>();
    header->AddComponent<FadeIn>();
    auto* view = header->AddComponent<Presentation::HeaderMenuView>();
    view->localize = s.parts.localize;
    // The day count has no caption, so HeaderCell lets its text fill the whole height of the cell.
    view->daysText = HeaderCell(header, "Days", engine::Icon::Calendar, SoftTextColor, "", 134);
    view->daysText->SetFontSize(22);  // "Day 152" beside the water cell
    view->waterQualityText =
        HeaderCell(header, "WaterQuality", engine::Icon::WaterDrop, DiamondColor, s.Text("WaterQualityLabel"), 102);
    view->satietyText = HeaderCell(header, "Hearts", engine::Icon::Heart, HeartColor, s.Text("HeartLabel"), 118);
    view->moneyText = HeaderCell(header, "Money", engine::Icon::Diamond, DiamondColor, s.Text("MoneyLabel"), 140);
    // HeaderCell returns the figure's text, not the cell, so the cell is reached as the text's
    // parent. The layout function below copies this array of pointers; the cells are children of
    // the header that owns the layout.
    engine::GameObject* cells[] = {&view->daysText->GetTransform().Parent()->GetGameObject(),
                                   &view->waterQualityText->GetTransform().Parent()->GetGameObject(),
                                   &view->satietyText->GetTransform().Parent()->GetGameObject(),
                                   &view->moneyText->GetTransform().Parent()->GetGameObject()};

    engine::RoundedPanel* speciesBar = Panel("Species", header, {1.0f, 1.0f, 1.0f, 0.07f}, 14);
    speciesBar->SetRaycastTarget(false);
    speciesBar->SetStyle(engine::RoundedPanel::Style::Flat(14.0f));
    engine::GameObject* species = &speciesBar->GetGameObject();
    engine::Text* speciesIcon = IconLabel("Icon", species, engine::Icon::Bubbles, 24, DiamondColor);
    Span(&speciesIcon->GetGameObject(), {0, 0}, {0, 1}, {8, 0}, {-40, 0});
    view->nameText = Label("NameText", species, s.Text("Moon Jelly"), 20);
    view->nameText->SetAlignment(engine::TextAlign::Left);
    view->nameText->SetWrap(false);
    Span(&view->nameText->GetGameObject(), {0, 0}, {1, 1}, {46, 0}, {180, 0});
    view->numberLabelText = Label("NumberLabel", species, "", 16, SoftTextColor);
    view->numberLabelText->SetAlignment(engine::TextAlign::Right);
    view->numberLabelText->SetWrap(false);
    // Both right-aligned texts span the whole bar and are kept apart by their right insets alone:
    // the label ends 64 units from the edge and the number 14, which leaves 50 units for the
    // number.
    Span(&view->numberLabelText->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {64, 0});
    view->numberText = Label("NumberText", species, "", 22);
    view->numberText->SetAlignment(engine::TextAlign::Right);
    view->numberText->SetWrap(false);
    Span(&view->numberText->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {14, 0});
    header->AddComponent<Presentation::HeaderMenuPresenter>()->localize = s.parts.localize;

    // Tall windows: the figures in a row over the species bar, as on a phone. Wide windows: one
    // row, the figures spread over the left part and the species bar on the right, so the strip
    // takes a seventh of the height rather than a quarter.
    header->AddComponent<WindowShapeLayout>()->apply = [header, cells, species](bool wide) {
        // Left edges that follow from the cell widths 134, 102, 118 and 140: 8 + 134 = 142, so the
        // next starts at 148; 148 + 102 = 250, next 252; 252 + 118 = 370, next 372; the last ends
        // at 512. Widening a cell means moving those after it.
        static constexpr float tallX[] = {8, 148, 252, 372};
        // Fractions of the strip's width, 15 per cent for each cell, with the species bar taking
        // over at 0.6. In a strip 1000 units wide the cells start at 8, 158, 308 and 458 and the
        // bar's area at 600.
        static constexpr float wideAnchor[] = {0.0f, 0.15f, 0.3f, 0.45f};
        // The top inset is 10, so the strip is 130 units high when tall and 74 when wide. 74 is
        // just the cell's 10-unit inset plus its height of 64; the tall form leaves 56 below the
        // cells for the 40-unit species bar.
        Span(header, {0, 1}, {1, 1}, {10, wide ? -84.0f : -140.0f}, {10, 10});
        for (int i = 0; i < 4; ++i) {
            engine::RectTransform& rt = engine::RectTransform::Of(*cells[i]);
            glm::vec2 anchor{wide ? wideAnchor[i] : 0.0f, 1.0f};
            // Anchor and pivot are both set to the top left, so the position below is the offset
            // of the cell's top left corner in either shape.
            rt.SetAnchors(anchor, anchor);
            rt.SetPivot({0.0f, 1.0f});
            rt.SetAnchoredPosition({wide ? 8.0f : tallX[i], -10.0f});
        }
        if (wide)
            Span(species, {0.6f, 0}, {1, 1}, {0, 12}, {10, 12});
        else
            Span(species, {0, 0}, {1, 0}, {10, 10}, {10, -50});
    };
    return header;
}

// The index, 0 to 5, sets the place: (index - 2.5) * 84 gives centres at -210, -126, -42, 42, 126
// and 210. With 66-unit buttons the row is 486 wide and fits the strip's cap of 540. A seventh
// button would need a new middle value and a wider strip.
engine::Button* FooterButton(const Screen& s, engine::GameObject* footer, const char* name, const char* icon,
                             const char* key, int index) {
    engine::Button* button = IconButton(name, footer, icon, s.Text(key), 34, AccentColor);
    // Six round buttons centred in the strip, so a wide window keeps them together.
    Place(&button->GetGameObject(), {0.5f, 0.0f}, {(static_cast<float>(index) - 2.5f) * 84.0f, 36.0f}, {66, 66});
    return button;
}

engine::GameObject* BuildFooter(const Screen& s, engine::GameObject* canvas) {
    engine::RoundedPanel* strip = Panel("FooterMenu", canvas, StripColor, 26);
    // Above the advert banner (50 units at the bottom edge), so that neither hides the other.
    Span(&strip->GetGameObject(), {0, 0}, {1, 0}, {10, 62}, {10, -222});
    // Only the width is capped; the height of 160 comes from the Span above (222 - 62).
    engine::RectTransform::Of(strip->GetGameObject()).SetMaxSize({ReadableWidth + 20.0f, 0.0f});  // fits its buttons
    engine::GameObject* footer = &strip->GetGameObject();
    footer->AddComponent<engine::CanvasGroup>();
    footer->AddComponent<FadeIn>();
    // These object names are the ids that BindGameScreen looks up. A renamed button would be
    // passed over there without an error, and whatever asks for that id would not get it.
    FooterButton(s, footer, "FeedButton", engine::Icon::Feed, "FeedButtonText", 0);
    FooterButton(s, footer, "CleanupButton", engine::Icon::Cleanup, "CleanupButtonText", 1);
    FooterButton(s, footer, "SettingButton", engine::Icon::Settings, "SettingButtonText", 2);
    FooterButton(s, footer, "ShopButton", engine::Icon::Store, "ShopButtonText", 3);
    FooterButton(s, footer, "SkinButton", engine::Icon::Eye, "SkinButtonText", 4);
    FooterButton(s, footer, "PointButton", engine::Icon::Stars, "PointButtonText", 5);
    // BuildGameScreen finds this button by name among the footer's direct children, so it must
    // keep both its name and its parent.
    engine::Button* close = MakeButton("MenuCloseButton", footer, s.Text("CloseButtonText"), 17, QuietButtonColor);
    Place(&close->GetGameObject(), {1.0f, 1.0f}, {-12, -10}, {112, 44});
    return footer;
}

// A store track heard for a moment through the music channel, then the player's own track again;
// leaving the store ends the preview at once.
class TrackPreview : public engine::Component {
public:
    // Counted down in frame time by Update, so the preview lasts as long as the component is
    // updated, not by the clock of the sound itself.
    static constexpr float PreviewSeconds = 15.0f;

    /// Starts the track, or ends the preview when it is the one playing.
    void Toggle(const std::string& track) {
        // The same track again means stop. A different track falls through and replaces the
        // current one without bringing back the player's own music in between: with 10 seconds
        // left on one track, tapping another starts that one with a full 15.
        if (track == _playing) {
            End();
            return;
        }
        auto* sound = Framework::SoundManager::Instance();
        // Leaves the state untouched when there is no sound manager, so no card shows a stop icon
        // for a track that was never started.
        if (!sound) return;
        sound->PlayBGM(track, true);
        _playing = track;
        _left = PreviewSeconds;
    }
    // Empty while no preview runs. The cards compare it with their own track to choose between the
    // play and the stop icon.
    [[nodiscard]] const std::string& Playing() const { return _playing; }

protected:
    void Update() override {
        if (_playing.empty()) return;
        _left -= engine::Time::DeltaTime();
        if (_left <= 0.0f) End();
    }
    // This component sits on the store's screen object, so hiding the store ends the preview.
    void OnDisable() override { End(); }

private:
    void End() {
        // Makes End harmless when no preview runs. Without it, hiding the store would restart or
        // stop the player's music every time.
        if (_playing.empty()) return;
        // Cleared before anything else can return early, so the preview counts as ended even when
        // there is no sound manager to switch the music back.
        _playing.clear();
        auto* sound = Framework::SoundManager::Instance();
        SaveDataManager* save = SaveDataManager::Instance();
        // No save store, no chosen track or an empty name all lead to the same result: there is
        // nothing to go back to, and the music is stopped.
        std::optional<std::string> own = save ? save->GetCurrentBGM() : std::nullopt;
        if (!sound) return;
        if (own && !own->empty())
            sound->PlayBGM(*own, true);
        else
            sound->StopBGM();
    }

    // Name of the track being previewed; empty means none, and Update and End rely on that.
    std::string _playing;
    // Seconds left of the preview; it has a meaning only while _playing is not empty.
    float _left = 0.0f;
};

// The store card's shape follows what its presenter shows: a card with a price line (or an owned
// count) is tall, one without (a track or background already bought) is short, so no card has an
// empty lower half; a button that says "In use" has the same quiet face on every kind of card; a
// purchase lights the card up and lets it fade back within HighlightSeconds.
class ProductRowLayout : public engine::Component {
public:
    // Room for the parts BuildProductRow places: the detail text ends 90 units below the top and
    // the price line reaches 38 above the bottom, 128 together. The two 52-unit buttons with their
    // 12-unit margins also come to 128, which leaves 8 between them.
    static constexpr float TallHeight = 136.0f;
    // A species' card keeps its words in a narrower column beside its picture: room for a third line.
    static constexpr float PicturedTallHeight = 156.0f;
    // Just holds the name and a detail text that ends 90 units below the top, with no line for
    // price or count.
    static constexpr float ShortHeight = 92.0f;
    static constexpr float HighlightSeconds = 0.8f;
    static constexpr glm::vec4 HighlightColor{0.24f, 0.50f, 0.66f, 1.0f};

    // This and the references below are set by BuildProductRow after the component is added. They
    // are tested before use, so a card that lacks a part skips the step that needs it.
    engine::Ref<engine::RoundedPanel> card;

    // Whether this object or the owned count is switched on decides the card's height; the layout
    // reads that state and does not change it.
    engine::Ref<engine::GameObject> price;
    engine::Ref<engine::GameObject> ownedCount;
    engine::Ref<engine::RoundedPanel> purchaseFace;
    engine::Ref<engine::Text> purchaseLabel;
    // The localized words that mark a product in use. They are compared with the button's shown
    // text, so both must come from the same language; an empty string turns the check off.
    std::string inUseText;
    // A track's card: its preview button, in the place of a picture, pushes the words right.
    engine::Ref<engine::Button> previewButton;
    engine::Ref<engine::Text> previewIcon;
    engine::Ref<engine::Text> trackIcon;
    // One preview shared by the store's cards, so that starting a track on one card turns the icon
    // of another back to play.
    engine::Ref<TrackPreview> preview;
    engine::Ref<Data::ShopData> catalogue;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> detailText;
    // A species' card: its picture, drawn once for the store, in the same place.
    engine::Ref<StorePictures> pictures;
    engine::Ref<engine::Image> picture;

    ProductRowLayout() { SetExecutionOrder(-150); }  // before the list stacks the rows
protected:
    // Listens to the presenter on the same object. A second purchase during the fade sets the time
    // back to full, so the card lights up again.
    void Start() override {
        if (auto* presenter = GetComponent<Presentation::ProductContentPresenter>())
            Own(presenter->OnPurchased().Subscribe([this](const auto&) { _highlightLeft = HighlightSeconds; }));
    }
    void Update() override {
        // Once the fade is over the colour is no longer written.
        if (!card || _highlightLeft <= 0.0f) return;
        // Clamped at zero so that the last step writes exactly RowColor and no trace of the
        // highlight stays behind.
        _highlightLeft = std::max(0.0f, _highlightLeft - engine::Time::DeltaTime());
        const float t = _highlightLeft / HighlightSeconds;
        // Squaring makes the light drop quickly and then linger: with 0.4 of the 0.8 seconds left,
        // t is 0.5 and a quarter of the highlight remains.
        card->SetColor(RowColor + (HighlightColor - RowColor) * (t * t));
    }
    void LateUpdate() override {
        // Comes first because it sets _track and _pictured, which the icon and the height below
        // depend on.
        ResolveKind();
        // The test for an empty track matters: Playing() is also empty when nothing plays, so a
        // card without a track would otherwise match and show the stop icon.
        if (previewIcon && preview)
            previewIcon->SetText(!_track.empty() && preview->Playing() == _track ? engine::Icon::Stop
                                                                                 : engine::Icon::Play);
        const bool tall = (price && price->ActiveSelf()) || (ownedCount && ownedCount->ActiveSelf());
        engine::RectTransform& rt = engine::RectTransform::Of(GetGameObject());
        // Written each frame, so the height follows the presenter without an event. A species with
        // a price gets 156, a background with a price 136, and a card with neither price nor count
        // 92. The width is passed through unchanged.
        rt.SetSizeDelta({rt.SizeDelta().x, tall ? (_pictured ? PicturedTallHeight : TallHeight) : ShortHeight});
        if (!purchaseFace) return;
        // The label has to be visible as well as carry the right words, since it may hold old text
        // while the button shows its other label.
        const bool inUse = purchaseLabel && purchaseLabel->GetGameObject().ActiveSelf() && purchaseLabel->Enabled() &&
                           !inUseText.empty() && purchaseLabel->GetText() == inUseText;
        // Also written each frame, so a colour set on this button elsewhere does not last.
        purchaseFace->SetColor(inUse ? QuietButtonColor : AccentColor);
    }

private:
    // Once the presenter has its product: a track's card shows its preview button.
    void ResolveKind() {
        // Tried again each frame until the presenter has a product, then done once for the life of
        // the card. Without a catalogue it never resolves, and the card keeps its plain form.
        if (_resolved || !catalogue) return;
        auto* presenter = GetComponent<Presentation::ProductContentPresenter>();
        // A product id of 0 counts as not set yet.
        if (!presenter || presenter->ProductId() == 0) return;
        // Set before the search, so a product that is not in the catalogue is not searched for
        // again on later frames, and the click below is subscribed only once.
        _resolved = true;
        for (const Data::ShopParam& product : catalogue->Data())
            if (product.productId == presenter->ProductId() && product.categoryId == Category::BGM) {
                // The product's file name doubles as the track name that TrackPreview passes to
                // the sound manager. For products outside the BGM category _track stays empty.
                _track = product.prefabFileName;
                break;
            }
        ShowPicture(presenter->ProductId());
        if (!previewButton) return;
        previewButton->GetGameObject().SetActive(!_track.empty());
        if (_track.empty()) return;
        // Own ties the subscription to this component, which the handler reaches through its
        // captured pointer.
        Own(previewButton->OnClick().Subscribe([this](const auto&) {
            if (preview) preview->Toggle(_track);
        }));
        // The preview button covers 16 to 72 from the left, so the name starts at 86. The note
        // icon covers 84 to 108 on the detail line, so the detail text starts at 110.
        if (nameText) Span(&nameText->GetGameObject(), {0, 1}, {1, 1}, {86, -44}, {176, 10});
        // The detail line says what kind of product it is behind a note, so a track reads as one.
        if (detailText) Span(&detailText->GetGameObject(), {0, 1}, {1, 1}, {110, -90}, {176, 44});
        if (trackIcon) trackIcon->GetGameObject().SetActive(true);
    }

    void ShowPicture(std::int32_t productId) {
        // Both the image and the store's pictures are needed; otherwise the card keeps the text
        // positions from BuildProductRow.
        if (!picture || !pictures) return;
        std::shared_ptr<engine::UiTexture> texture;
        bool wide = false;
        if (auto species = Presentation::ProductContentPresenter::SpeciesIndexOf(productId))
            texture = pictures->Species(*species);
        else if (catalogue)
            for (const Data::ShopParam& product : catalogue->Data())
                if (product.productId == productId && product.categoryId == Category::Background) {
                    // A background's file name is expected to begin with its number. atoi reads
                    // the leading digits, so "3" gives 3, and it gives 0 for a name without any; 0
                    // is rejected below and leaves the card without a picture.
                    const int number = std::atoi(product.prefabFileName.c_str());
                    if (number > 0) texture = pictures->Background(number);
                    wide = true;
                }
        // Tracks and products without a texture end here with the picture hidden. The text is then
        // not moved and _pictured stays false, so the card uses the ordinary tall height.
        picture->GetGameObject().SetActive(texture != nullptr);
        if (!texture) return;
        picture->SetTexture(texture);
        // A background's view is landscape: as wide, a little lower.
        if (wide) Place(&picture->GetGameObject(), {0.0f, 1.0f}, {12, -12}, {76, 57});
        if (nameText) Span(&nameText->GetGameObject(), {0, 1}, {1, 1}, {PictureTextLeft, -44}, {176, 10});
        // A species' description gets three lines: the picture's narrower column wraps what fits
        // two elsewhere. A background's detail is one word.
        _pictured = !wide;
        // Starting 44 below the top, the text gets 68 units of height on a species' card and 46 on
        // a background's. The species' larger figure goes with PicturedTallHeight: 112 + 38 for
        // the price line is 150 of 156.
        if (detailText)
            Span(&detailText->GetGameObject(), {0, 1}, {1, 1}, {PictureTextLeft, _pictured ? -112.0f : -90.0f},
                 {176, 44});
    }

    // The picture's 12-unit margin and width of 76 end at 88; the words start 10 units later.
    static constexpr float PictureTextLeft = 98.0f;
    // Seconds left of the purchase highlight; 0 means the card is at rest.
    float _highlightLeft = 0.0f;
    bool _resolved = false;
    // True only for a card that shows a species' picture; it picks the taller height in
    // LateUpdate.
    bool _pictured = false;
    // The track this card previews; empty for products that are not music.
    std::string _track;
};

// A card: name and detail lines, the price with its currency icon, the owned count, and the
// row's action buttons.
engine::GameObject* BuildProductRow(engine::Transform* parent, const std::string& ownedLabel,
                                    const std::string& inUseLabel, TrackPreview* preview, Data::ShopData* catalogue,
                                    StorePictures* pictures) {
    // Called through the registered template for each card. The row starts with empty texts and
    // all optional parts hidden; the presenter fills the view, and ProductRowLayout then fits the
    // shape to the kind of product.
    engine::GameObject* row = engine::GameObject::Create("ProductContent", parent);
    engine::RectTransform::Of(*row).Stretch();
    // Only a starting height: ProductRowLayout sets it again from what the card shows.
    engine::RectTransform::Of(*row).SetSizeDelta({0.0f, ProductRowLayout::TallHeight});
    auto* card = row->AddComponent<engine::RoundedPanel>();
    card->SetColor(RowColor);
    engine::RoundedPanel::Style cardStyle;
    cardStyle.radius = CardRadius;
    cardStyle.shadowBlur = 6.0f;
    cardStyle.shadowOffset = {0.0f, -3.0f};
    cardStyle.shadowColor = {0.0f, 0.0f, 0.05f, 0.4f};
    card->SetStyle(cardStyle);
    auto* view = row->AddComponent<Presentation::ProductContentView>();

    view->nameText = Label("NameText", row, "", 22);
    view->nameText->SetAlignment(engine::TextAlign::Left);
    view->nameText->SetWrap(false);
    // The right inset of 176 keeps the words clear of the buttons, which take 148 plus a margin of
    // 12 and so reach 160 from the edge.
    Span(&view->nameText->GetGameObject(), {0, 1}, {1, 1}, {18, -44}, {176, 10});
    view->detailText = Label("DetailText", row, "", 15, SoftTextColor);
    view->detailText->SetAlignment(engine::TextAlign::Left);
    view->detailText->SetVerticalAlignment(engine::TextVerticalAlign::Top);
    Span(&view->detailText->GetGameObject(), {0, 1}, {1, 1}, {18, -90}, {176, 44});  // two lines

    engine::GameObject* price = Node("Price", row);
    // Both anchors are the bottom left corner, so the negative insets give the far edges: the box
    // runs from 16 to 160 across and from 8 to 38 up. The owned count begins at 164, right beside
    // it.
    Span(price, {0, 0}, {0, 0}, {16, 8}, {-160, -38});
    view->price = price;
    engine::Text* diamond = IconLabel("DiamondIcon", price, engine::Icon::Diamond, 22, DiamondColor);
    engine::Text* heart = IconLabel("HeartIcon", price, engine::Icon::Heart, 22, HeartColor);
    // The order sets the index in the view's list: 0 is the diamond, 1 the heart. Both icons
    // occupy the same 26 units in front of the price, so showing the two together would draw one
    // over the other.
    for (engine::Text* icon : {diamond, heart}) {
        Span(&icon->GetGameObject(), {0, 0}, {0, 1}, {0, 0}, {-26, 0});
        view->_priceTypeImage.emplace_back(&icon->GetGameObject());
    }
    view->priceText = Label("PriceText", price, "", 20);
    view->priceText->SetAlignment(engine::TextAlign::Left);
    view->priceText->SetWrap(false);
    Span(&view->priceText->GetGameObject(), {0, 0}, {1, 1}, {30, 0}, {0, 0});

    engine::GameObject* owned = Node("JellyfishNumber", row);
    Span(owned, {0, 0}, {0, 0}, {164, 8}, {-306, -38});
    view->_jellyfishNumberUI = owned;
    engine::Text* ownedCaption = Label("OwnedCaption", owned, ownedLabel, 15, SoftTextColor);
    ownedCaption->SetAlignment(engine::TextAlign::Left);
    ownedCaption->SetWrap(false);
    view->_jellyfishNumberText = Label("JellyfishNumberText", owned, "", 20);
    view->_jellyfishNumberText->SetAlignment(engine::TextAlign::Right);
    view->_jellyfishNumberText->SetWrap(false);

    engine::Button* buy = MakeButton("PurchaseButton", row, "", 20);
    Place(&buy->GetGameObject(), {1.0f, 1.0f}, {-12, -12}, {148, 52});
    view->purchaseButton = buy;
    view->buttonText = ButtonLabel(buy);
    // A second label on the same button, hidden at first. ProductRowLayout watches this one, not
    // the button's own label, to tell whether the product is in use.
    engine::Text* change = Label("ChangeButtonText", &buy->GetGameObject(), "", 20);
    change->GetGameObject().SetActive(false);
    view->changeButtonText = change;

    engine::Button* select = MakeButton("SelectButton", row, "", 20, QuietButtonColor);
    Place(&select->GetGameObject(), {1.0f, 0.0f}, {-12, 12}, {148, 52});
    view->_jellyfishSelectButton = select;
    view->_jellyfishSelectButtonText = ButtonLabel(select);
    row->AddComponent<Presentation::ProductContentPresenter>();
    engine::Button* listen = IconButton("PreviewButton", row, engine::Icon::Play, "", 30, AccentColor);
    Place(&listen->GetGameObject(), {0.0f, 1.0f}, {16, -14}, {56, 56});
    listen->GetGameObject().SetActive(false);  // on tracks' cards only
    engine::Text* note = IconLabel("TrackIcon", row, engine::Icon::MusicNote, 20, SoftTextColor);
    Place(&note->GetGameObject(), {0.0f, 1.0f}, {84, -44}, {24, 24});
    note->GetGameObject().SetActive(false);  // on tracks' cards only
    engine::Image* picture = Fill("Picture", row, {1, 1, 1, 1});
    Place(&picture->GetGameObject(), {0.0f, 1.0f}, {12, -12}, {76, 76});
    picture->GetGameObject().SetActive(false);  // on species' cards, once drawn

    auto* layout = row->AddComponent<ProductRowLayout>();
    layout->card = card;
    layout->previewButton = listen;
    // IconButton returns only the button, so its glyph is picked out of the direct children by the
    // name "Icon". If that name changed, the preview would still work but its icon would stay on
    // play.
    for (engine::Transform* child : listen->GetTransform().Children())
        if (child->GetGameObject().Name() == "Icon")
            layout->previewIcon = child->GetGameObject().GetComponent<engine::Text>();
    layout->preview = preview;
    layout->catalogue = catalogue;
    layout->trackIcon = note;
    layout->pictures = pictures;
    layout->picture = picture;
    layout->nameText = view->nameText;
    layout->detailText = view->detailText;
    layout->price = price;
    layout->ownedCount = owned;
    // The button's own panel, recoloured to show whether the product is in use.
    layout->purchaseFace = buy->GetGameObject().GetComponent<engine::RoundedPanel>();
    layout->purchaseLabel = change;
    layout->inUseText = inUseLabel;
    return row;
}

// A full-screen dimmed sheet with a rounded panel: the shared frame of the store and the settings.
engine::GameObject* Sheet(engine::GameObject* canvas, const char* name, engine::GameObject** panel) {
    // Dark enough that the header and the tank stay out of the way; the panel itself is opaque.
    engine::Image* backdrop = Fill(name, canvas, {BackdropColor.x, BackdropColor.y, BackdropColor.z, 0.85f});
    // These go on the backdrop because it is the object that is switched on and off as a whole;
    // the panel is only a child of it.
    backdrop->GetGameObject().AddComponent<FadeIn>();
    backdrop->GetGameObject().AddComponent<OpenSound>();
    backdrop->GetGameObject().AddComponent<Presentation::ClosingFade>();
    engine::RoundedPanel* box = Panel("Panel", &backdrop->GetGameObject(), SheetColor);
    Span(&box->GetGameObject(), {0, 0}, {1, 1}, {14, 30}, {14, 30});
    // The side insets of 14 give a panel 372 wide on a canvas of 400; on a canvas of 1000 the cap
    // holds it at 520 instead of 972.
    engine::RectTransform::Of(box->GetGameObject()).SetMaxSize({ReadableWidth, 0.0f});
    *panel = &box->GetGameObject();
    // The caller gets two objects: the backdrop, which carries the view and presenter and is shown
    // or hidden, and through the out parameter the panel, which takes the visible contents.
    return &backdrop->GetGameObject();
}

// Builds only the frame of the store: title, wallet line and an empty scrolling list. The cards
// come later from the template that BuildGameScreen registers.
engine::GameObject* BuildStore(const Screen& s, engine::GameObject* canvas) {
    engine::GameObject* panel = nullptr;
    engine::GameObject* screen = Sheet(canvas, "StoreScreen", &panel);
    auto* view = screen->AddComponent<StoreView>();
    view->_localize = s.parts.localize;
    view->_backgroundChanger = s.parts.backgroundChanger;

    engine::Text* title = Label("StoreCaption", panel, s.Text("ShopCaption"), 28);
    // Inset by 130 on both sides so that the title stays centred and still clears the back button,
    // which reaches 122 from the right edge.
    Span(&title->GetGameObject(), {0, 1}, {1, 1}, {130, -66}, {130, 12});
    view->backButton = MakeButton("BackButton", panel, s.Text("BackButtonText"), 18, QuietButtonColor);
    Place(&view->backButton->GetGameObject(), {1.0f, 1.0f}, {-14, -12}, {108, 48});
    engine::RoundedPanel* wallet = Panel("Wallet", panel, {1.0f, 1.0f, 1.0f, 0.07f}, 14);
    wallet->SetRaycastTarget(false);
    wallet->SetStyle(engine::RoundedPanel::Style::Flat(14.0f));
    // Lies from 72 to 120 below the panel's top; the list's viewport starts at 128, so moving one
    // means moving the other.
    Span(&wallet->GetGameObject(), {0, 1}, {1, 1}, {14, -120}, {14, 72});
    engine::Text* coins = Label("CoinNum", &wallet->GetGameObject(), "", 22);
    coins->SetAlignment(engine::TextAlign::Left);
    coins->SetWrap(false);
    Span(&coins->GetGameObject(), {0, 0}, {0.5f, 1}, {44, 0}, {0, 0});
    engine::Text* coinIcon = IconLabel("CoinIcon", &wallet->GetGameObject(), engine::Icon::Diamond, 24, DiamondColor);
    Span(&coinIcon->GetGameObject(), {0, 0}, {0, 1}, {10, 0}, {-40, 0});
    view->coinNum = coins;
    engine::Text* rate = Label("CollectionLabel", &wallet->GetGameObject(), "", 18, SoftTextColor);
    rate->SetAlignment(engine::TextAlign::Right);
    rate->SetWrap(false);
    Span(&rate->GetGameObject(), {0.5f, 0}, {1, 1}, {0, 0}, {14, 0});
    engine::Text* collectionText = Label("CollectionText", panel, "", 16, SoftTextColor);
    // Hidden, but it has to exist: BindGameScreen binds it by name.
    collectionText->GetGameObject().SetActive(false);

    engine::GameObject* viewport = Node("Viewport", panel);
    Span(viewport, {0, 0}, {1, 1}, {0, 14}, {0, 128});
    // Invisible, but it gives the viewport a surface for touches, so a drag can also begin in the
    // gaps between the cards.
    viewport->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    engine::GameObject* content = engine::GameObject::Create("Content", &viewport->GetTransform());
    auto* stack = content->AddComponent<VerticalStack>();
    stack->rowHeight = 0;  // each card as tall as ProductRowLayout makes it
    stack->padding = 12;
    stack->spacing = 10;
    scroll->SetContent(&engine::RectTransform::Of(*content));
    // The fade uses the sheet's own colour so that cards seem to vanish into the panel at its
    // edges. A new panel colour has to be passed here too.
    ScrollEdgeFade::AddTo(viewport, scroll, SheetColor);
    view->Content = content;
    screen->AddComponent<Presentation::StorePresenter>();
    return screen;
}

// One row of a flowing list: `height` units high, its parts placed inside it.
engine::GameObject* Row(engine::GameObject* list, const std::string& name, float height) {
    engine::GameObject* row = Node(name, list);
    // The stack of the settings runs with rowHeight 0 and uses this height, so changing it moves
    // the rows that follow.
    engine::RectTransform::Of(*row).SetSizeDelta({0.0f, height});
    return row;
}

// The object called `name` carries the slider itself; the row, icon and caption get suffixed
// names. The caption's right inset of 230 leaves 8 units before the slider, which takes 210 plus a
// margin of 12.
engine::Slider* VolumeSlider(engine::GameObject* list, const char* name, const char* icon, const std::string& caption) {
    engine::GameObject* row = Row(list, std::string(name) + "Row", 60);
    engine::Text* glyph = IconLabel(std::string(name) + "Icon", row, icon, 24, SoftTextColor);
    Span(&glyph->GetGameObject(), {0, 0}, {0, 1}, {12, 0}, {-44, 0});
    engine::Text* label = Label(std::string(name) + "Caption", row, caption, 20);
    label->SetAlignment(engine::TextAlign::Left);
    label->SetWrap(false);
    Span(&label->GetGameObject(), {0, 0}, {1, 1}, {48, 0}, {230, 0});
    // The slider's object is the 48-unit touch area; the visible track inside it is 24 high.
    engine::Image* area = Fill(name, row, {0, 0, 0, 0});
    Place(&area->GetGameObject(), {1.0f, 0.5f}, {-12, 0}, {210, 48});
    auto* slider = area->GetGameObject().AddComponent<engine::Slider>();
    engine::RoundedPanel* track = Panel("Track", &area->GetGameObject(), QuietButtonColor, 1000.0f);
    track->SetStyle(engine::RoundedPanel::Style::Flat(1000.0f));
    // Track, fill and handle let touches through, so a press anywhere in the 48-unit area lands on
    // the slider's own object.
    track->SetRaycastTarget(false);
    Span(&track->GetGameObject(), {0, 0}, {1, 1}, {0, 12}, {0, 12});
    engine::RoundedPanel* fill = Panel("Fill", &area->GetGameObject(), AccentColor, 1000.0f);
    fill->SetStyle(engine::RoundedPanel::Style::Flat(1000.0f));
    fill->SetRaycastTarget(false);
    Span(&fill->GetGameObject(), {0, 0}, {1, 1}, {0, 12}, {0, 12});
    engine::RoundedPanel* handle = Panel("Handle", &area->GetGameObject(), TextColor, 1000.0f);
    handle->SetRaycastTarget(false);
    // The height is relative to the area: 48 - 14 = 34, equal to the width, so the handle is
    // round. A different touch height needs a different value here.
    engine::RectTransform::Of(handle->GetGameObject()).SetSizeDelta({34, -14});  // a 34-unit disc
    slider->SetFillRect(&engine::RectTransform::Of(fill->GetGameObject()));
    slider->SetHandleRect(&engine::RectTransform::Of(handle->GetGameObject()));
    slider->SetTargetGraphic(track);
    return slider;
}

// The button fills its row except for 12 units at each side. The row's name ends in "Row", so a
// search for `name` finds the button and not its container.
engine::Button* SettingLinkButton(engine::GameObject* list, const char* name, const std::string& text) {
    engine::GameObject* row = Row(list, std::string(name) + "Row", 56);
    engine::Button* button = MakeButton(name, row, text, 19, QuietButtonColor);
    Span(&button->GetGameObject(), {0, 0}, {1, 1}, {12, 0}, {12, 0});
    return button;
}

// The settings: a title, then rows that flow from the top of a scroll view (a row added to the
// list finds its place by itself; a short window scrolls them), and the close button at the foot.
engine::GameObject* BuildSettings(const Screen& s, engine::GameObject* canvas) {
    engine::GameObject* panel = nullptr;
    engine::GameObject* screen = Sheet(canvas, "SettingScreen", &panel);
    // Left empty here; BindGameScreen offers it by name so that its text can be set elsewhere. The
    // sound caption below works the same way.
    engine::Text* caption = Label("SettingCaptionText", panel, "", 28);
    Span(&caption->GetGameObject(), {0, 1}, {1, 1}, {20, -66}, {20, 12});

    engine::GameObject* viewport = Node("Viewport", panel);
    // The insets keep 96 units at the foot for the close button and 72 at the top for the title.
    // FitHeightToList gets their sum further down, so the two places must change together.
    Span(viewport, {0, 0}, {1, 1}, {0, 96}, {0, 72});
    viewport->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    engine::GameObject* list = engine::GameObject::Create("SettingRows", &viewport->GetTransform());
    auto* stack = list->AddComponent<VerticalStack>();
    stack->rowHeight = 0;  // each row as high as it was made
    stack->padding = 16;
    stack->spacing = 12;
    scroll->SetContent(&engine::RectTransform::Of(*list));

    engine::Text* sound = Label("SoundSettingCaption", Row(list, "SoundSettingRow", 28), "", 18, SoftTextColor);
    sound->SetAlignment(engine::TextAlign::Left);
    Span(&sound->GetGameObject(), {0, 0}, {1, 1}, {12, 0}, {12, 0});

    auto* view = screen->AddComponent<Presentation::SettingView>();
    view->bgmSlider = VolumeSlider(list, "BgmSlider", engine::Icon::MusicNote, s.Text("OptionBgmLabel"));
    view->seSlider = VolumeSlider(list, "SeSlider", engine::Icon::VolumeUp, s.Text("OptionSeLabel"));

    engine::GameObject* toggleRow = Row(list, "SoundToggleRow", 60);
    engine::Text* toggleCaption = Label("SoundToggleCaption", toggleRow, s.Text("OptionSoundToggleLabel"), 20);
    toggleCaption->SetAlignment(engine::TextAlign::Left);
    toggleCaption->SetWrap(false);
    Span(&toggleCaption->GetGameObject(), {0, 0}, {1, 1}, {12, 0}, {140, 0});
    // The face carries the Toggle and the name under which it is bound, so the whole 116 by 52
    // pill takes the tap. The checkmark on it lets touches through.
    engine::RoundedPanel* toggleFace = Panel("SoundToggle", toggleRow, QuietButtonColor, 1000.0f);
    Place(&toggleFace->GetGameObject(), {1.0f, 0.5f}, {-12, 0}, {116, 52});
    auto* toggle = toggleFace->GetGameObject().AddComponent<engine::Toggle>();
    engine::RoundedPanel* check = Panel("Checkmark", &toggleFace->GetGameObject(), AccentColor, 1000.0f);
    check->SetStyle(engine::RoundedPanel::Style::Flat(1000.0f));
    check->SetRaycastTarget(false);
    toggle->SetCheckmark(check);
    toggle->SetTargetGraphic(toggleFace);
    // Sets the starting look without raising a change event, so building the screen does not count
    // as the player's choice. The "ON" label matches this state.
    toggle->SetIsOnWithoutNotify(true);
    Label("SoundToggleLabel", &toggleFace->GetGameObject(), "ON", 20);

    // How many jellyfish the tank shows.
    engine::GameObject* selector = Row(list, "JellyfishDisplayNumber", 64);
    auto* numberView = selector->AddComponent<Presentation::JellyfishDisplayNumberView>();
    numberView->_captionText = Label("DisplayNumberCaption", selector, "", 20);
    numberView->_captionText->SetAlignment(engine::TextAlign::Left);
    // The controls fill the right side up to 232 units from the edge: left button 172 to 232,
    // number 77 to 167, right button 12 to 72, with 5 units between them. The caption therefore
    // stops at 236.
    Span(&numberView->_captionText->GetGameObject(), {0, 0}, {1, 1}, {12, 0}, {236, 0});
    numberView->_leftButton = IconButton("LeftButton", selector, engine::Icon::ChevronLeft, "", 34, QuietButtonColor);
    Place(&numberView->_leftButton->GetGameObject(), {1.0f, 0.5f}, {-172, 0}, {60, 60});
    numberView->_displayNumberText = Label("DisplayNumberText", selector, "", 28);
    Place(&numberView->_displayNumberText->GetGameObject(), {1.0f, 0.5f}, {-77, 0}, {90, 60});
    numberView->_rightButton =
        IconButton("RightButton", selector, engine::Icon::ChevronRight, "", 34, QuietButtonColor);
    Place(&numberView->_rightButton->GetGameObject(), {1.0f, 0.5f}, {-12, 0}, {60, 60});
    auto* numberPresenter = selector->AddComponent<Presentation::JellyfishDisplayNumberPresenter>();
    numberPresenter->_view = numberView;
    // View and controller are handed over directly; none of this row's widgets goes through the
    // named bindings.
    numberPresenter->_jellyfishDisplayController = s.parts.displayController;

    // The sleep timer (a button stepping through its choices) and reduced motion (a toggle).
    engine::GameObject* sleepRow = Row(list, "SleepTimerRow", 60);
    engine::Text* sleepCaption = Label("SleepTimerCaption", sleepRow, s.Text("OptionSleepTimerLabel"), 20);
    sleepCaption->SetAlignment(engine::TextAlign::Left);
    sleepCaption->SetWrap(false);
    Span(&sleepCaption->GetGameObject(), {0, 0}, {1, 1}, {12, 0}, {170, 0});
    engine::Button* sleepButton = MakeButton("SleepTimerButton", sleepRow, "", 20, QuietButtonColor);
    Place(&sleepButton->GetGameObject(), {1.0f, 0.5f}, {-12, 0}, {150, 52});
    // The sleep timer and the reduced motion toggle reach the view through its fields. They are
    // not in BindGameScreen's lists, so their object names are not keys.
    view->sleepTimerButton = sleepButton;
    view->sleepTimerLabel = ButtonLabel(sleepButton);

    engine::GameObject* motionRow = Row(list, "ReducedMotionRow", 60);
    engine::Text* motionCaption = Label("ReducedMotionCaption", motionRow, s.Text("OptionReducedMotionLabel"), 20);
    motionCaption->SetAlignment(engine::TextAlign::Left);
    motionCaption->SetWrap(false);
    Span(&motionCaption->GetGameObject(), {0, 0}, {1, 1}, {12, 0}, {140, 0});
    engine::RoundedPanel* motionFace = Panel("ReducedMotionToggle", motionRow, QuietButtonColor, 1000.0f);
    Place(&motionFace->GetGameObject(), {1.0f, 0.5f}, {-12, 0}, {116, 52});
    auto* motionToggle = motionFace->GetGameObject().AddComponent<engine::Toggle>();
    engine::RoundedPanel* motionCheck = Panel("Checkmark", &motionFace->GetGameObject(), AccentColor, 1000.0f);
    motionCheck->SetStyle(engine::RoundedPanel::Style::Flat(1000.0f));
    motionCheck->SetRaycastTarget(false);
    motionToggle->SetCheckmark(motionCheck);
    motionToggle->SetTargetGraphic(motionFace);
    // Starts off without a change event, in step with the "OFF" label made below.
    motionToggle->SetIsOnWithoutNotify(false);
    view->reducedMotionToggle = motionToggle;
    view->reducedMotionLabel = Label("ReducedMotionLabel", &motionFace->GetGameObject(), "OFF", 20);

    SettingLinkButton(list, "PrivacyButton", s.Text("PrivacyButtonText"));
    SettingLinkButton(list, "LicenseButton", s.Text("LicenseButtonText"));
    engine::Button* etc = SettingLinkButton(list, "EtcGameButton", "");
    // The label gets a name of its own because BindGameScreen binds this text separately from its
    // button.
    ButtonLabel(etc)->GetGameObject().SetName("EtcGameButtonText");
    ScrollEdgeFade::AddTo(viewport, scroll, SheetColor);
    auto* fit = panel->AddComponent<FitHeightToList>();
    fit->list = stack;
    fit->chrome = 96 + 72;  // the title above the list, the close button below it
    // Bound as "CloseButton"; the footer's button is called "MenuCloseButton" so that the two are
    // not mixed up. It takes 12 to 64 units above the panel's foot, inside the 96 kept free there.
    engine::Button* close = MakeButton("CloseButton", panel, s.Text("CloseButtonText"), 20);
    Place(&close->GetGameObject(), {0.5f, 0.0f}, {0, 12}, {220, 52});

    auto* presenter = screen->AddComponent<Presentation::SettingPresenter>();
    presenter->privacyURL = engine::LinkOpener::PageLink(PrivacyPageFile);
    presenter->licenseURL = engine::LinkOpener::PageLink(LicensePageFile);
    presenter->etcGameURL = EtcGameURL;
    return screen;
}

// Binds the widget of type T on the named object under an id. When the object or the component is
// absent nothing is bound and no error is raised, so a mistyped name only shows where the id is
// asked for. The search passes true because the store and settings are already switched off by
// then.
template <class T>
void BindNamed(engine::Scene& scene, engine::Container& c, const std::string& objectName, const std::string& id) {
    if (engine::GameObject* go = scene.Find(objectName, true))
        if (T* widget = go->GetComponent<T>()) c.BindInstance<T>(widget, id);
}
// The usual case, where the object's name is also the id.
template <class T>
void BindNamed(engine::Scene& scene, engine::Container& c, const std::string& name) {
    BindNamed<T>(scene, c, name, name);
}
// Binds without an id, for types of which the screen makes a single instance. With several, the
// first in the scene's object order would win; with none, nothing is bound.
template <class T>
void BindFirst(engine::Scene& scene, engine::Container& c) {
    for (engine::GameObject* go : scene.Objects())
        if (T* component = go->GetComponent<T>()) {
            c.BindInstance<T>(component);
            return;
        }
}

}  // namespace

// Needs the canvas in `parts` and a scene that already holds its ShopData. The order in which the
// pieces are made is their order under the canvas, so later ones lie over earlier ones unless the
// caller moves them.
void BuildGameScreen(engine::Scene& scene, const GameScreenParts& parts) {
    Screen s{parts};
    engine::GameObject* canvas = parts.canvas;
    engine::GameObject* header = BuildHeader(s, canvas);
    engine::GameObject* footer = BuildFooter(s, canvas);
    engine::Button* menuButton = IconButton("MenuButton", canvas, engine::Icon::Menu, "", 34, AccentColor);
    Place(&menuButton->GetGameObject(), {1.0f, 0.0f}, {-22, 28}, {68, 68});

    engine::GameObject* store = BuildStore(s, canvas);
    // Placed on the store's screen object so that it is disabled together with the store, which
    // ends a running preview.
    engine::Ref<TrackPreview> preview(store->AddComponent<TrackPreview>());
    engine::Ref<StorePictures> pictures(store->AddComponent<StorePictures>());
    // Stays empty when the scene has no ShopData; the cards then never learn their kind and show
    // neither preview nor picture.
    engine::Ref<Data::ShopData> catalogue;
    for (engine::GameObject* go : scene.Objects())
        if (auto* shop = go->GetComponent<Data::ShopData>()) catalogue = shop;
    // Read now and copied into the template, because `s` is gone by the time a card is built. The
    // cards thus use the language in force at this moment.
    std::string ownedLabel = s.Text("JellyfishOwnedLabel"), inUseLabel = s.Text("SelectButton");
    engine::Resources::RegisterTemplate(
        StoreView::ProductContentTemplatePath,
        [ownedLabel, inUseLabel, preview, catalogue, pictures](engine::Transform* parent) {
            return BuildProductRow(parent, ownedLabel, inUseLabel, preview.Get(), catalogue.Get(), pictures.Get());
        });
    engine::GameObject* settings = BuildSettings(s, canvas);
    // Above everything else of the screen: the one tap that ends the appreciation mode lands here.
    engine::Image* guardImage = Fill("TouchGuard", canvas, {0, 0, 0, 0});
    // The button gives the invisible image a click of its own.
    guardImage->GetGameObject().AddComponent<engine::Button>();

    // Made outside the canvas, so the presenters and the menu controller stay active while the
    // header, footer or sheets they control are hidden.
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
    // Looks only at direct children, which is why BuildFooter puts the close button straight under
    // the strip. If it were not found, the controller's field would be left unset.
    for (engine::Transform* child : footer->GetTransform().Children())
        if (child->GetGameObject().Name() == "MenuCloseButton")
            menu->_menuCloseButton = child->GetGameObject().GetComponent<engine::Button>();
    controllers->AddComponent<EscapeCloser>();

    // Hidden only after the wiring above is complete. Both sheets stay in the scene, and
    // BindGameScreen still reaches the widgets inside them.
    store->SetActive(false);
    settings->SetActive(false);
}

// Must run after BuildGameScreen, since it only looks up existing objects. A new widget that is to
// be injected by name needs its object name added to a list here.
void BindGameScreen(engine::Scene& scene, engine::Container& c) {
    for (const char* name : {"FeedButton", "CleanupButton", "SettingButton", "ShopButton", "SkinButton", "PointButton",
                             "PrivacyButton", "CloseButton", "LicenseButton", "EtcGameButton"})
        BindNamed<engine::Button>(scene, c, name);
    BindNamed<engine::Toggle>(scene, c, "SoundToggle");
    // The label shares the toggle's id although its object has another name. The two bindings do
    // not clash because they are made for different types, Toggle and Text.
    BindNamed<engine::Text>(scene, c, "SoundToggleLabel", "SoundToggle");
    for (const char* name :
         {"SettingCaptionText", "SoundSettingCaption", "EtcGameButtonText", "CollectionText", "CollectionLabel"})
        BindNamed<engine::Text>(scene, c, name);
    // One instance of each of these exists, so they are bound by type alone; both sheets are
    // hidden by now, and the search goes through the scene's object list rather than by name.
    BindFirst<StoreView>(scene, c);
    BindFirst<Presentation::StorePresenter>(scene, c);
    BindFirst<Presentation::SettingPresenter>(scene, c);
}

}  // namespace Aquarium::Content
