/*
 * Reads the clock and frame count from the current runtime; the fixed step is a static of Runtime
 * and needs no instance.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {

float Time::DeltaTime() { return Runtime::Current().DeltaTime(); }
double Time::GameTime() { return Runtime::Current().GameTime(); }
float Time::FixedDeltaTime() { return Runtime::FixedDeltaTime; }
long long Time::FrameCount() { return Runtime::Current().FrameCount(); }

}  // namespace engine
