#pragma once
// Shows one of the purchasable backgrounds and hides the others. Background number n (1-based, as
// saved and as in the catalogue) is element n - 1 of `backgrounds`.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace Aquarium::Domain {

class BackgroundChanger : public engine::Component {
public:
    /// The index before any background was chosen.
    static constexpr std::int32_t notInitializedIndex = -1;

    /// Scene references: the background objects in background-number order.
    void SetBackgrounds(const std::vector<engine::GameObject*>& backgrounds);

    /// Shows background `backgroundIndex` (1-based) and hides the others; the number already shown
    /// changes nothing. A number outside 1..count is logged and ignored.
    void ChangeBackground(std::int32_t backgroundIndex);
    /// The number shown, or notInitializedIndex.
    [[nodiscard]] std::int32_t CurrentIndex() const { return _currentIndex; }

private:
    std::vector<engine::Ref<engine::GameObject>> backgrounds;
    std::int32_t _currentIndex = notInitializedIndex;
};

}  // namespace Aquarium::Domain
