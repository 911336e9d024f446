/*
 * Holds the GLSL source of both jellyfish stages and registers them as one program under the name
 * "jellyfish". The vertex stage sums ambient, directional, point and spot light into one colour
 * and passes it on with the normal, the direction to the eye and the fog share. The fragment stage
 * combines these with the texture and the material's colours. Kind does the registering, so
 * materials should get their shader kind through it.
 */
#include "game/content/JellyfishShader.h"

#include "engine/render/ShaderLibrary.h"

namespace Aquarium::Content::JellyfishShader {

// Follows the engine's "lighting" piece (attributes, light uniforms, fog). The light loops run
// per vertex: a jellyfish is a few hundred vertices but thousands of pixels.
const char* const Vertex = R"(
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out vec3 vNormal;
out vec3 vToEye;
out float vFogKeep;

// Light through thin tissue: the side facing the light takes it all, the far side some of it.
float Through(vec3 n, vec3 toLight) {
    float nl = dot(n, toLight);
    return 0.1 + 0.7 * max(nl, 0.0) + 0.2 * max(-nl, 0.0);
}

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < DIR_COUNT; ++i) {
        light += uDirColor[i] * Through(n, -uDirDirection[i]);
    }
    for (int i = 0; i < POINT_COUNT; ++i) {
        vec3 d = uPointPosRange[i].xyz - world.xyz;
        float dist = length(d);
        light += uPointColor[i] * (Through(n, d / max(dist, 1e-4)) * RangeFade(dist, uPointPosRange[i].w));
    }
    for (int i = 0; i < SPOT_COUNT; ++i) {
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

// Glow and rim are added after the lighting, so they show even where no light falls. The rim fills
// only the opacity that is left: facing 0.5 gives rim 0.25, and base alpha 0.4 with rim opacity
// 0.5 gives 0.4 + 0.5 * 0.25 * 0.6 = 0.475. Fog changes the colour but not the alpha.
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

engine::ShaderKind Kind() {
    // The initialiser of a function-local static runs once, even with concurrent first calls, so
    // the program is registered a single time.
    static const bool registered = [] {
        // The include has to precede the vertex source, which uses the attributes, uniforms and
        // fade functions without declaring them.
        engine::ShaderLibrary::Get().Register({"jellyfish", std::string("#include \"lighting\"\n") + Vertex, Fragment,
                                               /*writesDepthWhenBlended=*/true});
        return true;
    }();
    (void)registered;
    // Must be the same name as the one registered above.
    return {"jellyfish"};
}

}  // namespace Aquarium::Content::JellyfishShader
