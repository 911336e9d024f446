#pragma once
// The tank's lights: the spot lights hold each colour of the cycle for about 3 seconds and then
// fade into the next over about 3 seconds, for as long as the scene runs; an optional button steps
// the point lights through red, yellow and green. Until the first press the point lights keep
// their scene colour.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/domain/ColorHolder.h"

namespace engine {
class Button;
class Light;
}  // namespace engine

namespace Aquarium::Domain {

class BackgroundController : public engine::Component {
public:
    enum class ColorState : int { Normal = 0, ChangeColor = 1 };

    /// Length in seconds of the hold phase and of the fade phase.
    float expiredTime = 3.0f;

    /// How strongly the cycle tints its lights (the content's choice; the cycle itself is fixed):
    /// each light is given base + (colour - base) x strength in RGB, the colour's alpha as it is.
    /// Strength 1 gives the table's colours unchanged; a pale base and a low strength give a soft
    /// wash of the colour over the background's own light.
    void SetTint(const glm::vec3& base, float strength);
    [[nodiscard]] glm::vec3 TintBase() const { return _tintBase; }
    [[nodiscard]] float TintStrength() const { return _tintStrength; }

    /// Scene references: the lights of the colour cycle, the lights of the button, the button.
    void SetSpotLights(const std::vector<engine::Light*>& lights);
    void SetPointLights(const std::vector<engine::Light*>& lights);
    void SetChangeLightColorButton(engine::Button* button);

protected:
    /// Wires the button and paints the spot lights the first colour (red).
    void Start() override;
    void Update() override;

public:
    /// Paints every point light the colour of `_lightColor` and moves it on (red, yellow, green).
    void ChangePointLightColor();

    [[nodiscard]] ColorState State() const { return _state; }
    [[nodiscard]] ColorName LightColor() const { return _lightColor; }
    [[nodiscard]] const ColorDefinition& CurrentColorDefinition() const { return currentColorDefinition; }

private:
    void PaintSpotLights(const glm::vec4& color);

    engine::Ref<engine::Button> _changeLightColorButton;
    ColorName _lightColor = ColorName::Red;
    ColorHolder _colorHolder;
    ColorDefinition currentColorDefinition;
    ColorDefinition nextColorDefinition;
    float elapsedTime = 0.0f;
    std::vector<engine::Ref<engine::Light>> _spotLights;
    std::vector<engine::Ref<engine::Light>> _pointLights;
    ColorState _state = ColorState::Normal;
    glm::vec3 _tintBase{1.0f};
    float _tintStrength = 1.0f;
    glm::vec4 _shown{1.0f};  // the cycle's colour last given to the spot lights, before the tint
    bool _painted = false;
};

}  // namespace Aquarium::Domain
