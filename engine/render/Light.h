#pragma once
// A light on its object's transform. Directional and spot lights shine along the object's forward
// (+Z); point and spot lights fade out to nothing at their range. The renderer takes up to
// MaxDirectional / MaxPoint / MaxSpot lights of each kind per frame (the brightest directional
// ones, the point and spot lights nearest the camera).
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    static constexpr int MaxDirectional = 2;
    static constexpr int MaxPoint = 8;
    static constexpr int MaxSpot = 8;

    explicit Light(LightType type = LightType::Point) : _type(type) {}
    ~Light() override;

    /// Enabled lights on active objects, in the order they were enabled.
    static const std::vector<Light*>& All();

    [[nodiscard]] LightType Type() const { return _type; }
    void SetType(LightType t) { _type = t; }
    /// RGBA 0..1; alpha is ignored by the shading.
    [[nodiscard]] glm::vec4 Color() const { return _color; }
    void SetColor(const glm::vec4& c) { _color = c; }
    [[nodiscard]] float Intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    /// Distance at which point and spot lights reach zero.
    [[nodiscard]] float Range() const { return _range; }
    void SetRange(float r) { _range = r; }
    /// Full cone angle of a spot light in degrees.
    [[nodiscard]] float SpotAngle() const { return _spotAngle; }
    void SetSpotAngle(float degrees) { _spotAngle = degrees; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    LightType _type;
    glm::vec4 _color{1.0f};
    float _intensity = 1.0f;
    float _range = 10.0f;
    float _spotAngle = 30.0f;
};

}  // namespace engine
