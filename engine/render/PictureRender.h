#pragma once
// Pictures drawn by the 3D renderer once, for the UI to show (a store card's species, a
// background's view): the camera's view into an offscreen target of the picture's size, read
// back into memory, so the picture outlives the target and any later loss of the context.
#include "engine/render/ScreenCapture.h"

namespace engine {

class Camera;

/// What `camera` sees (the layers of its culling mask, cleared as its flags say) drawn at width x
/// height, with the camera's aspect set to the picture's for the draw; opaque pixels, top row
/// first. Empty without a GL context or before the platform's renderer is ready (no picture then).
[[nodiscard]] CapturedImage RenderPicture(Camera& camera, int width, int height);

}  // namespace engine
