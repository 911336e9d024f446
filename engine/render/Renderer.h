#pragma once
// Base of everything the renderer draws with a material. Enabled renderers of active objects are
// listed for the renderer; a disabled one (or one on an inactive object) is not drawn.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
public:
    ~Renderer() override;

    /// Enabled renderers on active objects, in the order they were enabled.
    static const std::vector<Renderer*>& All();

    /// The material (shared; see Material). May be null, then nothing is drawn.
    [[nodiscard]] const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    /// World point used to sort blended surfaces back to front.
    [[nodiscard]] virtual glm::vec3 SortPoint() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer() = default;
    explicit Renderer(std::shared_ptr<Material> material) : _material(std::move(material)) {}

private:
    std::shared_ptr<Material> _material;
};

}  // namespace engine
