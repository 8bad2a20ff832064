/*
 * Holds the GLSL for meshes, sky, radial blur and UI as vertex and fragment pairs. The sky and
 * blur fragments share kFullscreenVertex, which needs no vertex buffer: it picks its corners by
 * gl_VertexID, so it is drawn as three vertices, and the corners at 3 make one triangle cover the
 * whole -1..1 square. A stage's outputs reach the next by name, so vertex and fragment
 * declarations must change together, as must uniform names and the code that sets them.
 */
#pragma once
// GLSL bodies shared by desktop GL 3.3 core and OpenGL ES 3.0: no #version
// line (ShaderProgram adds it), explicit attribute and output locations,
// only functions both dialects have.

namespace ShaderSources {

// Flat-shaded meshes, one draw per mesh and texture, instanced. The normal
// and colour are not interpolated: each triangle has those of its last vertex.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProjection;
flat out vec3 vNormal;
flat out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // For rotation times scale, the inverse transpose is m with each axis
    // divided by its squared length: no per-vertex matrix inverse.
    vec3 inverseScale2 = vec3(1.0 / max(dot(m[0], m[0]), 1e-12),
                              1.0 / max(dot(m[1], m[1]), 1e-12),
                              1.0 / max(dot(m[2], m[2]), 1e-12));
    vNormal = m * (aNormal * inverseScale2);
    vColor = aColor * iColor;
    vUv = aUv;
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

// Lights the texel with ambient plus one directional light, then fades it towards the fog colour;
// alpha is left unfogged. keep is the share of the surface's own colour: linear fog from 150 to
// 900 gives 0.5 at distance 525, while density 0.002 at distance 1000 gives exp(-2), about 0.14,
// or exp(-4), about 0.02, when squared. The mode arrives as a float, so it is compared halfway
// between whole numbers. The 1e-4 floor avoids dividing by zero when start and end coincide. The
// normal is normalised here because the vertex stage leaves its length arbitrary.
inline constexpr const char* kMeshFragment = R"(
flat in vec3 vNormal;
flat in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFog;             // mode (0 none, 1 linear, 2 exp, 3 exp squared), start, end, density
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec4 albedo = vColor * texture(uTexture, vUv);
    vec3 color = albedo.rgb * (uAmbient + uLightColor * diffuse);
    float distance = length(vWorld - uCameraPosition);
    float keep = 1.0;
    if (uFog.x > 2.5) keep = exp(-pow(uFog.w * distance, 2.0));
    else if (uFog.x > 1.5) keep = exp(-uFog.w * distance);
    else if (uFog.x > 0.5) keep = clamp((uFog.z - distance) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);
    fragColor = vec4(mix(uFogColor, color, keep), albedo.a);
}
)";

// One triangle that covers the screen; vUv runs 0..1 over the view.
inline constexpr const char* kFullscreenVertex = R"(
out vec2 vUv;
out vec2 vNdc;
void main() {
    vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
    vNdc = corners[gl_VertexID];
    vUv = vNdc * 0.5 + 0.5;
    gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vUv;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    vec3 color = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6))
                              : mix(uHorizon, uBottom, pow(-dir.y, 0.4));
    fragColor = vec4(color, 1.0);
}
)";

// Averages 12 samples on the line from the pixel towards the centre. The first is the pixel itself
// and the last lies at scale 1 - 0.15 * uStrength, so strength 0.5 reaches 0.925 of the offset.
// The smear grows with distance from the centre, where it vanishes. Dividing by kSamples - 1 lets
// the last sample reach the full length.
inline constexpr const char* kRadialBlurFragment = R"(
in vec2 vUv;
in vec2 vNdc;
uniform sampler2D uScene;
uniform vec2 uCenter;
uniform float uStrength;
layout(location = 0) out vec4 fragColor;
void main() {
    const int kSamples = 12;
    vec2 offset = vUv - uCenter;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < kSamples; ++i) {
        float scale = 1.0 - uStrength * 0.15 * float(i) / float(kSamples - 1);
        sum += texture(uScene, uCenter + offset * scale);
    }
    fragColor = vec4((sum / float(kSamples)).rgb, 1.0);
}
)";

// UI quads in screen pixels (y down). Shapes are distance fields in the
// quad's own pixel space, antialiased over one pixel.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFillA;
layout(location = 6) in vec4 aFillB;
layout(location = 7) in vec4 aClip;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vShape;
out vec4 vFillA;
out vec4 vFillB;
out vec4 vClip;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
    vFillA = aFillA;
    vFillB = aFillB;
    vClip = aClip;
    vec2 ndc = vec2(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;
in vec4 vFillA;
in vec4 vFillB;
in vec4 vClip;
uniform sampler2D uSprite;
uniform sampler2D uAtlas;
uniform vec2 uScreenSize;
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 screen = vec2(gl_FragCoord.x, uScreenSize.y - gl_FragCoord.y);
    if (screen.x < vClip.x || screen.y < vClip.y || screen.x > vClip.z || screen.y > vClip.w) discard;
    vec4 color = vColor;
    float kind = vShape.x;
    vec2 halfSize = vShape.yz;
    if (kind > 3.5) {
        color.a *= texture(uAtlas, vUv).r;
    } else {
        color *= texture(uSprite, vUv);
        if (kind > 0.5) {
            float d;
            float smallest = min(halfSize.x, halfSize.y);
            if (kind < 1.5) {
                float r = vShape.w;
                vec2 q = abs(vLocal) - halfSize + r;
                d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
            } else {
                d = (length(vLocal / max(halfSize, vec2(1e-3))) - 1.0) * smallest;
            }
            color.a *= clamp(0.5 - d, 0.0, 1.0);
        }
    }
    if (vFillA.x > 1.5) {
        vec2 d = vLocal - vFillB.xy;
        vec2 s = vFillB.zw;
        float a = atan(s.x * d.y - s.y * d.x, dot(s, d)) * vFillA.z;
        if (a < 0.0) a += 6.28318531;
        if (a > vFillA.w * vFillA.y) discard;
    } else if (vFillA.x > 0.5) {
        if (dot(vLocal - vFillB.xy, vFillB.zw) > vFillA.y) discard;
    }
    if (color.a <= 0.0) discard;
    fragColor = color;
}
)";

}  // namespace ShaderSources
