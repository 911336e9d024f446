/*
 * Holds the runtime's queue weakly and locks it for each post, so a hand-off may outlive the
 * runtime.
 */
#include "engine/ads/MainLoopHandOff.h"

#include "engine/core/MainLoopQueue.h"
#include "engine/core/Runtime.h"

namespace engine::ads {

MainLoopHandOff MainLoopHandOff::ForCurrentRuntime() { return MainLoopHandOff(Runtime::Current().PostQueue()); }

bool MainLoopHandOff::Post(std::function<void()> fn) const {
    auto queue = _queue.lock();
    return queue && queue->Post(std::move(fn));
}

}  // namespace engine::ads
