#pragma once
// For tests of context sharing: plays the part of foreign GL code (a third-party library's) that
// runs between two frames and leaves its own objects bound and its own state set.
namespace engine::GlForeignState {

/// Binds a program, vertex array, buffers and textures the device did not make, and changes
/// blending, depth, culling, scissor, colour mask, viewport, winding and the active texture unit.
/// Needs a current context; returns false when the foreign objects cannot be made.
bool Scramble();
/// Deletes the foreign objects (in the current context) and unbinds them.
void Release();

}  // namespace engine::GlForeignState
