/*
 * Keeps GL objects, a cache of bound state and a few tables keyed by object id, and replays draw
 * lists through them. Follow compares the context's generation with the one last seen and empties
 * the tables when they differ; IsLive applies the same generation to handles, so stale ones are
 * ignored or replaced. Submit first lets WarmFirstDraws hand unseen combinations of program,
 * state, textures and target to the helpers, then sets a known state, marks the cache valid and
 * walks the commands in order. Outside Submit the cache is invalid, so the Bind methods used by
 * uploads and creation reach GL unconditionally.
 */
#include "engine/render/gl/GlDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlBlend.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlslDialect.h"

namespace engine {
namespace {

// GL counts the terminating zero in the length, and reports 0 when there is no log. The buffer
// therefore holds at least one zeroed char, so an empty log reads as an empty string instead of
// running past the end.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

// The one place the engine's shader dialect becomes the context's GLSL.
GLuint Compile(GLenum kind, std::string_view source, std::string& error) {
    // A source that cannot be translated ends like one that cannot be compiled: the result is 0,
    // which CreateProgram takes as failure. No shader object exists yet at this point, so there is
    // nothing to delete.
    std::optional<std::string> full = GlslDialect::Translate(source, GlslDialect::ForCurrentContext(), error);
    if (!full) return 0;
    GLuint shader = glCreateShader(kind);
    const char* text = full->c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Asks for the extensions one by one, since a core profile has no single string of them. Whole
// names are compared, so a name that merely begins with the wanted one does not count.
bool HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

GLenum GlUsage(BufferUsage usage) { return usage == BufferUsage::Stream ? GL_STREAM_DRAW : GL_STATIC_DRAW; }

// What of a texture a driver may compile into a draw's code: format, filter, wrap, mipmaps, and
// whether each side is a power of two.
uint32_t PackTextureKind(bool half, bool point, bool repeat, bool mips, int width, int height) {
    // n & (n - 1) clears the lowest set bit, which leaves zero only for a power of two: 64 & 63 is
    // 0, while 96 & 95 is 64. The n > 0 test keeps zero out.
    const auto pot = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    // The lowest bit is set for every known texture, so no kind equals the 0 that TextureKind
    // gives for an unknown one. A 256 by 100 RGBA8 texture with linear filter, repeat and mipmaps
    // packs to 1 + 8 + 16 + 32 = 57.
    return 1u | (half ? 2u : 0u) | (point ? 4u : 0u) | (repeat ? 8u : 0u) | (mips ? 16u : 0u) |
           (pot(width) ? 32u : 0u) | (pot(height) ? 64u : 0u);
}

}  // namespace

GlDevice& GlDevice::Get() {
    // Never destroyed: textures and meshes held by statics release through it during exit.
    static GlDevice* const device = new GlDevice();
    // Catches up on each access, so a caller never gets a device still holding tables of an
    // earlier context. It costs one comparison while the generation is unchanged.
    device->Follow();
    return *device;
}

bool GlDevice::HasContext() const { return GlContext::IsAvailable(); }

// An id alone proves nothing, because a new context hands out the same small numbers again: id 5
// of generation 1 may be another object's in generation 2. All three conditions must hold before
// an id is passed to GL.
bool GlDevice::IsLive(const GpuHandle& handle) const {
    return handle.id != 0 && GlContext::IsAvailable() && handle.generation == GlContext::Generation();
}

void GlDevice::Follow() {
    const unsigned generation = GlContext::Generation();
    if (generation == _generation) return;
    // Another context (or none): nothing we knew about bindings or objects holds any more.
    _generation = generation;
    // Objects of the old context are neither deleted nor counted any more. The tables below are
    // keyed by ids that the next context will reuse, so an entry left behind would describe the
    // wrong object. The float target answer is dropped too, as another context may support less.
    _liveObjects = 0;
    _floatTargets.reset();
    _locations.clear();
    _textureKinds.clear();
    _programSizes.clear();
    _targetFormats.clear();
    _drawnKinds.clear();
    _cacheValid = false;
}

// On failure the returned handle is empty, error names the program and the stage that failed, and
// whatever was created on the way is deleted. Only a linked program is counted in _liveObjects.
ProgramHandle GlDevice::CreateProgram(std::string_view name, std::string_view vertexSource,
                                      std::string_view fragmentSource, std::string& error) {
    if (!HasContext()) {
        error = std::string(name) + ": no OpenGL context is current";
        return {};
    }
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return {};
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return {};
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The linked program no longer needs its shaders. GL keeps an attached shader until the
    // program itself goes, so deleting here only gives up our reference, and it covers the failed
    // link as well.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string(name) + " link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return {};
    }
    ++_liveObjects;
    _programSizes[program] = vertexSource.size() + fragmentSource.size();
    ProgramHandle handle;
    handle.id = program;
    handle.generation = _generation;
    return handle;
}

// Without buffers the result is a bare vertex array with no attributes, for draws that need no
// vertex data. Its buffer ids stay 0, which makes both Upload methods return early.
GeometryHandle GlDevice::CreateGeometry(bool withBuffers) {
    GeometryHandle g;
    if (!HasContext()) return g;
    glGenVertexArrays(1, &g.id);
    g.generation = _generation;
    ++_liveObjects;
    BindGeometry(g.id);
    if (withBuffers) {
        glGenBuffers(1, &g.vertexBuffer);
        glGenBuffers(1, &g.indexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);  // recorded in the vertex array
        for (const VertexAttribute& a : VertexLayout::Attributes) {
            glEnableVertexAttribArray(static_cast<GLuint>(a.location));
            // The pointer records whichever buffer is bound to GL_ARRAY_BUFFER at this call, so
            // the vertex buffer has to be bound first. Later uploads refill the same buffer
            // object, so the attributes need no second setup.
            glVertexAttribPointer(static_cast<GLuint>(a.location), a.components, GL_FLOAT, GL_FALSE,
                                  VertexLayout::Stride, reinterpret_cast<const void*>(static_cast<intptr_t>(a.offset)));
        }
    }
    return g;
}

void GlDevice::UploadVertices(const GeometryHandle& geometry, const Vertex* vertices, size_t count, BufferUsage usage) {
    if (!IsLive(geometry) || !geometry.vertexBuffer) return;
    // Unlike the element buffer, this binding is not part of the vertex array, so the geometry
    // itself need not be bound. The whole store is replaced, so count may differ from the last
    // upload.
    glBindBuffer(GL_ARRAY_BUFFER, geometry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)), vertices, GlUsage(usage));
}

