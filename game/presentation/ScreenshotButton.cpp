/*
 * Binds the button to a capture whose callback starts the share; the callback looks the helper up
 * again instead of keeping the pointer, and shares nothing if none exists then.
 */
#include "game/presentation/ScreenshotButton.h"

#include "engine/ui/Button.h"
#include "game/framework/SocialShareHelper.h"

namespace Aquarium::Presentation {

void ScreenshotButton::Awake() {
    if (engine::Button* button = _button.Get()) Own(button->OnClick().Subscribe([this](auto&) { OnClick(); }));
}

void ScreenshotButton::OnClick() {
    using Framework::SocialShareHelper;
    if (SocialShareHelper* helper = SocialShareHelper::Instance())
        helper->PrepareShareScreenshot([] {
            if (SocialShareHelper* h = SocialShareHelper::Instance()) h->ShareScreenshot();
        });
}

}  // namespace Aquarium::Presentation
