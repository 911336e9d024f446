/*
 * Draws ImGui's lists with one small program, one vertex array, two streamed buffers and the font
 * atlas as a texture. Init builds these and hands the texture's name to ImGui, which gives it back
 * in the draw commands. Draw sets its own blend, depth and scissor state, uploads each list in
 * turn and issues its commands under their clip rectangles. A nonzero program marks the renderer
 * as ready: Draw does nothing before a successful Init or after Shutdown.
 */
#include "engine/render/gl/ImGuiRenderer.h"

#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlslDialect.h"

namespace engine {
namespace {

// The three locations must match those PointAttributes fills. They are this program's own: colour
// is at 2 here, where the built-in shaders have uv.
constexpr const char* VertexSource = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* FragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Returns a shader the caller must delete, or 0 with the reason in log, whether the dialect
// refused the text or the driver did.
unsigned Compile(GLenum type, const char* body, std::string& log) {
    const std::optional<std::string> text = GlslDialect::Translate(body, GlslDialect::ForCurrentContext(), log);
    if (!text) return 0;
    const char* source = text->c_str();
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // This buffer hides the outer text; a longer driver log is cut to 1023 characters and the
        // terminating zero.
        char text[1024] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        log = text;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The vertex attributes of the bound vertex buffer, starting at vertex `first`.
void PointAttributes(unsigned first) {
    // The offsets count bytes from the start of the buffer: with ImGui's default 20-byte vertex,
    // first = 100 makes base 2000.
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    const size_t base = static_cast<size_t>(first) * sizeof(ImDrawVert);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
    // Normalised, so the colour bytes 0 to 255 reach the shader as 0.0 to 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
}

}  // namespace

ImGuiRenderer::~ImGuiRenderer() { Shutdown(); }

bool ImGuiRenderer::Init() {
    // A repeated Init starts from nothing, so the objects of an earlier one are not leaked.
    Shutdown();
    if (!GlDevice::HasContext()) return false;
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, VertexSource, log);
    // Skipped when the vertex stage failed, so log still holds that first error.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, FragmentSource, log) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        Log::Error("debug panel: the shader does not compile: " + log);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // An attached shader is only marked for deletion here; it goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        Log::Error("debug panel: the shader does not link");
        // Resets _program to 0, so IsReady does not report a program that failed to link.
        Shutdown();
        return false;
    }
    _projection = glGetUniformLocation(_program, "uProjection");
    _sampler = glGetUniformLocation(_program, "uTexture");

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
    // The vertex array records the element buffer binding and, through PointAttributes, the buffer
    // each attribute reads. Both buffers must therefore be bound after it and before the pointers
    // are set.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    PointAttributes(0);
    glBindVertexArray(0);

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Needs a current ImGui context. The pixels stay the atlas's own memory, so they are not freed
    // here.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &_font);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _font);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The atlas rows are tightly packed; a row length left over from another upload would skew the
    // image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Draw casts the ID of each command back to a texture name, so whatever is stored here must be
    // a GL name.
    ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(_font)));
    return true;
}

void ImGuiRenderer::Shutdown() {
    // Makes a second call harmless, such as the destructor's after an explicit Shutdown.
    if (!_program && !_vao && !_font) return;
    // Objects of a context that is gone went with it.
    if (GlDevice::HasContext()) {
        if (_font) glDeleteTextures(1, &_font);
        if (_vbo) glDeleteBuffers(1, &_vbo);
        if (_ebo) glDeleteBuffers(1, &_ebo);
        if (_vao) glDeleteVertexArrays(1, &_vao);
        if (_program) glDeleteProgram(_program);
    }
    // Cleared even without a context, so stale names are never used in a later one.
    _font = _vbo = _ebo = _vao = _program = 0;
}

void ImGuiRenderer::Draw(const ImDrawData& data) {
    // Display units become framebuffer pixels: a width of 1280 at scale 2 gives 2560. A window of
    // zero size ends the draw below.
    const float scaleX = data.FramebufferScale.x, scaleY = data.FramebufferScale.y;
    const int fbWidth = static_cast<int>(data.DisplaySize.x * scaleX);
    const int fbHeight = static_cast<int>(data.DisplaySize.y * scaleY);
    if (!IsReady() || fbWidth <= 0 || fbHeight <= 0 || data.CmdListsCount == 0) return;

    glViewport(0, 0, fbWidth, fbHeight);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that the target's coverage builds up: a source alpha of 0.5
    // over an opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);

    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, as GL expects without transposing. It maps the display rectangle to clip
    // space with y turned over: for 1280x720 at the origin, x = 1280 gives 2 - 1 = 1, y = 0 gives
    // 1 (top) and y = 720 gives -2 + 1 = -1.
    const float projection[16] = {
        2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1,
    };
    glUseProgram(_program);
    glUniformMatrix4fv(_projection, 1, GL_FALSE, projection);
    glUniform1i(_sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    // The array buffer binding is not part of the vertex array, and the uploads below write to
    // whatever is bound.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);

    // ImDrawIdx can be configured as 16 or 32 bits wide, so the type follows its size.
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    // ES 3.0 (and so WebGL 2) has no base-vertex draw: the attributes start at the command's first vertex instead.
    const bool baseVertex = !GlContext::IsEs();
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        // Each list replaces the whole contents of both buffers, so its commands must be drawn
        // before the next upload.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;  // the panel adds none
            // Clip rectangles are in display coordinates; taking off the display origin and
            // scaling puts them in framebuffer pixels.
            const float x0 = (cmd.ClipRect.x - l) * scaleX, y0 = (cmd.ClipRect.y - t) * scaleY;
            const float x1 = (cmd.ClipRect.z - l) * scaleX, y1 = (cmd.ClipRect.w - t) * scaleY;
            // Nothing would be visible, and glScissor rejects a negative size.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL counts the scissor from the bottom: with a height of 720, y0 = 10 and y1 = 110
            // start at 610 and are 100 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(fbHeight - y1), static_cast<GLsizei>(x1 - x0),
                      static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.GetTexID())));
            const auto indices = reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx));
            if (baseVertex) {
                glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType, indices,
                                         static_cast<GLint>(cmd.VtxOffset));
            } else {
                // Indices count from the command's first vertex. This needs _vbo still bound and
                // changes the vertex array, so each command sets its own start.
                PointAttributes(cmd.VtxOffset);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType, indices);
            }
        }
    }
    glBindVertexArray(0);
    // A clear obeys the scissor test and the depth mask, so either one left as it was would
    // restrict a clear that follows.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