void GlDevice::UploadIndices(const GeometryHandle& geometry, const uint32_t* indices, size_t count, BufferUsage usage) {
    if (!IsLive(geometry) || !geometry.indexBuffer) return;
    BindGeometry(geometry.id);  // the element buffer binding belongs to the vertex array
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(uint32_t)), indices, GlUsage(usage));
}

// A live handle is refilled in place and keeps its id; an empty or stale one gets a new texture.
// The handle comes in by value, so the caller must keep the returned one. At least one level is
// required, since levels[0] gives the size recorded at the end.
TextureHandle GlDevice::UploadTexture(TextureHandle texture, const TextureDesc& desc, const TextureLevel* levels,
                                      int levelCount) {
    if (!HasContext() || levelCount < 1) return {};
    if (!IsLive(texture)) {
        texture = {};
        glGenTextures(1, &texture.id);
        texture.generation = _generation;
        ++_liveObjects;
    }
    // BindTexture remembers the binding of unit 0 only, so that unit must be active before it is
    // called.
    glActiveTexture(GL_TEXTURE0);
    BindTexture(texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < levelCount; ++i)
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, levels[i].width, levels[i].height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     levels[i].rgba);
    const bool point = desc.filter == TextureFilter::Point;
    const bool mips = levelCount > 1;
    // GL otherwise expects a chain down to 1 by 1, and with a mipmap filter a shorter one would
    // make the texture incomplete. Three levels give a last level of 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levelCount - 1);
    glTexParameteri(
        GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
        point ? (mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST) : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = desc.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Written again on each upload, because refilling a texture can change its filter, wrap or
    // size and so the kind that WarmFirstDraws compares.
    _textureKinds[texture.id] =
        PackTextureKind(false, point, wrap == GL_REPEAT, mips, levels[0].width, levels[0].height);
    return texture;
}

