#pragma once
// The desktop's keyboard shortcuts, read from this frame's key presses with the modifiers each
// press came with (so a quick Ctrl+Q that is down and up again within one frame still counts):
//   Ctrl+Q        quit (as closing the window)
//   F11, Alt+Enter  fullscreen on and off
//   M             sound off and on
// F12 (the testers' panel) and Esc, Tab, the arrows, Return and Space (the screens) are handled
// where those live.
namespace Aquarium::App {

struct Shortcuts {
    bool quit = false;
    bool toggleFullscreen = false;
    bool toggleMute = false;

    /// This frame's shortcuts, from engine::Input.
    [[nodiscard]] static Shortcuts Read();
};

}  // namespace Aquarium::App
