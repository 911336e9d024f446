#pragma once
// The game screen's building blocks: panels, labels and buttons with the screen's look, made in
// one place so that the look can change in one place (the panels become rounded, shadowed shapes
// once the UI draws them; today they are plain rectangles).
//
// Sizes and positions are reference units of the 540x960 portrait layout (see engine::Canvas).
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Aquarium::Content::UiKit {

// The palette: deep sea blues, with light text.
inline constexpr glm::vec4 PanelColor{0.05f, 0.13f, 0.24f, 0.97f};
inline constexpr glm::vec4 StripColor{0.03f, 0.09f, 0.18f, 0.55f};
inline constexpr glm::vec4 RowColor{0.10f, 0.22f, 0.36f, 0.95f};
inline constexpr glm::vec4 AccentColor{0.20f, 0.62f, 0.78f, 1.0f};
inline constexpr glm::vec4 QuietButtonColor{0.22f, 0.32f, 0.45f, 1.0f};
inline constexpr glm::vec4 BackdropColor{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr glm::vec4 TextColor{0.94f, 0.97f, 1.0f, 1.0f};
inline constexpr glm::vec4 SoftTextColor{0.70f, 0.82f, 0.92f, 1.0f};

/// An empty UI object under parent, filling it.
engine::GameObject* Node(const std::string& name, engine::GameObject* parent);
/// A panel (a filled shape) under parent, filling it; place it with RectTransform afterwards.
engine::Image* Panel(const std::string& name, engine::GameObject* parent, glm::vec4 color = PanelColor);
/// A text under parent, filling it; clicks pass through it.
engine::Text* Label(const std::string& name, engine::GameObject* parent, const std::string& text, float size,
                    glm::vec4 color = TextColor);
/// A button with a centred label child "Label"; the button's object is `name` (scripts click it).
engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, const std::string& label,
                           float fontSize = 24.0f, glm::vec4 color = AccentColor);
/// The label of a button made by MakeButton.
engine::Text* ButtonLabel(engine::Button* button);

/// Places an object: anchored at `anchor` of its parent (fractions), pivot at the same fraction,
/// offset by `position`, `size` units big.
void Place(engine::GameObject* go, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
/// Stretches an object across its parent between two anchors with inner margins.
void Span(engine::GameObject* go, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin = {0, 0},
          glm::vec2 offsetMax = {0, 0});

}  // namespace Aquarium::Content::UiKit
