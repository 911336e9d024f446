/*
 * Looks up the footer's six buttons by name in the container and keeps them as references for the
 * header's getters.
 */
#include "game/presentation/FooterMenuView.h"

#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "game/framework/Localize.h"

namespace Aquarium::Presentation {

void FooterMenuView::Inject(engine::Container& c) {
    feedButton = c.TryResolve<engine::Button>("FeedButton");
    cleanupButton = c.TryResolve<engine::Button>("CleanupButton");
    settingButton = c.TryResolve<engine::Button>("SettingButton");
    shopButton = c.TryResolve<engine::Button>("ShopButton");
    skinButton = c.TryResolve<engine::Button>("SkinButton");
    pointButton = c.TryResolve<engine::Button>("PointButton");
    // A Localize set before injection wins; the container is only asked while the reference is
    // still unset.
    if (!localize) localize = c.TryResolve<Framework::Localize>();
}

}  // namespace Aquarium::Presentation
