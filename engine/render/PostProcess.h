#pragma once
// The HDR frame of the 3D pass. Begin points a draw list at a half-float scene target (optionally
// multisampled) of the screen's size; End resolves it, keeps its bright parts at a quarter of the
// size, blurs them there (a horizontal and a vertical pass), and writes scene + bloom through
// exposure and a filmic curve, edges smoothed, to the window's framebuffer in one pass. Whatever
// draws after End (the UI) lands on the finished image, untouched.
//
// Each pass costs a full trip through a software rasteriser's threads, so there are as few as the
// look allows: with bloom and edge smoothing on, three small ones and one at full size.
//
// Targets follow the screen's size (times the settings' render scale) and are made again when it
// changes. Needs the device's context
// to be current whenever it is used or destroyed.
#include <optional>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class PostProcess {
public:
    PostProcess() = default;
    ~PostProcess();
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;

    /// Nothing to prepare: the passes' programs are compiled on first use. Kept for the renderer's Init.
    [[nodiscard]] std::optional<std::string> Init();
    /// Sends the list's later draws to the scene target; false (and the list untouched) when the
    /// targets cannot be made or the passes' programs do not compile, so the caller draws straight
    /// to the screen. The settings must be the ones End is given.
    bool Begin(DrawList& list, int width, int height, const PostProcessSettings& settings);
    /// Appends the bloom and tone-mapping passes; ends with the window's framebuffer bound and the
    /// screen's viewport set. `empty` is a geometry with no buffers.
    void End(DrawList& list, const PostProcessSettings& settings, const GeometryHandle& empty);

private:
    void Resize(int width, int height, int samples);
    void Release();
    static void Pass(DrawList& list, const ProgramHandle& program, const GeometryHandle& empty,
                     const TextureHandle& source);

    // The ShaderLibrary's programs for this frame's passes.
    ProgramHandle _bright, _blur, _composite;
    RenderTargetHandle _scene;         // sampled by the passes
    RenderTargetHandle _sceneSamples;  // multisampled drawing, resolved into _scene
    RenderTargetHandle _quarter, _quarterBlur;
    int _width = 0, _height = 0, _samples = 0;  // of the scene target
    int _screenWidth = 0, _screenHeight = 0;
    bool _failed = false;  // targets could not be made at this size: draw straight to the screen
};

}  // namespace engine
