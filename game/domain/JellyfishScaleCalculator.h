#pragma once
// A jellyfish's size from its age: 0.32 of full size on its birthday, growing linearly to full size
// at ten days. The birthday is the saved "YYYY/MM/DD HH:MM:SS" local text of its jellyfish id; a
// jellyfish without a readable birthday has size 0 (it exists but is not seen).
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/TimeSpan.h"

namespace engine {
class Container;
}

namespace Aquarium {
class SaveDataManager;
}

namespace Aquarium::Domain {

class JellyfishScaleCalculator {
public:
    /// Made by the container: takes the bound save store (or its single instance).
    explicit JellyfishScaleCalculator(engine::Container& container);
    explicit JellyfishScaleCalculator(SaveDataManager& saveDataManager);

    /// Size on the birthday.
    float ScaleMin = 0.32f;
    /// Full size.
    float ScaleMax = 1.0f;
    /// Days to full size.
    float ScaleMaxDay = 10.0f;
    /// Size of a jellyfish without a readable birthday.
    float NotBirthJellyfishScale = 0.0f;

    /// The size factor of jellyfish `jellyfishId` now (local wall-clock time).
    [[nodiscard]] float GetCurrentScale(std::int32_t jellyfishId) const;
    /// Whether the birthday is readable; `dateDiff` is then local now minus the birthday (else 0).
    /// An unreadable or missing birthday is logged with the id and the text.
    bool CalcJellyfishAge(std::int32_t jellyfishId, engine::TimeSpan& dateDiff) const;

private:
    engine::Ref<SaveDataManager> _saveDataManager;
};

}  // namespace Aquarium::Domain