bool GlDevice::HasFloatTargets() {
    if (!HasContext()) return false;
    // The context's own answer is cached, and the override for tests is applied afterwards, so
    // switching it takes effect at once and needs no new query.
    if (!_floatTargets)
        _floatTargets = !GlContext::IsEs() || HasExtension("GL_EXT_color_buffer_float") ||
                        HasExtension("GL_EXT_color_buffer_half_float");
    return *_floatTargets && !_forgoFloatTargets;
}

// Makes a framebuffer whose colour goes to a texture, or to a renderbuffer when multisampled. A
// missing context, an empty size or an incomplete framebuffer gives an empty handle. The window's
// framebuffer is bound afterwards, whatever was bound before.
RenderTargetHandle GlDevice::CreateRenderTarget(int width, int height, TargetFormat format, bool withDepth,
                                                int samples) {
    RenderTargetHandle t;
    if (!HasContext() || width <= 0 || height <= 0) return t;
    if (format == TargetFormat::Rgba16F && !HasFloatTargets()) format = TargetFormat::Rgba8;
    const GLenum internal = format == TargetFormat::Rgba16F ? GL_RGBA16F : GL_RGBA8;
    t.width = width;
    t.height = height;
    // One sample means no multisampling, so 0 and 1 both become 0 and later tests need only ask
    // whether samples is set.
    t.samples = samples > 1 ? samples : 0;
    if (t.samples && GlContext::IsEs()) {
        // ES lets a format have fewer samples than GL_MAX_SAMPLES (float ones often do); the
        // first value is the most.
        GLint most = 0;
        glGetInternalformativ(GL_RENDERBUFFER, internal, GL_SAMPLES, 1, &most);
        // If 8 samples are asked for and the format allows 4, the target gets 4. If it allows none
        // or one, samples becomes 0 and the target falls back to a plain texture.
        t.samples = std::min(t.samples, most > 1 ? static_cast<int>(most) : 0);
    }
    t.generation = _generation;
    glGenFramebuffers(1, &t.id);
    glBindFramebuffer(GL_FRAMEBUFFER, t.id);
    // A multisampled renderbuffer cannot be sampled by a shader, so t.color stays empty here and
    // the picture must be copied out by a Resolve command first.
    if (t.samples) {
        glGenRenderbuffers(1, &t.colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, t.colorBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, internal, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colorBuffer);
    } else {
        glGenTextures(1, &t.color.id);
        t.color.generation = _generation;
        glActiveTexture(GL_TEXTURE0);
        BindTexture(t.color.id);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, GL_RGBA,
                     format == TargetFormat::Rgba16F ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter wants mipmaps, and this texture has a single level; without
        // this line it would be incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color.id, 0);
        _textureKinds[t.color.id] =
            PackTextureKind(format == TargetFormat::Rgba16F, false, false, false, width, height);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &t.depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depthBuffer);
        // Depth needs the same sample count as colour, or the framebuffer is incomplete.
        if (t.samples)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_DEPTH_COMPONENT24, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depthBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A target counts as one object however many attachments it has, and Destroy takes one off
    // again. Both the count and the format are entered before the completeness test, so that
    // Destroy can undo them for a failed target.
    ++_liveObjects;
    _targetFormats[t.id] = internal;
    if (!complete) Destroy(t);
    return t;
}

void GlDevice::Destroy(RenderTargetHandle& target) {
    if (IsLive(target)) {
        _targetFormats.erase(target.id);
        if (!target.color.Empty()) {
            _textureKinds.erase(target.color.id);
            // GL unbinds a deleted texture and may give its id to the next one. If the cache kept
            // the number, binding that new texture could be skipped as already done.
            if (_texture == target.color.id) _texture = 0;
            glDeleteTextures(1, &target.color.id);
        }
        if (target.colorBuffer) glDeleteRenderbuffers(1, &target.colorBuffer);
        if (target.depthBuffer) glDeleteRenderbuffers(1, &target.depthBuffer);
        glDeleteFramebuffers(1, &target.id);
        --_liveObjects;
    }
    // The caller's handle is emptied even when it was stale, so a second Destroy does nothing.
    target = {};
}

