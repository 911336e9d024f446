/*
 * Lets the scene be drawn into an off-screen half-float target and then puts it on the screen with
 * optional bloom and anti-aliasing. Begin binds the target, the caller records its scene into the
 * same draw list, and End adds the bloom passes and the final composite. End relies on the sizes
 * and targets Begin has set up, so it may follow only a Begin that returned true.
 */
#include "engine/render/gl/GlPostProcess.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlShaderSources.h"

namespace engine {

GlPostProcess::~GlPostProcess() {
    Release();
    GlDevice& device = GlDevice::Get();
    for (ProgramHandle* p : {&_bright, &_blur}) device.Destroy(*p);
    for (auto& row : _composite)
        for (ProgramHandle& p : row) device.Destroy(p);
}

// Stops at the first program that fails and returns its error text. The four composite variants
// share one source and differ only in the defines put ahead of it; the first index of _composite
// is bloom, the second anti-aliasing.
std::optional<std::string> GlPostProcess::Init() {
    namespace S = GlShaderSources;
    GlDevice& device = GlDevice::Get();
    std::string error;
    const struct {
        ProgramHandle* program;
        const char* name;
        std::string fragment;
    } programs[] = {
        {&_bright, "bright", S::BrightFragment},
        {&_blur, "blur", S::BlurFragment},
        {&_composite[0][0], "composite", S::CompositeFragment},
        {&_composite[0][1], "composite", std::string("#define ANTI_ALIAS\n") + S::CompositeFragment},
        {&_composite[1][0], "composite", std::string("#define BLOOM\n") + S::CompositeFragment},
        {&_composite[1][1], "composite", std::string("#define BLOOM\n#define ANTI_ALIAS\n") + S::CompositeFragment}};
    for (const auto& p : programs) {
        *p.program = device.CreateProgram(p.name, S::PostVertex, p.fragment, error);
        if (p.program->Empty()) return error;
    }
    return std::nullopt;
}

void GlPostProcess::Release() {
    GlDevice& device = GlDevice::Get();
    for (RenderTargetHandle* t : {&_scene, &_sceneSamples, &_quarter, &_quarterBlur}) device.Destroy(*t);
}

// The true flag goes to the target the scene is drawn into: _scene itself without multisampling,
// _sceneSamples with it. The size is kept even on failure, so that Begin can tell when a new
// attempt is worthwhile.
void GlPostProcess::Resize(int width, int height, int samples) {
    Release();
    _width = width;
    _height = height;
    _samples = samples;
    GlDevice& device = GlDevice::Get();
    _scene = device.CreateRenderTarget(width, height, TargetFormat::Rgba16F, samples <= 1);
    if (samples > 1) _sceneSamples = device.CreateRenderTarget(width, height, TargetFormat::Rgba16F, true, samples);
    const int qw = std::max(1, width / 4), qh = std::max(1, height / 4);
    _quarter = device.CreateRenderTarget(qw, qh, TargetFormat::Rgba16F, false);
    _quarterBlur = device.CreateRenderTarget(qw, qh, TargetFormat::Rgba16F, false);
    _failed = _scene.Empty() || _quarter.Empty() || _quarterBlur.Empty() || (samples > 1 && _sceneSamples.Empty());
    if (_failed) Release();
}

bool GlPostProcess::Begin(DrawList& list, int width, int height, const PostProcessSettings& settings) {
    if (_bright.Empty() || width <= 0 || height <= 0) return false;
    // Settings of 1 and below all become 0, so changing between them does not rebuild the targets.
    const int samples = settings.msaaSamples > 1 ? settings.msaaSamples : 0;
    const float scale = std::clamp(settings.renderScale, 0.25f, 1.0f);
    _screenWidth = width;
    _screenHeight = height;
    // A 1920x1080 screen at scale 0.5 gives 960x540 targets here and 240x135 ones for bloom.
    width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    // Targets that are no longer live are made again. After a failure they are not live either, so
    // _failed keeps Resize from running every frame until the size or sample count changes.
    const bool stale = !GlDevice::IsLive(_scene) && !_failed;
    if (stale || width != _width || height != _height || samples != _samples) Resize(width, height, samples);
    if (_failed) return false;
    list.BindTarget(samples > 1 ? _sceneSamples : _scene);
    list.Viewport(0, 0, width, height);
    return true;
}

void GlPostProcess::Pass(DrawList& list, const ProgramHandle& program, const GeometryHandle& empty,
                         const TextureHandle& source) {
    // The uniform is set after the draw, as everywhere in this class: values follow the Draw they
    // belong to.
    list.Draw(RenderState{}, program, empty, source, false, 0, 3);
    list.Set("uMainTex", 0);
}

void GlPostProcess::End(DrawList& list, const PostProcessSettings& settings, const GeometryHandle& empty) {
    // The passes below sample _scene, so the multisampled image has to be resolved into it first.
    if (_samples > 1) list.Resolve(_sceneSamples, _scene);
    const bool bloom = settings.bloomStrength > 0.0f;
    const glm::vec2 texel(1.0f / static_cast<float>(_width), 1.0f / static_cast<float>(_height));
    if (bloom) {
        list.BindTarget(_quarter);
        list.Viewport(0, 0, _quarter.width, _quarter.height);
        Pass(list, _bright, empty, _scene.color);
        list.Set("uThreshold", settings.bloomThreshold);
        list.Set("uTexel", texel);

        // The blur runs sideways into _quarterBlur and then up and down back into _quarter, so no
        // pass reads the target it writes. Both have the same size, so the viewport stays valid.
        list.BindTarget(_quarterBlur);
        Pass(list, _blur, empty, _quarter.color);
        list.Set("uStep", glm::vec2(1.0f / static_cast<float>(_quarter.width), 0.0f));

        list.BindTarget(_quarter);
        Pass(list, _blur, empty, _quarterBlur.color);
        list.Set("uStep", glm::vec2(0.0f, 1.0f / static_cast<float>(_quarter.height)));
    }
    list.BindTarget({});
    list.Viewport(0, 0, _screenWidth, _screenHeight);
    const ProgramHandle& program = _composite[bloom ? 1 : 0][settings.antiAlias ? 1 : 0];
    DrawCommand& composite = list.Draw(RenderState{}, program, empty, _scene.color, false, 0, 3);
    // Set before any further Draw, while the reference still points to the command just recorded.
    if (bloom) composite.secondTexture = _quarter.color;
    list.Set("uMainTex", 0);
    list.Set("uBloomTex", 1);
    list.Set("uBloomStrength", settings.bloomStrength);
    list.Set("uExposure", settings.exposure);
    list.Set("uTexel", texel);
    list.Set("uStretched", _width != _screenWidth || _height != _screenHeight ? 1.0f : 0.0f);
}

}  // namespace engine
