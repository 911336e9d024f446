#include "engine/ui/UiRenderer.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Gl.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

struct Instance {
    unsigned generation = 0;
    std::unique_ptr<UiRenderer> renderer;
};

Instance& TheInstance() {
    static Instance instance;
    return instance;
}

const char* const VertexBody = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const FragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

unsigned Compile(GLenum type, const std::string& source) {
    unsigned s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("UI shader failed to compile: ") + log);
    }
    return s;
}

}  // namespace

UiRenderer& UiRenderer::Current() {
    Instance& inst = TheInstance();
    if (!inst.renderer || inst.generation != Runtime::Generation()) {
        inst.renderer.reset();
        inst.renderer = std::make_unique<UiRenderer>();
        inst.generation = Runtime::Generation();
    }
    return *inst.renderer;
}

const void* UiRenderer::CurrentContext() {
    if (SDL_GLContext c = SDL_GL_GetCurrentContext()) return c;
    // A context made outside SDL: GL answers only when one is current.
    static const int external = 0;
    return glGetString(GL_VERSION) ? &external : nullptr;
}

UiRenderer::UiRenderer() {
    _render = Runtime::Current().AddFrameCallback(
        FramePhase::Render, [this] { RenderFrame(); }, RenderOrder);
}

UiRenderer::~UiRenderer() { ReleaseGl(); }

void UiRenderer::ReleaseGl() {
    // Names of a context that is gone (or not current) are not ours to delete.
    if (_context && _context == CurrentContext()) {
        glDeleteProgram(_program);
        glDeleteBuffers(1, &_vbo);
        glDeleteVertexArrays(1, &_vao);
        glDeleteTextures(1, &_white);
    }
    _program = _vao = _vbo = _white = 0;
    _context = nullptr;
}

bool UiRenderer::EnsureGl() {
    const void* context = CurrentContext();
    if (!context) return false;
    if (_context == context) return true;
    _program = _vao = _vbo = _white = 0;  // a new context: the old names mean nothing here
    _context = context;

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    bool es = version && std::strstr(version, "OpenGL ES");
    std::string header = es ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
    unsigned vs = Compile(GL_VERTEX_SHADER, header + VertexBody);
    unsigned fs = Compile(GL_FRAGMENT_SHADER, header + FragmentBody);
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (!linked) Log::Error("UI shader program failed to link");
    _screenLocation = glGetUniformLocation(_program, "uScreen");
    glUseProgram(_program);
    glUniform1i(glGetUniformLocation(_program, "uTexture"), 0);

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);

    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return linked != 0;
}

void UiRenderer::RenderFrame() {
    auto elements = UiTree::Collect();
    if (elements.empty() || !EnsureGl()) return;

    GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE);
    GLboolean blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, Screen::Width(), Screen::Height());
    glUseProgram(_program);
    glUniform2f(_screenLocation, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glActiveTexture(GL_TEXTURE0);
    _clipped = false;
    _batchTexture = 0;

    for (const UiElement& e : elements) {
        if (!e.graphic || e.alpha <= 0.0f || !e.graphic->IsActiveAndEnabled()) continue;
        SetClip(e.clipped, e.clip);
        if (_clipped && (_clip.width <= 0.0f || _clip.height <= 0.0f)) continue;
        e.graphic->Draw(*this, e.graphic->GetRectTransform().ScreenRect(), e.alpha);
    }
    Flush();

    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    if (!blend) glDisable(GL_BLEND);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
}

void UiRenderer::SetClip(bool clipped, const Rect& clip) {
    bool same = clipped == _clipped && (!clipped || (clip.x == _clip.x && clip.y == _clip.y &&
                                                     clip.width == _clip.width && clip.height == _clip.height));
    if (same) return;
    Flush();
    _clipped = clipped;
    _clip = clip;
    if (!clipped) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    auto x0 = static_cast<GLint>(std::floor(clip.x)), y0 = static_cast<GLint>(std::floor(clip.y));
    auto x1 = static_cast<GLint>(std::ceil(clip.XMax())), y1 = static_cast<GLint>(std::ceil(clip.YMax()));
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void UiRenderer::DrawQuad(const Rect& r, glm::vec4 c, UiTexture* texture) {
    if (c.a <= 0.0f || r.width == 0.0f || r.height == 0.0f || !_context) return;
    unsigned name = texture ? texture->GlName() : _white;
    if (name != _batchTexture) {
        Flush();
        _batchTexture = name;
    }
    // Texture rows run from the top, so v = 0 is the quad's top edge.
    Vertex bl{r.x, r.y, 0, 1, c.r, c.g, c.b, c.a}, br{r.XMax(), r.y, 1, 1, c.r, c.g, c.b, c.a};
    Vertex tl{r.x, r.YMax(), 0, 0, c.r, c.g, c.b, c.a}, tr{r.XMax(), r.YMax(), 1, 0, c.r, c.g, c.b, c.a};
    _vertices.insert(_vertices.end(), {bl, br, tr, bl, tr, tl});
}

void UiRenderer::Flush() {
    if (_vertices.empty()) return;
    glBindTexture(GL_TEXTURE_2D, _batchTexture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    _vertices.clear();
}

}  // namespace engine
