#pragma once
// When the next frame may start. Vsync alone cannot be trusted to throttle: some drivers report
// it as on and still return from the swap at once, so the loop also sleeps to a frame deadline.
// Deadlines follow each other by the interval, so a frame that ran short is made up by a longer
// wait; a frame that ran more than an interval late starts the schedule afresh instead of
// rushing the next frames to catch up.
//
// The rate follows what is being done: the full rate while the player touches, types, clicks,
// scrolls or drags (or turns the view with the pointer), and for QuietAfter after it; the pointer
// only passing over the window is not being done, since nothing it shows needs the full rate; then half of it, since a
// tank only watched drifts slowly and reads the same at fewer frames, and a window without the focus slows down further
// (20 rather than 30: at 15 a bell's pulse starts to step). Input that comes during a long wait ends the wait (no
// sooner than a full-rate frame after the last one), so the first frame after a tap is not held back.
#include <chrono>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double FocusedFps = 60.0;
    /// Without the focus, while something is being done (the wheel turned over the window).
    static constexpr double UnfocusedFps = 30.0;
    /// Focused, nothing done for QuietAfter.
    static constexpr double QuietFps = 30.0;
    /// Without the focus, nothing done for QuietAfter.
    static constexpr double QuietUnfocusedFps = 20.0;
    static constexpr Clock::duration QuietAfter = std::chrono::seconds(3);

    /// The wanted interval between frames; zero means no pacing at all.
    void SetInterval(Clock::duration interval) { _interval = interval; }
    [[nodiscard]] Clock::duration Interval() const { return _interval; }
    /// One frame at `fps` frames per second.
    [[nodiscard]] static Clock::duration IntervalFor(double fps);

    /// Called once a frame is shown, at `now`: the time until which the loop should wait
    /// (`now` itself when it is already late or pacing is off).
    [[nodiscard]] Clock::time_point NextStart(Clock::time_point now);
    /// Forgets the schedule (after a stretch without frames, such as a minimised window).
    void Restart() { _started = false; }

    /// How long after the last activity the rate drops (QuietAfter unless told).
    void SetQuietAfter(Clock::duration quietAfter) { _quietAfter = quietAfter; }
    /// Something was done at `now` (input, the window shown or given the focus): the full rate
    /// holds until the quiet time has passed without more.
    void NoteActivity(Clock::time_point now);
    /// The frames a second wanted at `now`, from the focus and the last activity. The first call
    /// counts as activity: the window has just opened.
    [[nodiscard]] double RateAt(Clock::time_point now, bool focused);

    /// A frame started at `now`.
    void FrameStarted(Clock::time_point now) { _lastStart = now; }
    /// The soonest input may start the next frame: one full-rate frame after the last start.
    [[nodiscard]] Clock::time_point SoonestWake() const { return _lastStart + IntervalFor(FocusedFps); }
    /// Input ended the wait at `now`: that frame starts now, at the full rate, on a fresh schedule.
    void WokenByInput(Clock::time_point now);

private:
    Clock::duration _interval{0};
    Clock::time_point _deadline{};
    bool _started = false;
    Clock::duration _quietAfter = QuietAfter;
    Clock::time_point _lastActivity{};
    bool _active = false;  // some activity was noted
    Clock::time_point _lastStart{};
};

}  // namespace engine
