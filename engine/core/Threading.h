#pragma once
// The engine's thread rule, in one place.
//
// Game state (scenes, objects, components, services, the save store, reactive streams and timers)
// is touched on the main loop only: the thread that made the Runtime and calls Runtime::Step.
// Workers (HTTP requests, advert networks, screen capture, reaping helpers) run through
// engine/core/Worker.h: on threads of their own, or on the main loop at the start of each frame in
// a build without threads (ONDELLE_THREADS off). Either way they never call into game state; they
// hand work to the main loop with Runtime::Post(fn) (or Runtime::PostToCurrent when they hold no
// runtime, or a weak handle from Runtime::PostQueue()). Posted calls run at the start of the next
// frame, before its Input callbacks. A post after the runtime shut down is dropped. The audio
// callback is the device's own thread, outside this seam.
//
// Anything else shared across threads is atomic or locked and covered by a test under the TSan
// preset (ThreadSafeEvent, MainLoopQueue, Clock, the audio mixer's parameters and voices).
#include <thread>

namespace engine {

/// True on the main loop of the live runtime; false on any other thread or with no runtime alive.
/// Thread-safe.
bool OnMainThread();

}  // namespace engine
