/*
 * Turns a frame rate into the time the next frame may start, and picks that rate from focus and
 * recent activity. Callers pass the time in; nothing here reads the clock or sleeps.
 */
#include "engine/platform/FramePacer.h"

#include <algorithm>

namespace engine {

FramePacer::Clock::duration FramePacer::IntervalFor(double fps) {
    if (fps <= 0.0) return Clock::duration{0};
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
}

FramePacer::Clock::time_point FramePacer::NextStart(Clock::time_point now) {
    if (_interval <= Clock::duration{0}) {
        _started = false;
        return now;
    }
    // With a 16 ms interval and a deadline of 100, a call at 110 moves it to 116; one at 117 is
    // over 16 late and restarts from 133.
    if (!_started || now - _deadline > _interval) {
        _started = true;
        _deadline = now + _interval;
    } else {
        _deadline += _interval;
    }
    return std::max(_deadline, now);
}

void FramePacer::NoteActivity(Clock::time_point now) {
    if (!_active || now > _lastActivity) _lastActivity = now;
    _active = true;
}

double FramePacer::RateAt(Clock::time_point now, bool focused) {
    if (!_active) NoteActivity(now);
    const bool quiet = now - _lastActivity >= _quietAfter;
    if (focused) return quiet ? QuietFps : FocusedFps;
    return quiet ? QuietUnfocusedFps : UnfocusedFps;
}

void FramePacer::WokenByInput(Clock::time_point now) {
    NoteActivity(now);
    Restart();
}

}  // namespace engine