void GlDevice::BindTarget(const RenderTargetHandle& target) {
    // A target that is empty or stale stands for the window, whose framebuffer is 0.
    glBindFramebuffer(GL_FRAMEBUFFER, IsLive(target) ? target.id : 0);
    _drewOffscreen = true;
}

void GlDevice::Destroy(ProgramHandle& program) {
    if (IsLive(program)) {
        if (_program == program.id) _program = 0;
        glDeleteProgram(program.id);
        // Must go with the program: the id can be reused by one whose uniforms sit at other
        // locations.
        _locations.erase(program.id);
        _programSizes.erase(program.id);
        --_liveObjects;
    }
    program = {};
}

void GlDevice::Destroy(GeometryHandle& geometry) {
    if (IsLive(geometry)) {
        if (_vao == geometry.id) _vao = 0;
        glDeleteVertexArrays(1, &geometry.id);
        // Deleting a vertex array does not delete the buffers it refers to, so they are released
        // separately.
        if (geometry.vertexBuffer) glDeleteBuffers(1, &geometry.vertexBuffer);
        if (geometry.indexBuffer) glDeleteBuffers(1, &geometry.indexBuffer);
        --_liveObjects;
    }
    geometry = {};
}

void GlDevice::Destroy(TextureHandle& texture) {
    if (IsLive(texture)) {
        if (_texture == texture.id) _texture = 0;
        _textureKinds.erase(texture.id);
        glDeleteTextures(1, &texture.id);
        --_liveObjects;
    }
    texture = {};
}

void GlDevice::BindProgram(unsigned program) {
    if (_cacheValid && _program == program) return;
    glUseProgram(program);
    _program = program;
}

void GlDevice::BindGeometry(unsigned vao) {
    if (_cacheValid && _vao == vao) return;
    glBindVertexArray(vao);
    _vao = vao;
}

// Works on whichever unit is active while the cache stands for unit 0, so callers select
// GL_TEXTURE0 first.
void GlDevice::BindTexture(unsigned texture) {
    if (_cacheValid && _texture == texture) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    _texture = texture;
}

// Sends only what differs from the last state, or everything while the cache is invalid. Settings
// that are the same for all draws (blend equation, depth function, cull face, winding) are sent
// only in that full pass.
void GlDevice::ApplyState(const RenderState& s) {
    const bool all = !_cacheValid;
    // This is a reference to _state, not a copy, so _state may be overwritten only after the last
    // comparison.
    const RenderState& was = _state;
    if (all || s.blend != was.blend) {
        SetGlBlend(s.blend);
        if (all) glBlendEquation(GL_FUNC_ADD);
    }
    if (all || s.depthTest != was.depthTest) s.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    if (all) glDepthFunc(GL_LEQUAL);
    if (all || s.depthWrite != was.depthWrite) glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (all || s.cullBack != was.cullBack) {
        s.cullBack ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        if (all) {
            glCullFace(GL_BACK);
            glFrontFace(GL_CW);  // clockwise faces are the front ones in the left-handed world
        }
    }
    if (all || s.scissor != was.scissor) s.scissor ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
    // The rectangle is sent only while the scissor is on, though _state stores it regardless.
    // Turning the scissor on therefore always sends it, as it may have changed unsent meanwhile.
    // Negative sizes, which GL rejects, become 0 and clip everything away: a width of -5 is sent
    // as 0.
    if (s.scissor && (all || !was.scissor || s.scissorRect != was.scissorRect))
        glScissor(s.scissorRect.x, s.scissorRect.y, std::max(0, s.scissorRect.z), std::max(0, s.scissorRect.w));
    _state = s;
}

int GlDevice::Location(unsigned program, const char* name) {
    auto& cache = _locations[program];
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    int loc = glGetUniformLocation(program, name);
    // A location of -1, for a name the program does not use, is cached too, so GL is asked only
    // once for it.
    cache.emplace(name, loc);
    return loc;
}

