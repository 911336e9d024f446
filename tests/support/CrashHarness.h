#pragma once

// Kills a writing process at an arbitrary moment, to show that what a store acknowledged survives.
// The child calls a write step with increasing values and reports each value through a pipe once
// the step has returned; the parent SIGKILLs it after a delay and learns the last value that was
// acknowledged. Whatever store the step writes to must then hold at least that value, and never
// more than the one after it (the write that may have been under way).

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace TestSupport {

/// What one killed writer run came to.
struct CrashRun {
    /// Highest value whose write step returned before the kill; `first - 1` when none did.
    std::int64_t LastAcknowledged = 0;
    /// Values the child acknowledged in this run.
    std::int64_t Acknowledged = 0;
    /// True when SIGKILL ended the child; false when it stopped by itself (see Failure).
    bool Killed = false;
    /// Why the child stopped by itself: the text of the exception its write step threw.
    std::string Failure;
};

/// When to kill the writer: once it has acknowledged `AfterAcknowledgements` values, `Delay` later.
/// Waiting for acknowledgements first makes sure a round reaches the writes whatever the machine's
/// speed; the delay then lands the kill at an arbitrary point of a write (or of opening the file,
/// with no acknowledgements asked for).
struct KillPlan {
    std::int64_t AfterAcknowledgements = 0;
    std::chrono::microseconds Delay{0};
};

/// Forks a child that runs writeStep(first), writeStep(first + 1), ... until it is SIGKILLed as
/// `plan` says, and returns what it acknowledged. A child that fails, or that acknowledges nothing
/// for 30 s, is killed at once (see CrashRun::Killed and Failure, and compare Acknowledged).
/// Trap: writeStep runs only in the child, so it must open its database itself (lazily, on its first
/// call); a connection opened before the fork must not be used across it.
CrashRun WriteUntilKilled(const std::function<void(std::int64_t)>& writeStep, std::int64_t first, KillPlan plan);

}  // namespace TestSupport
