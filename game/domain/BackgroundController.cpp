/*
 * Runs a two-state colour cycle on the spot lights and a separate, button-driven one on the point
 * lights. Update waits, takes the next colour from the holder, blends towards it and then makes it
 * the current one, with a single timer that restarts at each change of state. Spot light colours
 * go through PaintSpotLights, which applies the tint. The button has to be set before Start, which
 * subscribes to it once.
 */
#include "game/domain/BackgroundController.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"

namespace Aquarium::Domain {

void BackgroundController::SetSpotLights(const std::vector<engine::Light*>& lights) {
    _spotLights.assign(lights.begin(), lights.end());
}

void BackgroundController::SetPointLights(const std::vector<engine::Light*>& lights) {
    _pointLights.assign(lights.begin(), lights.end());
}

void BackgroundController::SetChangeLightColorButton(engine::Button* button) { _changeLightColorButton = button; }

void BackgroundController::Start() {
    if (engine::Button* button = _changeLightColorButton.Get())
        Own(button->OnClick().Subscribe([this](const engine::Unit&) { ChangePointLightColor(); }));
    currentColorDefinition = _colorHolder.GetCurrentColor();
    PaintSpotLights(currentColorDefinition.color);
    _state = ColorState::Normal;
}

void BackgroundController::Update() {
    elapsedTime += engine::Time::DeltaTime();
    if (_state == ColorState::Normal) {
        if (elapsedTime > expiredTime) {
            elapsedTime = 0.0f;
            // Fetched once per fade, so the blend has a fixed target.
            nextColorDefinition = _colorHolder.NextColor();
            _state = ColorState::ChangeColor;
        }
        return;
    }
    // At 1.5 of 3 seconds t is 0.5. The last frame usually overshoots, and the clamp makes it end
    // exactly on the next colour.
    const float t = engine::Mathf::Clamp01(elapsedTime / expiredTime);
    PaintSpotLights(currentColorDefinition.color + (nextColorDefinition.color - currentColorDefinition.color) * t);
    if (elapsedTime > expiredTime) {
        elapsedTime = 0.0f;
        currentColorDefinition = nextColorDefinition;
        _state = ColorState::Normal;
    }
}

void BackgroundController::SetTint(const glm::vec3& base, float strength) {
    _tintBase = base;
    _tintStrength = engine::Mathf::Clamp01(strength);
    // Repaints from the untinted colour, so repeated calls do not tint a tinted colour. Before the
    // first paint there is nothing to redo.
    if (_painted) PaintSpotLights(_shown);
}

void BackgroundController::PaintSpotLights(const glm::vec4& color) {
    _shown = color;
    _painted = true;
    // With a white base, red and strength 0.25, the result is (1, 0.75, 0.75).
    const glm::vec4 tinted{_tintBase + (glm::vec3(color) - _tintBase) * _tintStrength, color.a};
    for (auto& light : _spotLights)
        if (engine::Light* l = light.Get()) l->SetColor(tinted);
}

void BackgroundController::ChangePointLightColor() {
    glm::vec4 color;
    ColorName next;
    // _lightColor names the colour this press will show, not the one on display: the first press
    // paints red and stores yellow.
    switch (_lightColor) {
        case ColorName::Red:
            color = {1, 0, 0, 1};
            next = ColorName::Yellow;
            break;
        case ColorName::Yellow:
            color = ColorHolder::Yellow;
            next = ColorName::Green;
            break;
        case ColorName::Green:
            color = {0, 1, 0, 1};
            next = ColorName::Red;
            break;
        default:
            // Any other colour name leaves both the lights and the stored step unchanged.
            return;
    }
    for (auto& light : _pointLights)
        if (engine::Light* l = light.Get()) l->SetColor(color);
    _lightColor = next;
}

}  // namespace Aquarium::Domain
