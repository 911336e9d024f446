#include "game/content/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Aquarium::Content::UiKit {

engine::GameObject* Node(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
    engine::RectTransform::Of(*go).Stretch();
    return go;
}

engine::Image* Panel(const std::string& name, engine::GameObject* parent, glm::vec4 color) {
    auto* image = Node(name, parent)->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Text* Label(const std::string& name, engine::GameObject* parent, const std::string& text, float size,
                    glm::vec4 color) {
    auto* label = Node(name, parent)->AddComponent<engine::Text>(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    label->SetAlignment(engine::TextAlign::Center);
    label->SetVerticalAlignment(engine::TextVerticalAlign::Middle);
    return label;
}

engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, const std::string& label,
                           float fontSize, glm::vec4 color) {
    engine::Image* face = Panel(name, parent, color);
    auto* button = face->GetGameObject().AddComponent<engine::Button>();
    button->SetTargetGraphic(face);
    Label("Label", &face->GetGameObject(), label, fontSize);
    return button;
}

engine::Text* ButtonLabel(engine::Button* button) {
    for (engine::Transform* child : button->GetTransform().Children())
        if (child->GetGameObject().Name() == "Label") return child->GetGameObject().GetComponent<engine::Text>();
    return nullptr;
}

void Place(engine::GameObject* go, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    engine::RectTransform& rt = engine::RectTransform::Of(*go);
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(anchor);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
}

void Span(engine::GameObject* go, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin, glm::vec2 offsetMax) {
    engine::RectTransform& rt = engine::RectTransform::Of(*go);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot({0.5f, 0.5f});
    // offsetMin moves the lower-left corner in, offsetMax the upper-right corner in.
    rt.SetSizeDelta({-(offsetMin.x + offsetMax.x), -(offsetMin.y + offsetMax.y)});
    rt.SetAnchoredPosition({(offsetMin.x - offsetMax.x) * 0.5f, (offsetMin.y - offsetMax.y) * 0.5f});
}

}  // namespace Aquarium::Content::UiKit
