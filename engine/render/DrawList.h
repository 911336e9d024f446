#pragma once
// What the 3D pass and the UI pass hand to the graphics device: handles of GPU objects, the one
// vertex layout both passes use, a render-state description and a list of viewport, clear and
// draw commands with their uniform values. Nothing here names a graphics API; the device in
// engine/render/gl turns a list into calls.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

/// A GPU object made by the device. It remembers the context generation it was made in: a handle
/// from a context that is gone is stale, and the device neither uses nor deletes it.
struct GpuHandle {
    unsigned id = 0;
    unsigned generation = 0;
    [[nodiscard]] bool Empty() const { return id == 0; }
    bool operator==(const GpuHandle&) const = default;
};
struct ProgramHandle : GpuHandle {};
struct TextureHandle : GpuHandle {};
/// An offscreen framebuffer. Single-sampled ones draw into `color`, a texture that samples like any
/// other; multisampled ones draw into renderbuffers and are resolved into a single-sampled target.
struct RenderTargetHandle : GpuHandle {
    TextureHandle color;
    unsigned colorBuffer = 0;  // multisampled colour storage
    unsigned depthBuffer = 0;  // 0 without depth
    int width = 0;
    int height = 0;
    int samples = 0;
};

/// Storage of a render target's colour: 8-bit for the screen's range, half floats for light
/// brighter than white.
enum class TargetFormat : uint8_t { Rgba8, Rgba16F };

/// Vertex and index buffers with their attribute binding.
struct GeometryHandle : GpuHandle {
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
};

/// The vertex of every mesh, particle quad and UI quad. The UI leaves z and the normal at 0.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};
static_assert(sizeof(Vertex) == 12 * sizeof(float), "Vertex must be tightly packed");

/// Where each attribute of Vertex sits; the shaders use the same locations.
struct VertexAttribute {
    int location;
    int components;  // floats
    int offset;      // bytes from the vertex start
};
struct VertexLayout {
    static constexpr int Position = 0, Normal = 1, Uv = 2, Color = 3;
    static constexpr int Stride = sizeof(Vertex);
    static constexpr VertexAttribute Attributes[4] = {
        {Position, 3, static_cast<int>(offsetof(Vertex, position))},
        {Normal, 3, static_cast<int>(offsetof(Vertex, normal))},
        {Uv, 2, static_cast<int>(offsetof(Vertex, uv))},
        {Color, 4, static_cast<int>(offsetof(Vertex, color))},
    };
};

enum class BufferUsage : uint8_t { Static, Stream };

enum class TextureFilter : uint8_t { Point, Bilinear };
enum class TextureWrap : uint8_t { Repeat, Clamp };
/// One RGBA8 image level, rows in the order the sampler's v runs (v = 0 first).
struct TextureLevel {
    int width = 0;
    int height = 0;
    const uint8_t* rgba = nullptr;
};
/// levels holds level 0 and, for mipmapped sampling, every smaller level down to 1x1.
struct TextureDesc {
    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Clamp;
};

/// Colour blending: Alpha and Additive are the 3D modes; Over is straight-alpha colour with the
/// destination alpha accumulated as "over" (the UI's mode).
enum class BlendFunc : uint8_t { Off, Alpha, Additive, Over };

/// Fixed-function state of one draw. Depth testing passes less-or-equal; clockwise faces are front.
struct RenderState {
    BlendFunc blend = BlendFunc::Off;
    bool depthTest = false;
    bool depthWrite = true;
    bool cullBack = false;
    bool scissor = false;
    glm::ivec4 scissorRect{0};  // x, y, width, height in pixels from the bottom-left
    bool operator==(const RenderState&) const = default;
};

enum class UniformType : uint8_t { Int, Float, Vec2, Vec3, Vec4, Mat3, Mat4 };
struct UniformValue {
    const char* name;  // kept by pointer until the list is submitted: a string literal
    UniformType type;
    int count;
    uint32_t offset;  // into DrawList::UniformData()
};

struct DrawCommand {
    enum class Kind : uint8_t { Viewport, Clear, Draw, Target, Resolve, Flush };
    Kind kind = Kind::Draw;
    // Viewport: rect. Clear: clearColor/colorBuffer/depthBuffer (scissor off, depth writes on).
    // Target: later commands draw into target (empty: the window's framebuffer). Resolve: copies
    // source's colour into target, then draws go to target.
    RenderTargetHandle target;
    RenderTargetHandle source;
    glm::ivec4 rect{0};
    glm::vec4 clearColor{0.0f};
    bool colorBuffer = false;
    bool depthBuffer = false;
    // Draw.
    RenderState state;
    ProgramHandle program;
    GeometryHandle geometry;
    TextureHandle texture;        // on unit 0; empty binds none
    TextureHandle secondTexture;  // on unit 1 when not empty
    bool indexed = false;
    int first = 0;  // first vertex, or first index when indexed
    int count = 0;
    // Uniforms set on the program just before the draw; the program keeps them for later draws.
    uint32_t uniformBegin = 0;
    uint32_t uniformCount = 0;
};

