#pragma once
// The game screen's building blocks: panels, labels, icons and buttons with the screen's look,
// made in one place so that the look can change in one place. Panels are rounded, shadowed
// signed-distance shapes; buttons tint on hover and press.
//
// Sizes and positions are reference units of the 540x960 portrait layout (see engine::Canvas).
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "engine/ui/RoundedPanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Aquarium::Content::UiKit {

// The palette: deep sea blues, with light text. Light text keeps at least 4.5:1 against each
// fill (the accent included, and its hovered tint), so labels read at every size.
inline constexpr glm::vec4 PanelColor{0.06f, 0.15f, 0.27f, 0.97f};
inline constexpr glm::vec4 StripColor{0.03f, 0.10f, 0.20f, 0.62f};
inline constexpr glm::vec4 RowColor{0.11f, 0.24f, 0.38f, 1.0f};
inline constexpr glm::vec4 AccentColor{0.07f, 0.38f, 0.55f, 1.0f};
inline constexpr glm::vec4 QuietButtonColor{0.22f, 0.33f, 0.47f, 1.0f};
inline constexpr glm::vec4 BackdropColor{0.0f, 0.02f, 0.06f, 0.6f};
inline constexpr glm::vec4 TextColor{0.94f, 0.97f, 1.0f, 1.0f};
inline constexpr glm::vec4 SoftTextColor{0.80f, 0.88f, 0.96f, 1.0f};
inline constexpr glm::vec4 HeartColor{1.0f, 0.52f, 0.66f, 1.0f};
inline constexpr glm::vec4 DiamondColor{0.50f, 0.88f, 1.0f, 1.0f};

// Corner radii.
inline constexpr float SheetRadius = 24.0f;
inline constexpr float CardRadius = 16.0f;
inline constexpr float ButtonRadius = 14.0f;

/// The look of Panel's panels: the corner radius, a soft shadow and a faint light border.
engine::RoundedPanel::Style PanelStyle(float radius = SheetRadius);
/// An empty UI object under parent, filling it.
engine::GameObject* Node(const std::string& name, engine::GameObject* parent);
/// A rounded, shadowed panel under parent, filling it; place it with RectTransform afterwards.
engine::RoundedPanel* Panel(const std::string& name, engine::GameObject* parent, glm::vec4 color = PanelColor,
                            float radius = SheetRadius);
/// A plain rectangle under parent, filling it (full-screen backdrops, touch areas).
engine::Image* Fill(const std::string& name, engine::GameObject* parent, glm::vec4 color);
/// A text under parent, filling it; clicks pass through it.
engine::Text* Label(const std::string& name, engine::GameObject* parent, const std::string& text, float size,
                    glm::vec4 color = TextColor);
/// An icon (an engine::Icon codepoint) under parent, centred in it; clicks pass through it.
engine::Text* IconLabel(const std::string& name, engine::GameObject* parent, const char* icon, float size,
                        glm::vec4 color = TextColor);
/// A rounded button with a centred label child "Label"; the button's object is `name` (scripts click it).
engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, const std::string& label,
                           float fontSize = 24.0f, glm::vec4 color = AccentColor);
/// A round button showing an icon, with a caption child "Label" just under the circle (empty: icon only).
engine::Button* IconButton(const std::string& name, engine::GameObject* parent, const char* icon,
                           const std::string& caption, float iconSize, glm::vec4 color = AccentColor);
/// The label of a button made by MakeButton or IconButton.
engine::Text* ButtonLabel(engine::Button* button);

/// Places an object: anchored at `anchor` of its parent (fractions), pivot at the same fraction,
/// offset by `position`, `size` units big.
void Place(engine::GameObject* go, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
/// Stretches an object across its parent between two anchors with inner margins.
void Span(engine::GameObject* go, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 offsetMin = {0, 0},
          glm::vec2 offsetMax = {0, 0});

}  // namespace Aquarium::Content::UiKit
