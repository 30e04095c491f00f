#pragma once

namespace platform::shaders {

// Meshes, instanced: attributes 0 position, 1 normal, 2-5 model matrix columns, 6 colour,
// 7 emission (rgb) and glossiness (a), 8 the vertex's own colour, 9 texture coordinates. UNLIT
// skips lighting; SMOOTH uses the vertex normals instead of the faceted low-poly look;
// VERTEX_COLORS tints the material's colour by the model's painted colours (a hit flash's plain
// material leaves them out, so the whole model turns white); TEXTURED multiplies the colour by the
// material's picture, repeated uTiling times over the UVs; DEPTH_ONLY is the shadow pass.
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
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
out vec4 vShadow;
out vec2 vUv;
void main() {
    vUv = aUv;
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
#ifdef VERTEX_COLORS
    vColor = aColor * aVertexColor;
#else
    vColor = aColor;
#endif
    vEmission = aEmission;
    vShadow = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;
in vec4 vShadow;
in vec2 vUv;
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
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Lit() {
    if (uShadowStrength <= 0.0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015;
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = vec2(float(i & 1) - 0.5, float(i >> 1) - 0.5) * uShadowTexel;
        sum += texture(uShadowMap, vec3(p.xy + o, p.z - bias));
    }
    return mix(1.0, sum * 0.25, uShadowStrength);
}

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
    vec3 view = normalize(toCamera);
    vec3 lit = ambient;
    vec3 shine = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= uLightCount) break;
        vec3 l = -uLightDirections[i];
        float diffuse = max(dot(n, l), 0.0) * (i == 0 ? Lit() : 1.0);
        vec3 h = normalize(l + view);
        float specular = vEmission.a > 0.0 ? pow(max(dot(n, h), 0.0), 4.0 + vEmission.a * 60.0) * vEmission.a * diffuse : 0.0;
        lit += uLightColors[i] * diffuse;
        shine += uLightColors[i] * specular;
    }
    color = color * lit + shine;
#endif
    color += vEmission.rgb;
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
// of each pixel's view ray. Drawn over the viewport before anything else.
inline constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec2 aCorner;
out vec2 vNdc;
void main() {
    vNdc = aCorner;
    gl_Position = vec4(aCorner, 0.0, 1.0);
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
