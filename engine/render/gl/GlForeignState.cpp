/*
 * Makes a small set of GL objects once and, at each Scramble call, binds them and sets state that
 * would spoil drawing done by code that relied on the defaults. The objects live in one shared
 * struct, so repeated calls reuse them until Release deletes them and lets the next Scramble build
 * new ones.
 */
#include "engine/render/gl/GlForeignState.h"

#include <initializer_list>
#include <string>

#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlslDialect.h"

namespace engine::GlForeignState {
namespace {

struct Objects {
    GLuint program = 0, vao = 0, buffer = 0, texture = 0;
};
// A program of 0 means nothing has been made: Scramble then builds the objects, and Release
// returns at once.
Objects objects;

// Compile errors are not reported here; Scramble learns of them only through the link status.
GLuint Shader(GLenum kind, const char* body) {
    std::string error;
    const std::string text = GlslDialect::Translate(body, GlslDialect::ForCurrentContext(), error).value_or("");
    const char* source = text.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

}  // namespace

bool Scramble() {
    if (!GlContext::IsAvailable()) return false;
    if (!objects.program) {
        GLuint vs =
            Shader(GL_VERTEX_SHADER, "layout(location = 5) in vec4 aJunk;\nvoid main() { gl_Position = aJunk; }\n");
        GLuint fs = Shader(GL_FRAGMENT_SHADER, "out vec4 c;\nvoid main() { c = vec4(1.0, 0.0, 1.0, 1.0); }\n");
        objects.program = glCreateProgram();
        glAttachShader(objects.program, vs);
        glAttachShader(objects.program, fs);
        glLinkProgram(objects.program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(objects.program, GL_LINK_STATUS, &linked);
        if (!linked) return false;
        glGenVertexArrays(1, &objects.vao);
        glGenBuffers(1, &objects.buffer);
        glGenTextures(1, &objects.texture);
    }
    glUseProgram(objects.program);
    glBindVertexArray(objects.vao);
    glBindBuffer(GL_ARRAY_BUFFER, objects.buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, objects.buffer);  // recorded in the foreign vertex array
    // Unit 3 comes last, so it stays the active unit afterwards.
    for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE3}) {
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, objects.texture);
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_NEVER);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT_AND_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_FALSE);
    glViewport(0, 0, 3, 3);
    // With 8 in place of the default 4, a row of three RGB byte pixels (9 bytes) is taken as 16
    // bytes, not 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    return glGetError() == GL_NO_ERROR;
}

void Release() {
    if (!objects.program) return;
    // Without a context no GL call may be made, so the names are only forgotten.
    if (GlContext::IsAvailable()) {
        glUseProgram(0);
        glBindVertexArray(0);
        glDeleteProgram(objects.program);
        glDeleteVertexArrays(1, &objects.vao);
        glDeleteBuffers(1, &objects.buffer);
        glDeleteTextures(1, &objects.texture);
    }
    objects = {};
}

}  // namespace engine::GlForeignState
