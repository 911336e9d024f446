#pragma once
// A consumer of raw SDL events that comes before the game: the debug options panel. The
// platform offers it every event first; what it captures never reaches the UI or the world.
union SDL_Event;

namespace engine {

class SdlEventCapturer {
public:
    virtual ~SdlEventCapturer() = default;
    /// Sees the event; true when it took it (a press on the panel, a key typed into one of its fields).
    virtual bool CaptureEvent(const SDL_Event& event) = 0;
};

}  // namespace engine
