/*
 * Samples the current frame's key presses into independent requests; nothing is kept between
 * calls, and more than one request can be set at once.
 */
#include "game/app/Shortcuts.h"

#include "engine/input/Input.h"

namespace Aquarium::App {

Shortcuts Shortcuts::Read() {
    using engine::Input;
    using engine::Key;
    using engine::KeyMods;
    Shortcuts s;
    s.quit = Input::GetKeyDown(Key::Q, KeyMods::Control);
    s.toggleFullscreen = Input::GetKeyDown(Key::F11, KeyMods::None) || Input::GetKeyDown(Key::Return, KeyMods::Alt);
    s.toggleMute = Input::GetKeyDown(Key::M, KeyMods::None);
    return s;
}

}  // namespace Aquarium::App
