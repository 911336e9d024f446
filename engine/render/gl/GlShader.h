#pragma once
// One linked GLSL program with a cache of uniform locations. Sources are written in the subset
// common to GLSL 3.30 core and GLSL ES 3.00; the right #version line is put in front here.
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

namespace engine {

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    /// Compiles and links; on failure returns false and fills error with the compiler's log.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
    [[nodiscard]] bool IsValid() const { return _program != 0; }
    void Use() const;

    /// Uniform setters; names the program does not use are ignored.
    void Set(const char* name, int v);
    void Set(const char* name, float v);
    void Set(const char* name, const glm::vec2& v);
    void Set(const char* name, const glm::vec3& v);
    void Set(const char* name, const glm::vec4& v);
    void Set(const char* name, const glm::mat3& v);
    void Set(const char* name, const glm::mat4& v);
    void SetArray(const char* name, const glm::vec3* v, int count);
    void SetArray(const char* name, const glm::vec4* v, int count);

private:
    int Location(const char* name);

    unsigned _program = 0;
    std::unordered_map<std::string, int> _locations;
};

}  // namespace engine
