/*
 * Assembles UI objects in layers: Node makes a stretched object, Panel, Fill and Label each put
 * one graphic on it, and the button makers combine a panel with labels. The makers keep no state
 * and, apart from Node, return the component rather than its object. Since new objects fill their
 * parent, callers usually follow up with Place or Span to give them a position and size.
 */
#include "game/content/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedPanel.h"
#include "engine/ui/Text.h"

namespace Aquarium::Content::UiKit {

// A null parent creates the object without a parent transform.
engine::GameObject* Node(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
    engine::RectTransform::Of(*go).Stretch();
    return go;
}

engine::RoundedPanel::Style PanelStyle(float radius) {
    engine::RoundedPanel::Style style;
    style.radius = radius;
    style.shadowOffset = {0.0f, -4.0f};
    style.shadowBlur = 10.0f;
    style.shadowColor = {0.0f, 0.02f, 0.06f, 0.35f};
    style.borderWidth = 1.0f;
    style.borderColor = {1.0f, 1.0f, 1.0f, 0.08f};
    return style;
}

engine::RoundedPanel* Panel(const std::string& name, engine::GameObject* parent, glm::vec4 color, float radius) {
    auto* panel = Node(name, parent)->AddComponent<engine::RoundedPanel>();
    panel->SetColor(color);
    panel->SetStyle(PanelStyle(radius));
    return panel;
}

engine::Image* Fill(const std::string& name, engine::GameObject* parent, glm::vec4 color) {
    auto* image = Node(name, parent)->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Text* Label(const std::string& name, engine::GameObject* parent, const std::string& text, float size,
                    glm::vec4 color) {
    auto* label = Node(name, parent)->AddComponent<engine::Text>(text);
    label->SetFontSize(size);
    label->SetColor(color);
    // Without this a label would take the click meant for the button face beneath it.
    label->SetRaycastTarget(false);
    label->SetAlignment(engine::TextAlign::Center);
    label->SetVerticalAlignment(engine::TextVerticalAlign::Middle);
    return label;
}

engine::Text* IconLabel(const std::string& name, engine::GameObject* parent, const char* icon, float size,
                        glm::vec4 color) {
    engine::Text* label = Label(name, parent, icon, size, color);
    label->SetFont(engine::FontFace::Icons);
    // An icon drawn larger than its rectangle must stay on one line.
    label->SetWrap(false);
    return label;
}

namespace {

// Turns a finished panel into a button. It edits the panel's current style rather than making a
// new one, so the radius the caller chose survives.
engine::Button* ButtonOn(engine::RoundedPanel* face) {
    engine::RoundedPanel::Style style = face->GetStyle();
    style.shadowBlur = 6.0f;
    style.shadowOffset = {0.0f, -3.0f};
    style.borderColor = {1.0f, 1.0f, 1.0f, 0.14f};
    face->SetStyle(style);
    auto* button = face->GetGameObject().AddComponent<engine::Button>();
    button->SetTargetGraphic(face);
    engine::Button::Tints tints;
    tints.pressed = {0.72f, 0.80f, 0.86f, 1.0f};
    // Values above 1 brighten the face: AccentColor's blue of 0.55 becomes about 0.65 hovered, and
    // about 0.47 pressed.
    tints.hovered = {1.18f, 1.18f, 1.18f, 1.0f};
    button->SetTints(tints);
    return button;
}

}  // namespace

engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, const std::string& label,
                           float fontSize, glm::vec4 color) {
    engine::Button* button = ButtonOn(Panel(name, parent, color, ButtonRadius));
    // ButtonLabel finds this child by the name "Label", so the name must stay the same here, in
    // IconButton and there.
    Label("Label", &button->GetGameObject(), label, fontSize);
    return button;
}

engine::Button* IconButton(const std::string& name, engine::GameObject* parent, const char* icon,
                           const std::string& caption, float iconSize, glm::vec4 color) {
    // Round at any size: the radius is clamped to half the shorter side.
    engine::Button* button = ButtonOn(Panel(name, parent, color, 1000.0f));
    IconLabel("Icon", &button->GetGameObject(), icon, iconSize);
    engine::Text* label = Label("Label", &button->GetGameObject(), caption, 14);
    label->SetWrap(false);
    // The caption sits under the circle, a little wider than it.
    Span(&label->GetGameObject(), {0, 0}, {1, 0}, {-16, -23}, {-16, 2});
    return button;
}

// Looks at direct children only and takes the first one named "Label". Returns null when there is
// none, so check the result for buttons built elsewhere.
engine::Text* ButtonLabel(engine::Button* button) {
    for (engine::Transform* child : button->GetTransform().Children())
        if (child->GetGameObject().Name() == "Label") return child->GetGameObject().GetComponent<engine::Text>();
    return nullptr;
}

// With both anchors at one point, the size delta is the size itself. The pivot matches the anchor,
// so anchor {1, 1} with position {-10, -10} puts the top right corner 10 units inside the
// parent's.
void Place(engine::GameObject* go, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    engine::RectTransform& rt = engine::RectTransform::Of(*go);
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(anchor);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
}

// Margins are positive inwards; negative ones reach past the anchors. IconButton's caption passes
// {-16, -23} and {-16, 2} on the bottom edge: the size delta is {32, 21} and the position {0,
// -12.5}, so it is 32 units wider than the circle and runs from 23 to 2 units below it.
void Span(engine::GameObject* go, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin, glm::vec2 offsetMax) {
    engine::RectTransform& rt = engine::RectTransform::Of(*go);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot({0.5f, 0.5f});
    // offsetMin moves the lower-left corner in, offsetMax the upper-right corner in.
    rt.SetSizeDelta({-(offsetMin.x + offsetMax.x), -(offsetMin.y + offsetMax.y)});
    // Unequal margins shift the centre by half their difference, which holds only with the centred
    // pivot set above.
    rt.SetAnchoredPosition({(offsetMin.x - offsetMax.x) * 0.5f, (offsetMin.y - offsetMax.y) * 0.5f});
}

}  // namespace Aquarium::Content::UiKit
