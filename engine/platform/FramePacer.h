#pragma once
// When the next frame may start. Vsync alone cannot be trusted to throttle: some drivers report
// it as on and still return from the swap at once, so the loop also sleeps to a frame deadline.
// Deadlines follow each other by the interval, so a frame that ran short is made up by a longer
// wait; a frame that ran more than an interval late starts the schedule afresh instead of
// rushing the next frames to catch up.
#include <chrono>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double FocusedFps = 60.0;
    static constexpr double UnfocusedFps = 30.0;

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

private:
    Clock::duration _interval{0};
    Clock::time_point _deadline{};
    bool _started = false;
};

}  // namespace engine
