/*
 * Builds an OpenGL program from vertex and fragment source text and sets its uniforms by name.
 * Build compiles both stages, links them and keeps the program only when every step worked. The
 * setters find a uniform through Location, which caches what the driver answers. glUniform calls
 * act on the program in use, so Use must come before any Set or SetArray.
 */
#include "engine/render/gl/GlShader.h"

#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Gl.h"
#include "engine/render/gl/GlContext.h"

namespace engine {
namespace {

// The reported length counts the closing zero and is 0 when there is no log. At least one zeroed
// char is allocated, so that case gives an empty string.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    program ? glGetProgramInfoLog(object, length, nullptr, log.data()) : glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

GLuint Compile(GLenum kind, std::string_view source, std::string& error) {
    // GLSL wants #version ahead of any other code, so sources must not carry their own.
    std::string full = GlContext::IsEs() ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    full += source;
    GLuint shader = glCreateShader(kind);
    const char* text = full.c_str();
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

}  // namespace

GlShader::~GlShader() {
    if (_program && GlContext::IsAvailable()) glDeleteProgram(_program);
}

bool GlShader::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                     std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; it goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string(name) + " link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    // Reached only after a good link, so a failed Build leaves the former program and its
    // locations in use.
    _program = program;
    _locations.clear();
    return true;
}

void GlShader::Use() const { glUseProgram(_program); }

// A missing name is cached too, as -1, which glUniform calls silently ignore.
int GlShader::Location(const char* name) {
    auto it = _locations.find(name);
    if (it != _locations.end()) return it->second;
    int loc = glGetUniformLocation(_program, name);
    _locations.emplace(name, loc);
    return loc;
}

void GlShader::Set(const char* name, int v) { glUniform1i(Location(name), v); }
void GlShader::Set(const char* name, float v) { glUniform1f(Location(name), v); }
void GlShader::Set(const char* name, const glm::vec2& v) { glUniform2fv(Location(name), 1, glm::value_ptr(v)); }
void GlShader::Set(const char* name, const glm::vec3& v) { glUniform3fv(Location(name), 1, glm::value_ptr(v)); }
void GlShader::Set(const char* name, const glm::vec4& v) { glUniform4fv(Location(name), 1, glm::value_ptr(v)); }
void GlShader::Set(const char* name, const glm::mat3& v) {
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(v));
}
void GlShader::Set(const char* name, const glm::mat4& v) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(v));
}
// The name resolves to the first element and the rest follow from tightly packed vectors. With
// count 0, v is never read.
void GlShader::SetArray(const char* name, const glm::vec3* v, int count) {
    if (count > 0) glUniform3fv(Location(name), count, glm::value_ptr(v[0]));
}
void GlShader::SetArray(const char* name, const glm::vec4* v, int count) {
    if (count > 0) glUniform4fv(Location(name), count, glm::value_ptr(v[0]));
}

}  // namespace engine
