#pragma once
// Shader sources of the UI pass's rounded shapes (the "ui-shape" program). Per vertex:
// position.xy screen pixels, position.z the edge softness in pixels, normal = (half width, half
// height, corner radius) of the shape, uv = the point relative to the shape's centre in pixels.
// The fragment's coverage comes from the signed distance to the rounded rectangle; its colour is
// the vertex colour times uTexture stretched over the shape (row 0 at the top; a white texture
// for a plain fill).
namespace engine::RoundedShapeShader {

inline constexpr const char* Vertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vLocal;
out vec3 vShape;
out float vSoft;
out vec4 vColor;
void main() {
    vLocal = aUv;
    vShape = aNormal;
    vSoft = aPosition.z;
    vColor = aColor;
    gl_Position = vec4(aPosition.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* Fragment = R"(
in vec2 vLocal;
in vec3 vShape;
in float vSoft;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = vShape.z;
    vec2 q = abs(vLocal) - vShape.xy + vec2(r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float s = max(vSoft, 1.0);
    float coverage = 1.0 - smoothstep(-0.5 * s, 0.5 * s, d);
    vec2 uv = vec2(0.5 + 0.5 * vLocal.x / vShape.x, 0.5 - 0.5 * vLocal.y / vShape.y);
    vec4 fill = vColor * texture(uTexture, clamp(uv, 0.0, 1.0));
    fragColor = vec4(fill.rgb, fill.a * coverage);
}
)";

}  // namespace engine::RoundedShapeShader
