/*
 * Supplies the two GLSL stages that draw a jellyfish. The vertex stage moves each vertex to world
 * space, sums the ambient, directional, point and spot light reaching it and passes that sum on
 * with the fog factor; the fragment stage combines them with texture, glow and rim. Through gives
 * 0.8 for a surface facing the light, 0.1 edge on and 0.3 facing away, and RangeFade gives 0.5625
 * at half the range and 0 from the range outwards. The counts a caller uploads have to fit the
 * MAX_ array sizes, as the loops stop there.
 */
#include "engine/render/gl/GlJellyfishShader.h"

namespace engine::GlJellyfishShader {

// The light loops run per vertex: a jellyfish is a few hundred vertices but thousands of pixels.
const char* const Vertex = R"(
#define MAX_DIR 2
#define MAX_POINT 8
#define MAX_SPOT 8
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // xy tiling, zw offset
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uDirCount;
uniform vec3 uDirDirection[MAX_DIR];  // direction the light travels
uniform vec3 uDirColor[MAX_DIR];
uniform int uPointCount;
uniform vec4 uPointPosRange[MAX_POINT];
uniform vec3 uPointColor[MAX_POINT];
uniform int uSpotCount;
uniform vec4 uSpotPosRange[MAX_SPOT];
uniform vec4 uSpotDirCos[MAX_SPOT];      // xyz direction, w cosine of the outer half angle
uniform vec4 uSpotColorInner[MAX_SPOT];  // rgb colour, w cosine of the inner half angle
uniform vec4 uFog;  // x mode (0 off, 1 linear, 2 exponential), y start, z end, w density
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out vec3 vNormal;
out vec3 vToEye;
out float vFogKeep;

float FogKeep(float d) {
    if (uFog.x < 0.5) return 1.0;
    if (uFog.x < 1.5) return clamp((uFog.z - d) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);
    return exp(-uFog.w * d);
}
float RangeFade(float d, float range) {
    float x = clamp(1.0 - (d * d) / (range * range), 0.0, 1.0);
    return x * x;
}
// Light through thin tissue: the side facing the light takes it all, the far side some of it.
float Through(vec3 n, vec3 toLight) {
    float nl = dot(n, toLight);
    return 0.1 + 0.7 * max(nl, 0.0) + 0.2 * max(-nl, 0.0);
}

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < MAX_DIR; ++i) {
        if (i >= uDirCount) break;
        light += uDirColor[i] * Through(n, -uDirDirection[i]);
    }
    for (int i = 0; i < MAX_POINT; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPosRange[i].xyz - world.xyz;
        float dist = length(d);
        light += uPointColor[i] * (Through(n, d / max(dist, 1e-4)) * RangeFade(dist, uPointPosRange[i].w));
    }
    for (int i = 0; i < MAX_SPOT; ++i) {
        if (i >= uSpotCount) break;
        vec3 d = uSpotPosRange[i].xyz - world.xyz;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float cone = smoothstep(uSpotDirCos[i].w, uSpotColorInner[i].w, dot(-l, uSpotDirCos[i].xyz));
        light += uSpotColorInner[i].rgb * (Through(n, l) * RangeFade(dist, uSpotPosRange[i].w) * cone);
    }
    vLight = light;
    vNormal = n;
    vToEye = uCameraPos - world.xyz;
    vFogKeep = FogKeep(length(vToEye));
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// The normal is normalised again because interpolation between vertices shortens it, and abs makes
// both sides of the surface glow alike. At facing 0.5 the rim is 0.25, so a base alpha of 0.4 with
// a rim opacity of 0.8 becomes 0.4 + 0.8 * 0.25 * 0.6 = 0.52. Fog blends the colour only: vFogKeep
// 1 leaves it as it is, 0 replaces it with uFogColor, and alpha stays the same either way.
const char* const Fragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in vec3 vNormal;
in vec3 vToEye;
in float vFogKeep;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uEmission;        // inner glow, strongest face on
uniform vec4 uSecondaryColor;  // rim colour and opacity, strongest at grazing angles
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uMainTex, vUv) * vColor;
    float facing = abs(dot(normalize(vNormal), normalize(vToEye)));
    float rim = (1.0 - facing) * (1.0 - facing);
    vec3 rgb = base.rgb * vLight + uEmission * facing + uSecondaryColor.rgb * rim;
    float alpha = clamp(base.a + uSecondaryColor.a * rim * (1.0 - base.a), 0.0, 1.0);
    fragColor = vec4(mix(uFogColor, rgb, vFogKeep), alpha);
}
)";

}  // namespace engine::GlJellyfishShader
