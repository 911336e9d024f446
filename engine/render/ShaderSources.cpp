#include "engine/render/ShaderSources.h"

#include "engine/render/ShaderLibrary.h"

namespace engine::ShaderSources {

// Fog by distance from the eye: FogKeep(d) is the share of a surface's own colour left at d.
const char* const Fog = R"(
uniform vec4 uFog;  // x mode (0 off, 1 linear, 2 exponential), y start, z end, w density
float FogKeep(float d) {
    if (uFog.x < 0.5) return 1.0;
    if (uFog.x < 1.5) return clamp((uFog.z - d) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);
    return exp(-uFog.w * d);
}
)";

// The vertex layout and transforms every mesh program reads.
const char* const MeshInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // xy tiling, zw offset
uniform vec3 uCameraPos;
)";

const char* const MeshVertex = R"(
#include "mesh-inputs"
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vFogKeep;  // share of the surface's own colour left after fog
#include "fog"
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vFogKeep = FogKeep(length(world.xyz - uCameraPos));
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Lighting is evaluated per vertex: on a software rasteriser (and on low-end phones) the per-pixel
// light loop cost several times the whole rest of the frame, and the soft, glowing look of the tank
// does not need it. Large flat surfaces are tessellated so that light pools still show.
//
// The light counts may be given as constants (DIR_COUNT, POINT_COUNT, SPOT_COUNT defined before
// this source): the loops then unroll with constant array indices, which a software vertex stage
// runs about twice as fast as loops over counts read from uniforms.
const char* const LightingPrelude = R"(
#define MAX_DIR 2
#define MAX_POINT 8
#define MAX_SPOT 8
#ifndef DIR_COUNT
#define DIR_COUNT uDirCount
#define POINT_COUNT uPointCount
#define SPOT_COUNT uSpotCount
#endif
#include "mesh-inputs"
uniform vec3 uAmbient;
uniform int uDirCount;
uniform vec3 uDirDirection[MAX_DIR];  // direction the light travels
uniform vec3 uDirColor[MAX_DIR];
uniform int uPointCount;
uniform vec4 uPointPosRange[MAX_POINT];
uniform vec3 uPointColor[MAX_POINT];
uniform int uSpotCount;
uniform vec4 uSpotPosRange[MAX_SPOT];
uniform vec4 uSpotDirCos[MAX_SPOT];   // xyz direction, w cosine of the outer half angle
uniform vec4 uSpotColorInner[MAX_SPOT];  // rgb colour, w cosine of the inner half angle
#include "fog"

float RangeFade(float d, float range) {
    float x = clamp(1.0 - (d * d) / (range * range), 0.0, 1.0);
    return x * x;
}
)";

const char* const LitVertex = R"(
uniform float uSpecular;
out vec2 vUv;
out vec4 vColor;
out vec3 vLightFront;  // light reaching the side the normal points to
out vec3 vLightBack;   // and the other side, for double-sided materials
out float vFogKeep;  // share of the surface's own colour left after fog

// Diffuse and specular for both faces at once. Only the face the light is on gets a highlight, so
// one power serves both; x^32 as five squarings, far cheaper than pow on a software vertex stage.
vec2 Shade(vec3 n, vec3 v, vec3 toLight) {
    float nl = dot(n, toLight);
    float nh = dot(n, normalize(toLight + v));
    float h = max(nl > 0.0 ? nh : -nh, 0.0);
    h *= h;
    h *= h;
    h *= h;
    h *= h;
    h *= h;
    float spec = h * uSpecular;
    return vec2(max(nl, 0.0) + (nl > 0.0 ? spec : 0.0), max(-nl, 0.0) + (nl < 0.0 ? spec : 0.0));
}

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 v = normalize(uCameraPos - world.xyz);
    vec3 front = uAmbient;
    vec3 back = uAmbient;
    for (int i = 0; i < DIR_COUNT; ++i) {
        vec2 s = Shade(n, v, -uDirDirection[i]);
        front += uDirColor[i] * s.x;
        back += uDirColor[i] * s.y;
    }
    for (int i = 0; i < POINT_COUNT; ++i) {
        vec3 d = uPointPosRange[i].xyz - world.xyz;
        float dist = length(d);
        vec2 s = Shade(n, v, d / max(dist, 1e-4)) * RangeFade(dist, uPointPosRange[i].w);
        front += uPointColor[i] * s.x;
        back += uPointColor[i] * s.y;
    }
    for (int i = 0; i < SPOT_COUNT; ++i) {
        vec3 d = uSpotPosRange[i].xyz - world.xyz;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float cone = smoothstep(uSpotDirCos[i].w, uSpotColorInner[i].w, dot(-l, uSpotDirCos[i].xyz));
        vec2 s = Shade(n, v, l) * (RangeFade(dist, uSpotPosRange[i].w) * cone);
        front += uSpotColorInner[i].rgb * s.x;
        back += uSpotColorInner[i].rgb * s.y;
    }
    vFogKeep = FogKeep(length(world.xyz - uCameraPos));
    vLightFront = front;
    vLightBack = back;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

