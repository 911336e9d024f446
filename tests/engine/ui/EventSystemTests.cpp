/*
 * Drives the UI with injected pointer input and checks which element receives it and how buttons,
 * sliders, toggles and scroll views react. The fixture builds elements on a canvas of 540 x 960
 * units with y pointing up; each test then presses, moves and releases over frames and reads back
 * state, tints and event counts. Hit tests follow drawing order, canvas sort order, group flags
 * and the clipping of scroll views. The later tests cover layout under several screen sizes and
 * scripts that click elements by name or path, which rely on the same hit rules.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerClickTrigger.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Base for the tests below. Clicks of the button under test are summed in `clicks`, and the
// subscription is held as a member so that it outlives the helper that makes it.
class EventSystemTest : public UiTestSupport::UiTest {
protected:
    // A 200x100 button centred at (270, 480), with a label child that is a raycast target too.
    Button* MakeButton(const std::string& name = "OkButton") {
        // Covers x 170 to 370 and y 430 to 530; the tests choose points inside or outside these
        // bounds.
        GameObject* go = MakeImage(name, {270, 480}, {200, 100});
        auto* label = GameObject::Create("Label", &go->GetTransform());
        // Stretched over the button, the label is what the pointer meets first, so a press on it
        // has to reach the button above it in the hierarchy.
        label->AddComponent<RectTransform>()->Stretch();
        label->AddComponent<Text>("OK");
        auto* b = go->AddComponent<Button>();
        _clicks = b->OnClick().Subscribe([this](const Unit&) { ++clicks; });
        return b;
    }
    int clicks = 0;
    Subscription _clicks;
};

TEST_F(EventSystemTest, ClickFiresOnceForPressAndReleaseInside) {
    Button* b = MakeButton();
    Down(270, 480);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(clicks, 0) << "a press alone is no click";
    Frame();
    // Released 10 units away from the press in both directions but still inside, which must count
    // as a click.
    Up(280, 470);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->IsPressed());
    // Frames without new input must not repeat the click.
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);

    Tap(300, 500);  // press and release in consecutive frames, label under the pointer
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ReleaseOffTheButtonOrWhenDisabledIsNoClick) {
    Button* b = MakeButton();
    Down(270, 480);
    // y 200 is well below the button's lower edge at 430, so the release misses it although the
    // press hit.
    Move(270, 200);
    Up(270, 200);
    EXPECT_EQ(clicks, 0);

    // The reverse case: an element that did not get the press gets no click from the release.
    Down(100, 100);  // pressed elsewhere, released on it
    Up(270, 480);
    EXPECT_EQ(clicks, 0);

    b->SetInteractable(false);
    Tap(270, 480);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->TargetGraphic()->Tint(), b->GetTints().disabled);

    b->SetInteractable(true);
    // The group sits on the canvas, an ancestor, while the button's own flag stays true; both must
    // allow interaction for a click to pass.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap(270, 480);
    EXPECT_EQ(clicks, 0) << "a non-interactable group above disables the button";
    group->SetInteractable(true);
    Tap(270, 480);
    // Exactly one: none of the refused taps above is delivered late once the group allows clicks
    // again.
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, HoverPressedAndNormalLooks) {
    Button* b = MakeButton();
    // Starts from a point off the button, so the normal look is checked with a known pointer
    // position.
    Move(20, 20);
    EXPECT_EQ(b->TargetGraphic()->Tint(), b->GetTints().normal);
    Move(270, 480);
    EXPECT_TRUE(b->IsHovered());
    EXPECT_EQ(b->TargetGraphic()->Tint(), b->GetTints().hovered);
    Down(270, 480);
    EXPECT_EQ(b->TargetGraphic()->Tint(), b->GetTints().pressed);
    Up(270, 480);
    EXPECT_EQ(b->TargetGraphic()->Tint(), b->GetTints().hovered) << "released with the mouse still over it";
    Move(20, 20);
    EXPECT_FALSE(b->IsHovered());
    EXPECT_EQ(b->TargetGraphic()->Tint(), b->GetTints().normal);
    Move(270, 480);
    // The pointer stays where it is and no frame runs before the check, so the tint has to change
    // within this call.
    b->SetInteractable(false);
    EXPECT_EQ(b->TargetGraphic()->Tint(), b->GetTints().disabled) << "no hover look when disabled";
}

TEST_F(EventSystemTest, PointerOverUiOnlyOverTargets) {
    // Covers the full width and y 0 to 200. The decoration above it covers x 220 to 320 and y 650
    // to 750 but takes no raycasts.
    MakeImage("Panel", {270, 100}, {540, 200});
    GameObject* deco = MakeImage("Decoration", {270, 700}, {100, 100});
    deco->GetComponent<Image>()->SetRaycastTarget(false);
    auto& es = EventSystem::Current();

    struct Case {
        glm::vec2 p;
        bool over;
    };
    // The points at the rim fix the rule for edges: (539, 199) is still over the panel, while
    // (270, 200), exactly on its upper edge, is not. (270, 700) lies on the decoration, which is
    // drawn but is no target.
    const Case cases[] = {{{270, 100}, true},  {{5, 5}, true},     {{270, 250}, false},
                          {{270, 700}, false}, {{539, 199}, true}, {{270, 200}, false}};
    for (const Case& c : cases) {
        Input::NewFrame();
        Input::InjectPointerDown(c.p.x, c.p.y);
        // Asked while the pointer is down. The call without an id and the one for finger 0 must
        // agree for a single pointer.
        EXPECT_EQ(es.IsPointerOverGameObject(), c.over) << c.p.x << "," << c.p.y;
        EXPECT_EQ(es.IsPointerOverGameObject(0), c.over);
        Input::InjectPointerUp(c.p.x, c.p.y);
        // Empty frames after the release keep one case's press out of the next.
        Input::NewFrame();
        Input::NewFrame();
    }
    EXPECT_FALSE(es.IsPointerOverGameObject(3)) << "no such finger";
}

TEST_F(EventSystemTest, TransparentTouchGuardBlocksAndIsOverUi) {
    MakeButton();
    // Made after the button, so it lies on top, and it covers the whole screen with colour alpha
    // 0: being invisible does not stop it from taking touches.
    GameObject* guard = MakeImage("TouchGuard", {270, 480}, {540, 960}, {0, 0, 0, 0});
    auto* trigger = guard->AddComponent<PointerClickTrigger>();
    int guardClicks = 0;
    auto sub = trigger->OnClick().Subscribe([&](const PointerEventData& e) {
        ++guardClicks;
        EXPECT_EQ(e.position, glm::vec2(270, 480));
    });

    Down(270, 480);
    EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject());
    // The ray gives the top-most target only, here the guard and neither the button nor its label.
    EXPECT_EQ(EventSystem::Current().Raycast({270, 480}), guard);
    Up(270, 480);
    EXPECT_EQ(clicks, 0) << "the button under the guard gets nothing";
    EXPECT_EQ(guardClicks, 1);

    // An inactive guard is skipped by the hit test, so the same tap now reaches the button and the
    // guard's count stays at one.
    guard->SetActive(false);
    Tap(270, 480);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(guardClicks, 1);
}

// Alpha and blocking are set apart from each other in three steps to show that only the blocking
// flag of a group decides whether what is inside it can be hit.
TEST_F(EventSystemTest, CanvasGroupRaycastRule) {
    GameObject* panel = MakeImage("Panel", {270, 480}, {300, 300});
    auto* group = panel->AddComponent<CanvasGroup>();
    auto& es = EventSystem::Current();

    group->SetAlpha(0.0f);
    EXPECT_EQ(es.Raycast({270, 480}), panel) << "alpha 0 alone still blocks";
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(es.Raycast({270, 480}), nullptr);
    group->SetAlpha(1.0f);
    EXPECT_EQ(es.Raycast({270, 480}), nullptr) << "blocksRaycasts decides, not alpha";
}

TEST_F(EventSystemTest, HigherSortOrderCanvasIsHitFirst) {
    GameObject* low = MakeImage("Low", {270, 480}, {100, 100});
    auto* top = GameObject::Create("TopCanvas");
    top->AddComponent<RectTransform>();
    top->AddComponent<Canvas>()->SetSortOrder(5);
    GameObject* high = MakeImage("High", {270, 480}, {100, 100}, {1, 1, 1, 1}, top);
    // 10 against 5: the fixture's canvas wins, although the other canvas and its image were made
    // later.
    canvas->GetComponent<Canvas>()->SetSortOrder(10);
    EXPECT_EQ(EventSystem::Current().Raycast({270, 480}), low);
    // Now 0 against 5, so the order turns round for the same two images.
    canvas->GetComponent<Canvas>()->SetSortOrder(0);
    EXPECT_EQ(EventSystem::Current().Raycast({270, 480}), high);
    // Within one canvas the sort order is equal, and the sibling added last is on top.
    GameObject* later = MakeImage("LaterSibling", {270, 480}, {100, 100}, {1, 1, 1, 1}, top);
    EXPECT_EQ(EventSystem::Current().Raycast({270, 480}), later);
}

TEST_F(EventSystemTest, SliderPressAndDragSetTheValue) {
    GameObject* go = MakeImage("Slider", {270, 480}, {400, 40});  // x from 70 to 470
    auto* slider = go->AddComponent<Slider>();
    GameObject* fill = MakeImage("Fill", {0, 0}, {0, 0}, {1, 1, 1, 1}, go);
    auto* fillRect = fill->GetComponent<RectTransform>();
    // The fill is anchored from the left edge with no width at first; the slider shows its value
    // by moving the right anchor, which is checked after the drag.
    fillRect->SetAnchors({0, 0}, {0, 1});
    slider->SetFillRect(fillRect);
    std::vector<float> heard;
    auto sub = slider->OnValueChanged().Subscribe([&](const float& v) { heard.push_back(v); });

    // (170 - 70) / 400 = 0.25: the press alone sets the value, before any drag.
    Down(170, 480);
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    // (370 - 70) / 400 = 0.75. The change in y has no effect on this horizontal slider.
    Move(370, 490);
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    // (600 - 70) / 400 would be 1.325. The pointer has left the slider, yet the drag goes on and
    // the value stops at 1.
    Move(600, 490);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f) << "clamped past the end";
    Up(600, 490);
    // One event for each change of value; the release at the same place adds none.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    EXPECT_FLOAT_EQ(fillRect->AnchorMax().x, 1.0f);

    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(heard.size(), 3u);
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    // 0.26 of the range 0 to 10 is 2.6, which whole numbers round to 3 and do not cut to 2.
    slider->SetNormalizedValue(0.26f);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
}

TEST_F(EventSystemTest, TogglesFlipAndGroupsKeepOneOn) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* a = MakeImage("A", {100, 100}, {50, 50})->AddComponent<Toggle>();
    Toggle* b = MakeImage("B", {300, 100}, {50, 50})->AddComponent<Toggle>();
    // A child of the first toggle, whose image the toggle switches on and off along with its
    // state.
    GameObject* check = MakeImage("Check", {25, 25}, {20, 20}, {1, 1, 1, 1}, &a->GetGameObject());
    a->SetCheckmark(check->GetComponent<Image>());
    std::vector<bool> aHeard;
    auto sub = a->OnValueChanged().Subscribe([&](const bool& v) { aHeard.push_back(v); });

    Tap(100, 100);
    EXPECT_TRUE(a->IsOn());
    EXPECT_TRUE(check->GetComponent<Image>()->Enabled());
    Tap(100, 100);
    EXPECT_FALSE(a->IsOn()) << "no group: a click flips it back";
    EXPECT_FALSE(check->GetComponent<Image>()->Enabled());

    // Both toggles are off when they join the group, and joining raises no event, as the list of
    // heard values at the end shows.
    a->SetGroup(group);
    b->SetGroup(group);
    Tap(100, 100);
    Tap(300, 100);
    EXPECT_FALSE(a->IsOn());
    EXPECT_TRUE(b->IsOn());
    // A tap on the toggle that is on would turn it off without a group; in the group it is
    // ignored, so one stays on.
    Tap(300, 100);
    EXPECT_TRUE(b->IsOn()) << "the one that is on stays on";
    EXPECT_EQ(group->ActiveToggle(), b);
    // On and off by the two taps without a group, on by the tap in the group, and off when the
    // other toggle was chosen. The last change was not a click on this toggle, but its listeners
    // hear it all the same.
    EXPECT_EQ(aHeard, (std::vector<bool>{true, false, true, false}));
}

// Adds a scroll view with one clickable row. At the start the content covers y -400 to 600, so it
// can move up by 700, its height of 1000 less the view's 300.
class ScrollTest : public EventSystemTest {
protected:
    // The base fixture has to be set up first, because the view is made with its helpers.
    void SetUp() override {
        EventSystemTest::SetUp();
        // A 300-high view at y 300..600 with a 1000-high content hanging from its top.
        view = MakeImage("View", {270, 450}, {400, 300});
        scroll = view->AddComponent<ScrollRect>();
        auto* contentGo = GameObject::Create("Content", &view->GetTransform());
        content = contentGo->AddComponent<RectTransform>();
        // Both anchors lie on the view's top edge and the pivot is the content's own top, so the
        // content takes the view's width and hangs down from there; the size delta's y is then its
        // full height.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        scroll->SetContent(content);
        // A button in the content, inside the view at first (y 500..560).
        row = MakeImage("Row", {200, -70}, {300, 60}, {1, 1, 1, 1}, contentGo);
        auto& r = *row->GetComponent<RectTransform>();
        // The row's position now counts from the content's top left corner: its centre is at x 70
        // + 200 = 270 and y 600 - 70 = 530, so it covers x 120 to 420 and moves along with the
        // content.
        r.SetAnchors({0, 1}, {0, 1});
        row->AddComponent<Button>();
        _clicks = row->GetComponent<Button>()->OnClick().Subscribe([this](const Unit&) { ++clicks; });
    }
    GameObject* view = nullptr;
    GameObject* row = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, DragScrollsAndCancelsTheRowClick) {
    // The press lands on the row's button; the moves that follow turn it into a drag of the list.
    Down(200, 530);
    Move(200, 560);
    Move(200, 590);
    // The row has moved up to 560 to 620 and is still under the pointer, so only the drag keeps
    // this release from being a click.
    Up(200, 590);
    EXPECT_EQ(clicks, 0);
    // 600 + 60: the content has followed the whole way from 530 to 590, with nothing lost at the
    // start of the drag.
    EXPECT_FLOAT_EQ(content->ScreenRect().YMax(), 660.0f) << "moved up with the finger";

    Tap(200, 580);  // the row is now at 560..620
    EXPECT_EQ(clicks, 1) << "the row, now moved up, clicks where it is";
}

TEST_F(ScrollTest, ContentStaysInBoundsAndClipsTouches) {
    // A positive amount moves the content up; a negative one at the top of the list has nowhere to
    // go.
    scroll->ScrollBy(-50);
    EXPECT_FLOAT_EQ(content->ScreenRect().YMax(), 600.0f) << "top cannot drop below the view's top";
    scroll->ScrollBy(5000);
    // The amount of 5000 is cut to the 700 there is. The bottom edge of the content then meets the
    // view's bottom at 300.
    EXPECT_FLOAT_EQ(content->ScreenRect().y, 300.0f) << "bottom cannot rise above the view's bottom";
    // The normalized position counts from the bottom: 0 shows the end of the content and 1 its
    // top.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(content->ScreenRect().YMax(), 600.0f);

    // Row scrolled above the view: where it now is on screen, it must not catch touches.
    scroll->ScrollBy(100);  // row at y 600..660, outside the view
    // The point is inside the row's rectangle but above the view's top at 600, and the view clips
    // hits as well as drawing.
    EXPECT_EQ(EventSystem::Current().Raycast({200, 630}), nullptr);

    Input::NewFrame();
    // Puts the pointer over the view, so that the wheel has a list under it to scroll.
    Input::InjectPointerMove(270, 450);
    Input::InjectScroll(1);  // wheel forward shows what is above
    Frame();
    // The top stood at 700 after the scroll by 100; one wheel step brings it down by 40.
    EXPECT_FLOAT_EQ(content->ScreenRect().YMax(), 660.0f);
}

TEST_F(EventSystemTest, LayoutFollowsAnchorsPivotAndCanvasScale) {
    GameObject* box = MakeImage("Box", {0, 0}, {100, 50});
    auto* r = box->GetComponent<RectTransform>();
    // With anchor and pivot both at the upper right, the position is the gap to that corner: the
    // right edge is at 540 - 10 = 530 and the left one at 430, the top at 960 - 20 = 940 and the
    // bottom at 890.
    r->SetAnchors({1, 1}, {1, 1});
    r->SetPivot({1, 1});
    r->SetAnchoredPosition({-10, -20});
    Rect at1 = r->ScreenRect();
    EXPECT_FLOAT_EQ(at1.x, 430);
    EXPECT_FLOAT_EQ(at1.y, 890);
    EXPECT_FLOAT_EQ(at1.width, 100);

    // Twice the reference size in both directions, so every screen coordinate and size doubles:
    // 430 becomes 860, 890 becomes 1780 and the height of 50 becomes 100.
    Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(), 2.0f);
    Rect at2 = r->ScreenRect();
    EXPECT_FLOAT_EQ(at2.x, 860);
    EXPECT_FLOAT_EQ(at2.y, 1780);
    EXPECT_FLOAT_EQ(at2.height, 100);

    // The width ratio is 1080 / 540 = 2 and the height ratio 960 / 960 = 1; their even blend is
    // the geometric mean, the square root of 2.
    Screen::SetSize(1080, 960);  // wide: the blend of the two ratios
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), std::sqrt(2.0f), 1e-5);
    // The ratios are about 0.722 for the width and 0.879 for the height. A blend of about 0.797
    // would make 540 units some 430 pixels wide, more than the 390 there are.
    Screen::SetSize(390, 844);  // a tall phone: the width decides, so 540 units still fit across
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), 390.0f / 540.0f, 1e-5);

    // Back to the reference size, so that the scale is 1 and units equal pixels again.
    Screen::SetSize(540, 960);
    GameObject* stretched = MakeImage("Stretch", {0, 0}, {0, 0});
    auto* s = stretched->GetComponent<RectTransform>();
    // The anchors span x 135 to 405 and y 0 to 480. With anchors apart, the size delta is added to
    // that span: 270 - 20 = 250 wide, centred on 270, which puts the left edge at 145.
    s->SetAnchors({0.25f, 0}, {0.75f, 0.5f});
    s->SetPivot({0.5f, 0.5f});
    s->SetAnchoredPosition({0, 0});
    s->SetSizeDelta({-20, 0});
    Rect st = s->ScreenRect();
    EXPECT_FLOAT_EQ(st.x, 145);
    EXPECT_FLOAT_EQ(st.width, 250);
    EXPECT_FLOAT_EQ(st.height, 480);
}

TEST_F(EventSystemTest, ClickByNameFromAScript) {
    Button* b = MakeButton("ShopButton");
    b->GetTransform().SetLocalScale({1, 1, 1});
    auto centre = EventSystem::Current().FindElementCenter("ShopButton");
    ASSERT_TRUE(centre);
    EXPECT_EQ(*centre, glm::vec2(270, 480));
    EXPECT_FALSE(EventSystem::Current().FindElementCenter("Missing"));

    // The number in front is the frame on which the click starts. The loop runs on past it,
    // because a click needs a press and then a release.
    auto script = InputScript::Parse("1 click ShopButton\n");
    for (long long f = 0; f < 4; ++f) {
        Input::NewFrame();
        // The script's input goes in after the new input frame has begun and before the UI handles
        // the frame, so the UI sees it in that same frame.
        script.ApplyFrame(f);
        Frame();
    }
    EXPECT_EQ(clicks, 1);

    b->GetGameObject().SetActive(false);
    EXPECT_FALSE(EventSystem::Current().FindElementCenter("ShopButton")) << "inactive objects are not found";
}

// A path is the element's name with names of its ancestors in front, in order from the outside in;
// levels between them may be left out. Among several matches the top-most one that can take a
// click is chosen.
TEST_F(EventSystemTest, ScriptClickPathsFindTheTopMostInteractableElement) {
    // Two shop rows, each with a PurchaseButton; the second row is drawn later, so on top.
    GameObject* row1 = MakeImage("Product10", {270, 300}, {540, 100});
    GameObject* row2 = MakeImage("Product11", {270, 600}, {540, 100});
    // Covers its row exactly and carries no Button, yet it is found by name: an image that takes
    // raycasts is enough.
    GameObject* inner = MakeImage("Inner", {270, 50}, {540, 100}, {1, 1, 1, 1}, row1);
    GameObject* buy10 = MakeImage("PurchaseButton", {100, 50}, {100, 50}, {1, 1, 1, 1}, inner);
    GameObject* buy11 = MakeImage("PurchaseButton", {400, 50}, {100, 50}, {1, 1, 1, 1}, row2);
    buy10->AddComponent<Button>();
    auto* button11 = buy11->AddComponent<Button>();
    // Takes the expected centre from the layout, so the cases need no coordinates worked out by
    // hand through the nested parents.
    auto centreOf = [](GameObject* go) { return go->GetComponent<RectTransform>()->ScreenRect().Center(); };

    auto& es = EventSystem::Current();
    struct Case {
        const char* path;
        GameObject* found;  // nullptr: none
    };
    const Case cases[] = {
        {"PurchaseButton", buy11},            // the top-most of the two
        {"Product10/PurchaseButton", buy10},  // an ancestor at any depth
        {"Product10/Inner/PurchaseButton", buy10},
        {"Inner/Product10/PurchaseButton", nullptr},  // ancestors in order
        {"Product11/PurchaseButton", buy11},
        {"Product12/PurchaseButton", nullptr},
        {"Product10/Inner", inner},
    };
    for (const Case& c : cases) {
        auto centre = es.FindElementCenter(c.path);
        if (!c.found) {
            EXPECT_FALSE(centre) << c.path;
            continue;
        }
        ASSERT_TRUE(centre) << c.path;
        EXPECT_EQ(*centre, centreOf(c.found)) << c.path;
    }

    // With the top-most match disabled, the search falls back to the other button of that name and
    // does not fail.
    button11->SetInteractable(false);
    EXPECT_EQ(es.FindElementCenter("PurchaseButton"), centreOf(buy10)) << "a disabled button does not count";
    button11->SetInteractable(true);
    // The group is on the row and not on the button, so this also shows that the flag of an
    // ancestor counts.
    row2->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(es.FindElementCenter("PurchaseButton"), centreOf(buy10)) << "nor one that takes no touches";
}

// Both rows are active and hold a working button; only their place against the list's bounds
// differs.
TEST_F(EventSystemTest, ScriptClickFindsNoElementScrolledOutOfItsList) {
    // A 540 x 200 list at the bottom; its rows run past its top edge.
    GameObject* list = MakeImage("List", {270, 100}, {540, 200});
    list->AddComponent<ScrollRect>();
    // This row covers y 0 to 100, inside the list's 0 to 200. The next one covers y 350 to 450,
    // all of it above the list's top edge.
    GameObject* shown = MakeImage("Product1", {270, 50}, {540, 100}, {1, 1, 1, 1}, list);
    GameObject* hidden = MakeImage("Product2", {270, 400}, {540, 100}, {1, 1, 1, 1}, list);
    MakeImage("PurchaseButton", {100, 50}, {100, 50}, {1, 1, 1, 1}, shown)->AddComponent<Button>();
    MakeImage("PurchaseButton", {100, 50}, {100, 50}, {1, 1, 1, 1}, hidden)->AddComponent<Button>();
    EXPECT_TRUE(EventSystem::Current().FindElementCenter("Product1/PurchaseButton"));
    EXPECT_FALSE(EventSystem::Current().FindElementCenter("Product2/PurchaseButton"));
}

TEST_F(EventSystemTest, ScriptClickOnASliderSetsTheValueUnderThePoint) {
    GameObject* go = MakeImage("BGMSlider", {270, 480}, {400, 40});
    auto* slider = go->AddComponent<Slider>();
    // The handle covers x 55 to 85 and can take touches too. The click has to land at the slider's
    // own centre, x 270, wherever the handle is.
    GameObject* handle = MakeImage("Handle", {0, 20}, {30, 40}, {1, 1, 1, 1}, go);  // over the left end
    (void)handle;
    slider->SetValue(0.0f);
    TestSupport::LogCapture log;
    // The second click asks for an ancestor called Settings, which does not exist here, so it has
    // to fail although the slider itself is there.
    auto script = InputScript::Parse("1 click BGMSlider\n3 click Settings/BGMSlider\n", "settings.txt");
    for (long long f = 0; f < 5; ++f) {
        Input::NewFrame();
        script.ApplyFrame(f);
        Frame();
        // By now the click of frame 1 has set the value. Moving it to the far end before frame 3
        // makes a stray press visible, as one at the centre would bring it back to 0.5.
        if (f == 2) {
            EXPECT_FLOAT_EQ(slider->Value(), 0.5f) << "the centre is half way";
            slider->SetValue(1.0f);
        }
    }
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f) << "no element named so: nothing pressed";
    // A single line in all: the click that worked logs nothing, and the failed one is reported
    // once, with the script's name, its line and the path asked for.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("settings.txt line 2"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find("\"Settings/BGMSlider\""), std::string::npos) << log.Lines()[0].text;
}

TEST_F(EventSystemTest, DestroyedWhilePressedIsHarmless) {
    Button* b = MakeButton();
    Down(270, 480);
    // The press is still held when its target goes away. The frame and the release that follow
    // must neither click nor touch the destroyed button.
    Object::Destroy(&b->GetGameObject());
    Frame();
    Up(270, 480);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
