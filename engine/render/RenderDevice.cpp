#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

// What code reaches before any context exists (and in headless logic tests): every object it is
// asked for is an empty handle, every draw is dropped.
class NoDevice final : public RenderDevice {
public:
    bool HasContext() const override { return false; }
    bool IsLive(const GpuHandle&) const override { return false; }
    ProgramHandle CreateProgram(std::string_view name, std::string_view, std::string_view,
                                std::string& error) override {
        error = std::string(name) + ": no graphics context is current";
        return {};
    }
    GeometryHandle CreateGeometry(bool) override { return {}; }
    void UploadVertices(const GeometryHandle&, const Vertex*, size_t, BufferUsage) override {}
    void UploadIndices(const GeometryHandle&, const uint32_t*, size_t, BufferUsage) override {}
    TextureHandle UploadTexture(TextureHandle, const TextureDesc&, const TextureLevel*, int) override { return {}; }
    RenderTargetHandle CreateRenderTarget(int, int, TargetFormat, bool, int) override { return {}; }
    void Destroy(ProgramHandle& program) override { program = {}; }
    void Destroy(GeometryHandle& geometry) override { geometry = {}; }
    void Destroy(TextureHandle& texture) override { texture = {}; }
    void Destroy(RenderTargetHandle& target) override { target = {}; }
    void Submit(const DrawList&) override {}
    bool ReadPixels(int, int, int, int, uint8_t*) override { return false; }
    bool ReadPixels(const RenderTargetHandle&, uint8_t*) override { return false; }
    void Finish() override {}
    unsigned TakeError() override { return 0; }
    int LiveObjects() const override { return 0; }
};

RenderDevice*& Slot() {
    static RenderDevice* current = nullptr;
    return current;
}

RenderDevice& None() {
    // Never destroyed: textures and meshes held by statics release through the device during exit.
    static NoDevice* const none = new NoDevice();
    return *none;
}

}  // namespace

RenderDevice& RenderDevice::Current() {
    RenderDevice* device = Slot();
    return device ? *device : None();
}

void RenderDevice::MakeCurrent(RenderDevice* device) { Slot() = device; }

}  // namespace engine