// The program must already be bound, because glUniform writes to the current one. Values lie in
// one shared float array, and each uniform's offset counts floats from its start.
void GlDevice::SetUniforms(unsigned program, const DrawList& list, const DrawCommand& command) {
    const float* data = list.UniformData().data();
    for (uint32_t i = 0; i < command.uniformCount; ++i) {
        const UniformValue& u = list.Uniforms()[command.uniformBegin + i];
        const int loc = Location(program, u.name);
        if (loc < 0) continue;
        const float* v = data + u.offset;
        switch (u.type) {
            case UniformType::Int: {
                int value;
                // The integer's bits are stored in a float slot. Copying the bytes recovers them
                // exactly, where converting the float's value would give another number.
                std::memcpy(&value, v, sizeof value);
                glUniform1i(loc, value);
                break;
            }
            case UniformType::Float:
                glUniform1fv(loc, u.count, v);
                break;
            case UniformType::Vec2:
                glUniform2fv(loc, u.count, v);
                break;
            case UniformType::Vec3:
                glUniform3fv(loc, u.count, v);
                break;
            case UniformType::Vec4:
                glUniform4fv(loc, u.count, v);
                break;
            case UniformType::Mat3:
                // GL_FALSE means no transposing: the matrices have to be stored column by column.
                glUniformMatrix3fv(loc, u.count, GL_FALSE, v);
                break;
            case UniformType::Mat4:
                glUniformMatrix4fv(loc, u.count, GL_FALSE, v);
                break;
        }
    }
}

uint32_t GlDevice::TextureKind(unsigned texture) const {
    auto it = _textureKinds.find(texture);
    return it == _textureKinds.end() ? 0u : it->second;
}

// Walks the list as Submit will, collects the draws whose combination has not been seen in this
// context, and passes them to the helpers, heaviest program first. It must run before Submit sets
// its state, because it changes the current program behind the cache.
void GlDevice::WarmFirstDraws(const DrawList& list) {
    constexpr int QuietListsBeforeStopping = 600;
    // At 60 lists a second, 600 quiet ones last ten seconds.
    if (!_warmUp.HasHelpers() || _listsWithoutNewDraws >= QuietListsBeforeStopping) return;
    std::vector<GlWarmDraw> fresh;
    std::vector<const DrawCommand*> freshCommands;
    RenderTargetHandle target;  // where the list draws at each point: the window's at first
    for (const DrawCommand& c : list.Commands()) {
        // Submit leaves the target of a Resolve bound, so the draws after it go there, just as
        // after a Target command.
        if (c.kind == DrawCommand::Kind::Target || c.kind == DrawCommand::Kind::Resolve) target = c.target;
        // A draw of nothing counts: it announces a combination coming in a later list.
        if (c.kind != DrawCommand::Kind::Draw || !IsLive(c.program) || !IsLive(c.geometry) || c.count < 0) continue;
        GlWarmDraw d;
        d.program = c.program.id;
        d.state = c.state;
        // The rectangle's numbers are not part of the key below. Only whether the scissor is on
        // tells two combinations apart.
        d.state.scissorRect = {};
        d.texture = IsLive(c.texture) ? c.texture.id : 0;
        d.secondTexture = IsLive(c.secondTexture) ? c.secondTexture.id : 0;
        d.indexed = c.indexed;
        d.window = !IsLive(target);
        if (!d.window) {
            auto format = _targetFormats.find(target.id);
            // Skipped before it enters _drawnKinds, so it can still be picked up by a later list.
            if (format == _targetFormats.end()) continue;
            d.colorFormat = format->second;
            d.samples = target.samples;
            d.depth = target.depthBuffer != 0;
        }
        const RenderState& st = d.state;
        // The blend mode sits below bit 4 and each flag has a bit of its own: blend value 1 with
        // depth test, depth write, culling and indices gives 1 + 16 + 32 + 64 + 256 = 369. In the
        // last number samples take the low half and depth bit 16, so 4 samples with depth give
        // 0x10004. A new field that affects compiling needs a place here.
        const std::array<uint32_t, 6> kind{d.program,
                                           static_cast<uint32_t>(st.blend) | (st.depthTest ? 16u : 0u) |
                                               (st.depthWrite ? 32u : 0u) | (st.cullBack ? 64u : 0u) |
                                               (st.scissor ? 128u : 0u) | (d.indexed ? 256u : 0u),
                                           TextureKind(d.texture),
                                           TextureKind(d.secondTexture),
                                           d.window ? 0u : d.colorFormat,
                                           static_cast<uint32_t>(d.samples) | (d.depth ? 0x10000u : 0u)};
        // insert reports false for a combination already present. A new one is recorded at once,
        // even if the list then proves to hold too few to hand out.
        if (!_drawnKinds.insert(kind).second) continue;
        fresh.push_back(d);
        freshCommands.push_back(&c);
    }
    _listsWithoutNewDraws = fresh.empty() ? _listsWithoutNewDraws + 1 : 0;
    // One new combination is compiled here as soon as on a helper.
    if (fresh.size() < 2) return;
    // Which unit each sampler reads is part of what gets compiled: set as the draws will set it,
    // here, so that no helper writes to a program another thread may be using.
    const float* data = list.UniformData().data();
    for (const DrawCommand* c : freshCommands) {
        glUseProgram(c->program.id);
        for (uint32_t i = 0; i < c->uniformCount; ++i) {
            const UniformValue& u = list.Uniforms()[c->uniformBegin + i];
            // Sampler units are set as Int uniforms, so the other types can wait for the real
            // draw.
            if (u.type != UniformType::Int) continue;
            const int loc = Location(c->program.id, u.name);
            int value;
            std::memcpy(&value, data + u.offset, sizeof value);
            if (loc >= 0) glUniform1i(loc, value);
        }
    }
    glUseProgram(0);
    // The helpers read textures this context may still be drawing into.
    glFinish();
    // The longest compiles first: the helpers that finish the short ones take what is left, and no
    // long one starts last.
    auto size = [this](const GlWarmDraw& d) {
        // A program without a recorded size counts as 0 and sorts last.
        auto it = _programSizes.find(d.program);
        return it == _programSizes.end() ? size_t{0} : it->second;
    };
    // Programs of equal size keep their order in the list: sizes 4000, 9000, 4000 become 9000,
    // then the two of 4000 as they stood.
    std::stable_sort(fresh.begin(), fresh.end(),
                     [&](const GlWarmDraw& a, const GlWarmDraw& b) { return size(a) > size(b); });
    _warmUp.Run(fresh);
}

