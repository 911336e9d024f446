/*
 * Lets the scene be drawn into an offscreen target, then brings it to the window through a
 * composite pass with optional bloom. Begin picks the programs, recreates the targets when the
 * size, sample count or context has changed, and binds the one for the scene. The caller records
 * the scene next, and calls End on the same list only if Begin returned true. Both calls need the
 * same settings, because End uses the programs and sizes that Begin stored.
 */
#include "engine/render/PostProcess.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/ShaderSources.h"

namespace engine {

PostProcess::~PostProcess() { Release(); }

std::optional<std::string> PostProcess::Init() {
    // The passes' programs are the ShaderLibrary's, compiled the first time a frame uses them.
    return std::nullopt;
}

void PostProcess::Release() {
    RenderDevice& device = RenderDevice::Current();
    for (RenderTargetHandle* t : {&_scene, &_sceneSamples, &_quarter, &_quarterBlur}) device.Destroy(*t);
}

void PostProcess::Resize(int width, int height, int samples) {
    Release();
    _width = width;
    _height = height;
    _samples = samples;
    RenderDevice& device = RenderDevice::Current();
    // The half-float format keeps values above 1 for the later passes. The fourth argument is true
    // only for the target the scene is drawn into: _scene itself, or _sceneSamples with
    // multisampling.
    _scene = device.CreateRenderTarget(width, height, TargetFormat::Rgba16F, samples <= 1);
    if (samples > 1) _sceneSamples = device.CreateRenderTarget(width, height, TargetFormat::Rgba16F, true, samples);
    // A width of 3 would divide to 0, hence the minimum of 1.
    const int qw = std::max(1, width / 4), qh = std::max(1, height / 4);
    _quarter = device.CreateRenderTarget(qw, qh, TargetFormat::Rgba16F, false);
    _quarterBlur = device.CreateRenderTarget(qw, qh, TargetFormat::Rgba16F, false);
    _failed = _scene.Empty() || _quarter.Empty() || _quarterBlur.Empty() || (samples > 1 && _sceneSamples.Empty());
    // A partial set is of no use, so all of it is freed. _failed then stays set until a new size
    // or sample count leads to another Resize.
    if (_failed) Release();
}

bool PostProcess::Begin(DrawList& list, int width, int height, const PostProcessSettings& settings) {
    if (width <= 0 || height <= 0) return false;
    ShaderLibrary& library = ShaderLibrary::Get();
    const bool bloom = settings.bloomStrength > 0.0f;
    _bright = bloom ? library.Program(ShaderSources::Bright) : ProgramHandle{};
    _blur = bloom ? library.Program(ShaderSources::Blur) : ProgramHandle{};
    if (bloom && (_bright.Empty() || _blur.Empty())) return false;
    // Settings of 0 and 1 both become 0, so switching between them does not rebuild the targets.
    const int samples = settings.msaaSamples > 1 ? settings.msaaSamples : 0;
    const float scale = std::clamp(settings.renderScale, 0.25f, 1.0f);
    // The window size is saved before width and height are overwritten with the scaled size: 1280
    // x 720 at scale 0.5 becomes 640 x 360.
    _screenWidth = width;
    _screenHeight = height;
    width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    // Without the _failed test, a size that could not be created would be tried again every frame.
    const bool stale = !RenderDevice::Current().IsLive(_scene) && !_failed;
    // The last pass with bloom, edge smoothing and the stretch over the window compiled in or out.
    std::string variant;
    if (bloom) variant += "#define BLOOM\n";
    if (settings.antiAlias) variant += "#define ANTI_ALIAS\n";
    // Compares the sizes, not the scale, since rounding can make them equal: 1280 at 0.9999 still
    // gives 1280.
    if (width != _screenWidth || height != _screenHeight) variant += "#define STRETCHED\n";
    _composite = library.Program(ShaderSources::Composite, variant);
    if (_composite.Empty()) return false;
    if (stale || width != _width || height != _height || samples != _samples) Resize(width, height, samples);
    if (_failed) return false;
    list.BindTarget(samples > 1 ? _sceneSamples : _scene);
    list.Viewport(0, 0, width, height);
    return true;
}

void PostProcess::Pass(DrawList& list, const ProgramHandle& program, const GeometryHandle& empty,
                       const TextureHandle& source) {
    list.Draw(RenderState{}, program, empty, source, false, 0, 3);
    list.Set("uMainTex", 0);
}

void PostProcess::End(DrawList& list, const PostProcessSettings& settings, const GeometryHandle& empty) {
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

        // The blur runs sideways into _quarterBlur, then vertically back into _quarter, because a
        // pass must not read the target it writes. Both targets have the same size, so the
        // viewport stays valid.
        list.BindTarget(_quarterBlur);
        Pass(list, _blur, empty, _quarter.color);
        list.Set("uStep", glm::vec2(1.0f / static_cast<float>(_quarter.width), 0.0f));

        list.BindTarget(_quarter);
        Pass(list, _blur, empty, _quarterBlur.color);
        list.Set("uStep", glm::vec2(0.0f, 1.0f / static_cast<float>(_quarter.height)));
    }
    list.BindTarget({});
    list.Viewport(0, 0, _screenWidth, _screenHeight);
    DrawCommand& composite = list.Draw(RenderState{}, _composite, empty, _scene.color, false, 0, 3);
    // The second blur pass ended in _quarter, so that holds the finished bloom.
    if (bloom) composite.secondTexture = _quarter.color;
    list.Set("uMainTex", 0);
    list.Set("uBloomTex", 1);
    list.Set("uBloomStrength", settings.bloomStrength);
    list.Set("uExposure", settings.exposure);
    list.Set("uTexel", texel);
}

}  // namespace engine
