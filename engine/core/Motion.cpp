/*
 * Keeps the reduced-motion flag in a service of the current runtime, where Reduced and FadeSeconds
 * read it.
 */
#include "engine/core/Motion.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct MotionService {
    bool reduced = false;
};

}  // namespace

bool Motion::Reduced() {
    const MotionService* s = Runtime::CurrentService<MotionService>();
    return s && s->reduced;
}

// With no service to hold it, the setting is dropped.
void Motion::SetReduced(bool reduced) {
    if (MotionService* s = Runtime::CurrentService<MotionService>()) s->reduced = reduced;
}

float Motion::FadeSeconds(float seconds) { return Reduced() ? std::min(seconds, ReducedMaxFadeSeconds) : seconds; }

}  // namespace engine