void GlDevice::Submit(const DrawList& list) {
    if (!HasContext()) return;
    WarmFirstDraws(list);
    // Foreign code may have run since the last submit: state is set afresh at the start of each.
    _cacheValid = false;
    // With the cache invalid this sends every setting, and from here on _state matches what GL
    // holds.
    ApplyState(RenderState{});
    BindProgram(0);
    BindGeometry(0);
    glActiveTexture(GL_TEXTURE0);
    BindTexture(0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Set only now that the state, program, vertex array and texture all have known values. Any
    // earlier, the calls above could have been skipped on the strength of old ids.
    _cacheValid = true;
    _drewOffscreen = false;

    for (const DrawCommand& c : list.Commands()) {
        switch (c.kind) {
            case DrawCommand::Kind::Viewport:
                glViewport(c.rect.x, c.rect.y, c.rect.z, c.rect.w);
                break;
            case DrawCommand::Kind::Clear: {
                if (!c.colorBuffer && !c.depthBuffer) break;
                // A scissor would clip the clear, and a depth mask that is off would block
                // clearing depth. The rest of the state is kept, and the next draw applies its own
                // in full.
                RenderState clearState = _state;
                clearState.scissor = false;
                clearState.depthWrite = true;
                ApplyState(clearState);
                glClearColor(c.clearColor.r, c.clearColor.g, c.clearColor.b, c.clearColor.a);
                glClear((c.colorBuffer ? GL_COLOR_BUFFER_BIT : 0u) | (c.depthBuffer ? GL_DEPTH_BUFFER_BIT : 0u));
                break;
            }
            case DrawCommand::Kind::Target:
                BindTarget(c.target);
                break;
            case DrawCommand::Kind::Flush:
                glFlush();
                break;
            case DrawCommand::Kind::Resolve: {
                if (!IsLive(c.source)) break;
                const int w = c.source.width, h = c.source.height;
                glBindFramebuffer(GL_READ_FRAMEBUFFER, c.source.id);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, IsLive(c.target) ? c.target.id : 0);
                RenderState blitState = _state;  // the scissor clips blits too
                blitState.scissor = false;
                ApplyState(blitState);
                // Both rectangles are the source's size, since a multisampled source cannot be
                // scaled while it is resolved. Only colour is copied.
                glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                // Read and draw framebuffers were bound apart for the copy; this joins them again,
                // so that later commands draw into the target.
                BindTarget(c.target);
                break;
            }
            case DrawCommand::Kind::Draw: {
                // Here a count of 0 is skipped, although WarmFirstDraws accepts it as an
                // announcement.
                if (!IsLive(c.program) || !IsLive(c.geometry) || c.count <= 0) break;
                ApplyState(c.state);
                BindProgram(c.program.id);
                SetUniforms(c.program.id, list, c);
                // Unit 1 is outside the cache, so it is bound directly. Unit 0 must be active
                // again before BindTexture runs below.
                if (IsLive(c.secondTexture)) {
                    glActiveTexture(GL_TEXTURE1);
                    glBindTexture(GL_TEXTURE_2D, c.secondTexture.id);
                    glActiveTexture(GL_TEXTURE0);
                }
                BindTexture(IsLive(c.texture) ? c.texture.id : 0);
                BindGeometry(c.geometry.id);
                // For indexed draws first counts indices, but GL wants a byte offset into the
                // element buffer: first 6 becomes 24. Without indices it is a vertex number and is
                // passed as it is.
                if (c.indexed)
                    glDrawElements(GL_TRIANGLES, c.count, GL_UNSIGNED_INT,
                                   reinterpret_cast<const void*>(static_cast<intptr_t>(c.first) * sizeof(uint32_t)));
                else
                    glDrawArrays(GL_TRIANGLES, c.first, c.count);
                break;
            }
        }
    }
    // Leave no vertex array bound, so foreign code cannot change ours by accident, and trust no
    // cached binding until the next submit: anything may run in between.
    BindGeometry(0);
    if (_drewOffscreen) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _cacheValid = false;
}