const char* const LitFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vLightFront;
in vec3 vLightBack;
in float vFogKeep;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uFogColor;  // black for additive surfaces: fog fades what they add
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uMainTex, vUv) * vColor;
    // Normals face outward and front faces are clockwise: the visible side is the normal's side
    // exactly when the face is a front face.
    vec3 light = gl_FrontFacing ? vLightFront : vLightBack;
    fragColor = vec4(mix(uFogColor, base.rgb * light + uEmission, vFogKeep), base.a);
}
)";

const char* const UnlitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vFogKeep;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uMainTex, vUv) * vColor;
    fragColor = vec4(mix(uFogColor, base.rgb + uEmission, vFogKeep), base.a);
}
)";

const char* const SkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const SkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec4 uColor;           // zenith
uniform vec4 uSecondaryColor;  // horizon and below
uniform sampler2D uMainTex;    // optional panorama (white when absent)
uniform vec4 uUvTransform;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float t = clamp(dir.y, 0.0, 1.0);
    vec4 gradient = mix(uSecondaryColor, uColor, t);
    vec2 uv = vec2(atan(dir.x, dir.z) * 0.15915494 + 0.5, asin(clamp(dir.y, -1.0, 1.0)) * 0.31830989 + 0.5);
    vec2 st = uv * uUvTransform.xy + uUvTransform.zw;
    // Behind the camera the longitude wraps from 1 to 0 between two pixels: taken as it is, that
    // jump picks the smallest mip level there and draws a dashed line. Take the short way round.
    vec2 dx = dFdx(uv), dy = dFdy(uv);
    dx.x -= round(dx.x);
    dy.x -= round(dy.x);
    vec4 tex = textureGrad(uMainTex, st, dx * uUvTransform.xy, dy * uUvTransform.xy);
    // A dark, smooth gradient has too few steps in 8 bits: a little noise of about one step breaks
    // the bands up.
    float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    float m = fract(52.9829189 * fract(dot(gl_FragCoord.yx + 17.0, vec2(0.06711056, 0.00583715))));
    fragColor = vec4(gradient.rgb * tex.rgb + (n + m - 1.0) / 255.0, 1.0);
}
)";

const char* const ParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const ParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = uColor * texture(uMainTex, vUv) * vColor;
}
)";

// UI quads in screen pixels (origin bottom-left), the texture tinted by the vertex colour.
const char* const UiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const UiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Post-processing passes: a full-screen triangle from gl_VertexID, uv 0..1 over the target.
const char* const PostVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Keeps what lies above the threshold with a soft knee, at a quarter of the source's size: four
// bilinear taps on the corners between source pixels average the 4x4 block under the pixel, each
// 2x2 average thresholded on its own.
const char* const BrightFragment = R"(
in vec2 vUv;
uniform sampler2D uMainTex;
uniform float uThreshold;
uniform vec2 uTexel;  // one pixel of the source in uv
layout(location = 0) out vec4 fragColor;
vec3 Bright(vec3 c) {
    float peak = max(c.r, max(c.g, c.b));
    float knee = uThreshold * 0.5;
    float soft = clamp(peak - uThreshold + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee + 1e-4);
    return c * (max(soft, peak - uThreshold) / max(peak, 1e-4));
}
void main() {
    vec3 c = Bright(texture(uMainTex, vUv + vec2(-1.0, -1.0) * uTexel).rgb);
    c += Bright(texture(uMainTex, vUv + vec2(1.0, -1.0) * uTexel).rgb);
    c += Bright(texture(uMainTex, vUv + vec2(-1.0, 1.0) * uTexel).rgb);
    c += Bright(texture(uMainTex, vUv + vec2(1.0, 1.0) * uTexel).rgb);
    fragColor = vec4(c * 0.25, 1.0);
}
)";

// A 9-tap Gaussian along uStep (one texel right or up) in 5 bilinear taps.
const char* const BlurFragment = R"(
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec2 uStep;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 c = texture(uMainTex, vUv).rgb * 0.2270270;
    c += texture(uMainTex, vUv + uStep * 1.3846154).rgb * 0.3162162;
    c += texture(uMainTex, vUv - uStep * 1.3846154).rgb * 0.3162162;
    c += texture(uMainTex, vUv + uStep * 3.2307692).rgb * 0.0702703;
    c += texture(uMainTex, vUv - uStep * 3.2307692).rgb * 0.0702703;
    fragColor = vec4(c, 1.0);
}
)";