/// An ordered list of commands, cheap to refill every frame (Reset keeps the memory).
class DrawList {
public:
    void Reset() {
        _commands.clear();
        _uniforms.clear();
        _data.clear();
    }
    void Viewport(int x, int y, int width, int height) {
        DrawCommand& c = _commands.emplace_back();
        c.kind = DrawCommand::Kind::Viewport;
        c.rect = {x, y, width, height};
    }
    void Clear(bool color, const glm::vec4& clearColor, bool depth) {
        DrawCommand& c = _commands.emplace_back();
        c.kind = DrawCommand::Kind::Clear;
        c.colorBuffer = color;
        c.depthBuffer = depth;
        c.clearColor = clearColor;
    }
    /// Later commands draw into `target`; an empty handle is the window's framebuffer.
    void BindTarget(const RenderTargetHandle& target) {
        DrawCommand& c = _commands.emplace_back();
        c.kind = DrawCommand::Kind::Target;
        c.target = target;
    }
    /// Copies the colour of `source` (multisampled or not) into `target`, which is bound afterwards.
    void Resolve(const RenderTargetHandle& source, const RenderTargetHandle& target) {
        DrawCommand& c = _commands.emplace_back();
        c.kind = DrawCommand::Kind::Resolve;
        c.source = source;
        c.target = target;
    }
    /// Lets the device start on the commands so far while later ones are still being prepared.
    void Flush() {
        DrawCommand& c = _commands.emplace_back();
        c.kind = DrawCommand::Kind::Flush;
    }
    /// Appends a draw; the Set calls that follow belong to it.
    DrawCommand& Draw(const RenderState& state, ProgramHandle program, GeometryHandle geometry, TextureHandle texture,
                      bool indexed, int first, int count) {
        DrawCommand& c = _commands.emplace_back();
        c.state = state;
        c.program = program;
        c.geometry = geometry;
        c.texture = texture;
        c.indexed = indexed;
        c.first = first;
        c.count = count;
        c.uniformBegin = static_cast<uint32_t>(_uniforms.size());
        return c;
    }

    void Set(const char* name, int v) { Push(name, UniformType::Int, 1, &v); }
    void Set(const char* name, float v) { Push(name, UniformType::Float, 1, &v); }
    void Set(const char* name, const glm::vec2& v) { Push(name, UniformType::Vec2, 1, &v.x); }
    void Set(const char* name, const glm::vec3& v) { Push(name, UniformType::Vec3, 1, &v.x); }
    void Set(const char* name, const glm::vec4& v) { Push(name, UniformType::Vec4, 1, &v.x); }
    void Set(const char* name, const glm::mat3& v) { Push(name, UniformType::Mat3, 1, &v[0][0]); }
    void Set(const char* name, const glm::mat4& v) { Push(name, UniformType::Mat4, 1, &v[0][0]); }
    void SetArray(const char* name, const glm::vec3* v, int count) {
        if (count > 0) Push(name, UniformType::Vec3, count, &v[0].x);
    }
    void SetArray(const char* name, const glm::vec4* v, int count) {
        if (count > 0) Push(name, UniformType::Vec4, count, &v[0].x);
    }

    [[nodiscard]] const std::vector<DrawCommand>& Commands() const { return _commands; }
    [[nodiscard]] const std::vector<UniformValue>& Uniforms() const { return _uniforms; }
    [[nodiscard]] const std::vector<float>& UniformData() const { return _data; }
    [[nodiscard]] int DrawCount() const {
        int n = 0;
        for (const DrawCommand& c : _commands) n += c.kind == DrawCommand::Kind::Draw;
        return n;
    }

    static constexpr int FloatsOf(UniformType t) {
        switch (t) {
            case UniformType::Int:
            case UniformType::Float:
                return 1;
            case UniformType::Vec2:
                return 2;
            case UniformType::Vec3:
                return 3;
            case UniformType::Vec4:
                return 4;
            case UniformType::Mat3:
                return 9;
            case UniformType::Mat4:
                return 16;
        }
        return 0;
    }

private:
    void Push(const char* name, UniformType type, int count, const void* values);

    std::vector<DrawCommand> _commands;
    std::vector<UniformValue> _uniforms;
    std::vector<float> _data;  // ints are stored bit for bit
};

inline void DrawList::Push(const char* name, UniformType type, int count, const void* values) {
    // Uniforms may only follow a draw.
    if (_commands.empty() || _commands.back().kind != DrawCommand::Kind::Draw) return;
    const auto n = static_cast<size_t>(FloatsOf(type) * count);
    const auto offset = static_cast<uint32_t>(_data.size());
    _data.resize(_data.size() + n);
    std::memcpy(_data.data() + offset, values, n * sizeof(float));
    _uniforms.push_back({name, type, count, offset});
    ++_commands.back().uniformCount;
}

}  // namespace engine
