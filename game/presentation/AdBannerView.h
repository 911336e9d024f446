#pragma once
// The small label beside the banner advert: "Ad" on English devices, "広告" on all others.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}
namespace Aquarium::Framework {
class Localize;
}

namespace Aquarium::Presentation {

class AdBannerView : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::Text> _adBannerText;

protected:
    void Inject(engine::Container& container) override;
    void Awake() override;

private:
    engine::Ref<Framework::Localize> _localize;
};

}  // namespace Aquarium::Presentation