// Scene plus bloom, exposed, through a filmic curve. Colours are authored as screen values, so
// they are taken to linear light (gamma 2.2) for the curve and back afterwards, once a pixel. The
// curve is a fitted ACES-like one, scaled so that it only nears white: nothing bright clips flat.
//
// BLOOM, ANTI_ALIAS and STRETCHED (the scene is smaller than the window) are defined (or not)
// before this source: a software rasteriser runs both sides of a branch, or of a choice between two
// fetches, so a step that is off must not be in the program at all.
//
// With ANTI_ALIAS, edges are smoothed first in the manner of a fast approximate filter: the luma
// of the four diagonal neighbours gives the edge's direction, and the pixel takes the mean of taps
// along it unless that mean leaves the neighbourhood's range (a corner or a texture detail, not an
// edge). Luma is taken after a cheap compression, so a bright edge weighs no more than a dim one.
// The taps on whole pixels are fetched, not filtered: the same values for a quarter of the work.
const char* const CompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uMainTex;
uniform sampler2D uBloomTex;
uniform float uBloomStrength;
uniform float uExposure;
uniform vec2 uTexel;  // one pixel of the scene in uv
layout(location = 0) out vec4 fragColor;
vec3 Filmic(vec3 x) {
    return (x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14) * 0.9681;
}
float Luma(vec3 c) {
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    return l / (1.0 + l);
}
vec3 Smoothed(ivec2 p, vec3 centre) {
    ivec2 last = textureSize(uMainTex, 0) - 1;
    vec3 nw = texelFetch(uMainTex, clamp(p + ivec2(-1, -1), ivec2(0), last), 0).rgb;
    vec3 ne = texelFetch(uMainTex, clamp(p + ivec2(1, -1), ivec2(0), last), 0).rgb;
    vec3 sw = texelFetch(uMainTex, clamp(p + ivec2(-1, 1), ivec2(0), last), 0).rgb;
    vec3 se = texelFetch(uMainTex, clamp(p + ivec2(1, 1), ivec2(0), last), 0).rgb;
    float lNw = Luma(nw), lNe = Luma(ne), lSw = Luma(sw), lSe = Luma(se), lM = Luma(centre);
    float lMin = min(lM, min(min(lNw, lNe), min(lSw, lSe)));
    float lMax = max(lM, max(max(lNw, lNe), max(lSw, lSe)));
    vec2 dir = vec2(-((lNw + lNe) - (lSw + lSe)), (lNw + lSw) - (lNe + lSe));
    float reduce = max((lNw + lNe + lSw + lSe) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
    vec3 a = 0.5 * (texture(uMainTex, vUv - dir * (1.0 / 6.0)).rgb + texture(uMainTex, vUv + dir * (1.0 / 6.0)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uMainTex, vUv - dir * 0.5).rgb + texture(uMainTex, vUv + dir * 0.5).rgb);
    float lB = Luma(b);
    vec3 smoothed = (lB < lMin || lB > lMax) ? a : b;
    return lMax - lMin < max(0.02, lMax * 0.1) ? centre : smoothed;  // no edge worth smoothing
}
void main() {
    // The scene pixel under this one; a scene drawn smaller than the window is stretched over it.
    ivec2 p = ivec2(vUv * vec2(textureSize(uMainTex, 0)));
#ifdef STRETCHED
    vec3 c = texture(uMainTex, vUv).rgb;
#else
    vec3 c = texelFetch(uMainTex, p, 0).rgb;
#endif
#ifdef ANTI_ALIAS
    c = Smoothed(p, c);
#endif
#ifdef BLOOM
    c += texture(uBloomTex, vUv).rgb * uBloomStrength;
#endif
    c = max(c, vec3(0.0));
    fragColor = vec4(pow(Filmic(pow(c, vec3(2.2)) * uExposure), vec3(1.0 / 2.2)), 1.0);
}
)";

void RegisterEngineShaders(ShaderLibrary& library) {
    library.AddPiece("fog", Fog);
    library.AddPiece("mesh-inputs", MeshInputs);
    library.AddPiece("lighting", LightingPrelude);
    const std::string lighting = "#include \"lighting\"\n";
    library.Register({Lit, lighting + LitVertex, LitFragment});
    library.Register({Unlit, MeshVertex, UnlitFragment});
    library.Register({Sky, SkyVertex, SkyFragment});
    library.Register({Particle, ParticleVertex, ParticleFragment});
    library.Register({Bright, PostVertex, BrightFragment});
    library.Register({Blur, PostVertex, BlurFragment});
    library.Register({Composite, PostVertex, CompositeFragment});
    library.Register({Ui, UiVertex, UiFragment});
}

}  // namespace engine::ShaderSources
