#pragma once

namespace platform::shaders {

// Meshes, instanced: attributes 0 position, 1 normal, 2-5 model matrix columns, 6 colour,
// 7 emission (rgb) and glossiness (a), 8 the vertex's own colour, 9 texture coordinates. UNLIT
// skips lighting; SMOOTH uses the vertex normals instead of the faceted low-poly look;
// VERTEX_COLORS tints the material's colour by the model's painted colours (a hit flash's plain
// material leaves them out, so the whole model turns white); TEXTURED multiplies the colour by the
// material's picture, repeated uTiling times over the UVs; GLOSSY adds the highlights of a
// material with a glossiness (most have none, and a software GPU pays for every pixel's pow);
// EMISSIVE adds the emission colour. WITH_NORMAL, WITH_UV, WITH_EXTRA (emission and glossiness)
// and WITH_SHADOW pass on only what the variant reads: a software GPU interpolates every output
// at every pixel. DEPTH_ONLY (the shadow pass) passes on nothing.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
layout(location = 8) in vec4 aVertexColor;
layout(location = 9) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
#ifndef DEPTH_ONLY
out vec3 vWorld;
out vec4 vColor;
#endif
#ifdef WITH_NORMAL
out vec3 vNormal;
#endif
#ifdef WITH_EXTRA
out vec4 vEmission;
#endif
#ifdef WITH_SHADOW
out vec4 vShadow;
#endif
#ifdef WITH_UV
out vec2 vUv;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
#ifndef DEPTH_ONLY
    vWorld = world.xyz;
#ifdef VERTEX_COLORS
    vColor = aColor * aVertexColor;
#else
    vColor = aColor;
#endif
#endif
#ifdef WITH_NORMAL
    vNormal = mat3(model) * aNormal;
#endif
#ifdef WITH_EXTRA
    vEmission = aEmission;
#endif
#ifdef WITH_SHADOW
    vShadow = uLightViewProjection * world;
#endif
#ifdef WITH_UV
    vUv = aUv;
#endif
}
)";

inline constexpr const char* kMeshFragment = R"(
precision highp sampler2DShadow;
in vec3 vWorld;
in vec4 vColor;
#ifdef WITH_NORMAL
in vec3 vNormal;
#endif
#ifdef WITH_EXTRA
in vec4 vEmission;
#endif
#ifdef WITH_SHADOW
in vec4 vShadow;
#endif
#ifdef WITH_UV
in vec2 vUv;
#endif
#ifdef TEXTURED
uniform sampler2D uTexture;
uniform float uTiling;
#endif
uniform int uLightCount;
uniform vec3 uLightDirections[4];   // the way each light travels; the first casts the shadows
uniform vec3 uLightColors[4];
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFogRange;          // start, end; end <= start: no fog
uniform vec3 uCameraPosition;
uniform float uShadowStrength;   // 0: no shadow map this frame
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

#ifdef WITH_SHADOW
float Lit() {
    if (uShadowStrength <= 0.0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015;
    // One lookup: the map's linear filter already blends the four nearest texels' tests, and a
    // texel is smaller than a pixel at battle distance, so more taps only cost.
    return mix(1.0, texture(uShadowMap, vec3(p.xy, p.z - bias)), uShadowStrength);
}
#endif

void main() {
    vec3 toCamera = uCameraPosition - vWorld;
    vec3 color = vColor.rgb;
#ifdef TEXTURED
    color *= texture(uTexture, vUv * uTiling).rgb;
#endif
#ifndef UNLIT
#ifdef SMOOTH
    vec3 n = normalize(vNormal);
#else
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, toCamera) < 0.0) n = -n;
#endif
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 lit = ambient;
    // Only the first light casts shadows; looked up once, not once per light.
    float shadow = Lit();
#ifdef GLOSSY
    vec3 view = normalize(toCamera);
    vec3 shine = vec3(0.0);
#endif
    for (int i = 0; i < 4; ++i) {
        if (i >= uLightCount) break;
        vec3 l = -uLightDirections[i];
        float diffuse = max(dot(n, l), 0.0);
        if (i == 0) diffuse *= shadow;
        lit += uLightColors[i] * diffuse;
#ifdef GLOSSY
        vec3 h = normalize(l + view);
        shine += uLightColors[i] * pow(max(dot(n, h), 0.0), 4.0 + vEmission.a * 60.0) * vEmission.a * diffuse;
#endif
    }
    color = color * lit;
#ifdef GLOSSY
    color += shine;
#endif
#endif
#ifdef EMISSIVE
    color += vEmission.rgb;
#endif
    if (uFogRange.y > uFogRange.x) {
        float fog = clamp((length(toCamera) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor, fog);
    }
    fragColor = vec4(color, vColor.a);
}
)";

inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Camera-facing particles, instanced over one quad: 0 corner (-1..1), 1 centre and size,
// 2 colour. A soft round spot, so smoke and flashes need no texture.
// The field is flat at height 0, so a particle fades out over the last stretch above it (a
// third of its size) instead of being cut off in a straight line where it meets the ground:
// soft particles from the height alone, with no depth texture to read on a phone.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out float vGroundFade;
void main() {
    vec3 p = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (aCenterSize.w * 0.5);
    vCorner = aCorner;
    vColor = aColor;
    vGroundFade = p.y / max(aCenterSize.w * 0.33, 0.01);
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vGroundFade;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float a = vColor.a * clamp((1.0 - d) * 2.5, 0.0, 1.0) * clamp(vGroundFade, 0.0, 1.0);
#ifdef ADDITIVE
    fragColor = vec4(vColor.rgb * a, 1.0);
#else
    fragColor = vec4(vColor.rgb, a);
#endif
}
)";

// Line strips, built on the CPU facing the camera: 0 position, 1 colour.
inline constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The sky behind a Skybox camera: from the horizon colour up to the zenith colour, by the height
// of each pixel's view ray. Drawn at the far plane after the opaque meshes, so only the pixels
// they left open are shaded (a battle seen from above has none).
inline constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec2 aCorner;
out vec2 vNdc;
void main() {
    vNdc = aCorner;
    gl_Position = vec4(aCorner, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    fragColor = vec4(mix(uHorizon, uZenith, smoothstep(0.0, 0.5, ray.y)), 1.0);
}
)";

}  // namespace platform::shaders
