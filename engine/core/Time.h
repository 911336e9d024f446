#pragma once
// Game time as the frame loop advances it. Read-only for game code.
namespace engine {

class Time {
public:
    /// Seconds of game time that the current frame advances.
    static float DeltaTime();
    /// Seconds of game time since the runtime started.
    static double GameTime();
    /// The fixed step of FixedUpdate (0.02 s).
    static float FixedDeltaTime();
    /// Frames completed so far.
    static long long FrameCount();
};

}  // namespace engine