// The caller's buffer must hold width * height * 4 bytes.
bool GlDevice::ReadPixels(int x, int y, int width, int height, uint8_t* rgba) {
    if (!HasContext() || width <= 0 || height <= 0) return false;
    // Rows are written without padding. With an alignment of 8, a row of 3 pixels would take 16
    // bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

bool GlDevice::ReadPixels(const RenderTargetHandle& target, uint8_t* rgba) {
    // GL cannot read pixels straight from a multisampled framebuffer; such a target has to be
    // resolved into a plain one first.
    if (!IsLive(target) || target.samples > 1 || target.width <= 0 || target.height <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, target.id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // ES reads a float buffer only as floats (GL converts them itself): they are clamped and
    // rounded here as GL does.
    GLint component = GL_UNSIGNED_NORMALIZED;
    if (GlContext::IsEs())
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &component);
    if (component == GL_FLOAT) {
        std::vector<float> values(static_cast<size_t>(target.width) * static_cast<size_t>(target.height) * 4);
        glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_FLOAT, values.data());
        for (size_t i = 0; i < values.size(); ++i) {
            // NaN passes through std::clamp unchanged and has no meaningful rounding, so it
            // becomes 0 first. A value of 0.5 gives 127.5 and rounds to 128, and 3.2 is clamped to
            // 1 and gives 255.
            const float v = std::isnan(values[i]) ? 0.0f : std::clamp(values[i], 0.0f, 1.0f);
            rgba[i] = static_cast<uint8_t>(std::lround(v * 255.0f));
        }
    } else {
        glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void GlDevice::Finish() {
    if (HasContext()) glFinish();
}

unsigned GlDevice::TakeError() {
    if (!HasContext()) return 0;
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) return 0;
    // GL can hold several error flags at once. The first is returned and the others are drained,
    // so the next call reports only errors raised after this one.
    while (glGetError() != GL_NO_ERROR) {
    }
    return error;
}

}  // namespace engine
