/*
 * Compiles and links GLSL source pairs and holds the sources themselves. buildProgram() gives both
 * stages the same prelude, so the sources carry no #version line. Attribute locations are fixed in
 * the sources and must agree with the vertex arrays: mesh shaders read position at 0 and uv at 2,
 * and the lit one also reads the normal at 1. Uniforms are found by name, so renaming one here
 * also means changing its lookup. The background and present shaders derive their triangle from
 * gl_VertexID and need a draw of three vertices but no vertex data.
 */
#include "engine/render/GlShaders.h"

#include <vector>

namespace engine::gl {

namespace {

// GL joins the two strings in order; the prelude comes first because #version must precede all
// other code. On failure the local handle deletes the shader and the caller gets an empty one.
Shader compile(GLenum type, const std::string& prelude, const char* source, std::string& error) {
    Shader shader(CreateShader(type));
    const char* parts[] = {prelude.c_str(), source};
    ShaderSource(shader.get(), 2, parts, nullptr);
    CompileShader(shader.get());
    GLint ok = 0;
    GetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        GetShaderiv(shader.get(), GL_INFO_LOG_LENGTH, &length);
        // The reported length includes the terminating zero. When there is no log, one zero byte
        // still makes `log.data()` a valid empty string.
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        GetShaderInfoLog(shader.get(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
                log.data();
        return Shader();
    }
    return shader;
}

}  // namespace

// GLSL ES has no default float precision in fragment shaders, so the ES prelude must declare one.
std::string shaderPrelude(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
              : "#version 330 core\n";
}

// `error` is written only on failure, so its content says nothing after a success; test the
// returned handle instead. The shader handles delete both shaders on every return, and GL keeps an
// attached shader alive until its program is deleted.
Program buildProgram(const std::string& prelude, const char* vertexSource,
                     const char* fragmentSource, std::string& error) {
    Shader vs = compile(GL_VERTEX_SHADER, prelude, vertexSource, error);
    if (!vs.get())
        return Program();
    Shader fs = compile(GL_FRAGMENT_SHADER, prelude, fragmentSource, error);
    if (!fs.get())
        return Program();
    Program program(CreateProgram());
    AttachShader(program.get(), vs.get());
    AttachShader(program.get(), fs.get());
    LinkProgram(program.get());
    GLint ok = 0;
    GetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    // Stages that compile alone can still fail here, for instance when a varying differs in type
    // between them.
    if (!ok) {
        GLint length = 0;
        GetProgramiv(program.get(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        GetProgramInfoLog(program.get(), static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("link: ") + log.data();
        return Program();
    }
    return program;
}

// Lit, textured surfaces. Colours arrive in sRGB; lighting is done in linear light and the
// result encoded back, since the default framebuffer of GLES 3.0 has no sRGB switch.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProjection * world;
}
)";

// `uLightDirection` must have unit length, as it is not normalised here, and `uShadowCount` must
// not exceed the 16 array entries. For a sphere of radius 1 whose centre lies 1 along the light
// ray, the penumbra is 0.25 + 0.06 = 0.31: direct light drops to 0.08 where the ray passes within
// 0.69 of the centre and is full beyond 1.31. A floor point touching the sphere from below keeps 1
// - 0.85 = 0.15 of its ambient light. `uShadowStrength` then blends both factors back towards 1.
// Emission is added in linear light, after shading, so shadows do not dim it.
const char* const kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSpecular;
uniform float uShininess;
uniform float uMetallic;
uniform float uAlphaCutoff;
uniform vec3 uEye;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform float uReceiveShadows;
uniform int uShadowCount;
uniform vec4 uShadows[16];
out vec4 fragColor;

// Gamma 2 stands in for sRGB's curve: close enough for lighting, and far cheaper than pow() on
// software renderers.
vec3 toLinear(vec3 c) { return c * c; }
vec3 toSrgb(vec3 c) { return sqrt(clamp(c, 0.0, 1.0)); }

// Soft shadows of spheres (balls): the light is blocked where the ray towards it passes near a
// sphere, with a penumbra that widens with distance; near a sphere the ambient light is
// occluded too, which grounds a resting ball.
void sphereShadows(vec3 p, vec3 n, vec3 toLight, out float direct, out float ambient) {
    direct = 1.0;
    ambient = 1.0;
    for (int i = 0; i < uShadowCount; ++i) {
        vec3 d = uShadows[i].xyz - p;
        float r = uShadows[i].w;
        float t = dot(d, toLight);
        if (t > 0.0) {
            float miss = length(d - t * toLight);
            float penumbra = r * 0.25 + t * 0.06;
            direct *= 1.0 - (1.0 - smoothstep(r - penumbra, r + penumbra, miss)) * 0.92;
        }
        float dist = max(length(d), r);
        float facing = clamp(dot(n, d / dist), 0.0, 1.0);
        ambient *= 1.0 - facing * (r * r) / (dist * dist) * 0.85;
    }
}

void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    if (base.a < uAlphaCutoff)
        discard;
    vec3 albedo = toLinear(base.rgb);
    vec3 color;
    {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing)
            n = -n;
        vec3 toLight = -uLightDirection;
        float direct = 1.0;
        float occlusion = 1.0;
        if (uReceiveShadows > 0.5 && uShadowCount > 0) {
            sphereShadows(vWorld, n, toLight, direct, occlusion);
            direct = mix(1.0, direct, uShadowStrength);
            occlusion = mix(1.0, occlusion, uShadowStrength);
        }
        float diffuse = max(dot(n, toLight), 0.0);
        // A little more ambient from above than from below.
        vec3 ambient = toLinear(uAmbient) * (0.8 + 0.2 * n.y) * occlusion;
        vec3 light = toLinear(uLightColor);
        color = albedo * (1.0 - 0.7 * uMetallic) * (ambient + light * diffuse * direct);
        // Uniform branches: matte and non-metal surfaces skip the work.
        vec3 tint = mix(vec3(1.0), albedo, uMetallic);
        if (uSpecular > 0.0 && diffuse > 0.0) {
            vec3 halfway = normalize(toLight + normalize(uEye - vWorld));
            float highlight = pow(max(dot(n, halfway), 0.0), uShininess) * uSpecular;
            color += tint * light * highlight * direct;
        }
        if (uMetallic > 0.0) {
            // Metals mirror a simple surrounding: bright above the horizon, the court below.
            vec3 reflected = reflect(-normalize(uEye - vWorld), n);
            float up = clamp(reflected.y * 0.5 + 0.5, 0.0, 1.0);
            color += tint * toLinear(uAmbient) * mix(0.3, 2.5, up) * uMetallic * occlusion;
        }
    }
    color += toLinear(uEmission);
    fragColor = vec4(toSrgb(color), base.a);
}
)";

// Self-lit surfaces (neon, glass, glows, the backboard): colour as it is, with the fewest
// varyings, since on a software renderer they cover much of the screen.
const char* const kUnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
out vec2 vUv;
void main() {
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Emission is added directly to the encoded colour, unlike in the surface shader, so the same
// value looks different in the two. The cutoff test is strict: a cutoff of 0 discards nothing with
// an alpha of 0 or more.
const char* const kUnlitFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uAlphaCutoff;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    if (base.a < uAlphaCutoff)
        discard;
    fragColor = vec4(base.rgb + uEmission, base.a);
}
)";

// There is no model matrix, so positions must already be in world space.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The interpolated alpha is passed on, so fading a line out depends on blending being enabled.
const char* const kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The UI overlay: window pixels with the origin at the bottom-left.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For an alpha-only texture the texel's colour is replaced by white, leaving the vertex colour to
// tint it: red (1, 0, 0, 1) over a texel alpha of 0.5 gives (1, 0, 0, 0.5).
const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAlphaTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uAlphaTexture > 0.5)
        t = vec4(1.0, 1.0, 1.0, t.a);
    fragColor = vColor * t;
}
)";

// A full-screen triangle from gl_VertexID, filled with a vertical gradient.
const char* const kBackgroundVertex = R"(
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = p.y;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Vertex ids 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), hence clip corners (-1, -1), (3, -1)
// and (-1, 3), which cover the whole screen. `vHeight` therefore runs from 0 at the bottom edge to
// 1 at the top edge. The noise shifts a channel by at most half an 8-bit step, so the average
// colour stays the same.
const char* const kBackgroundFragment = R"(
in float vHeight;
uniform vec4 uBottom;
uniform vec4 uTop;
out vec4 fragColor;
void main() {
    // A little noise hides the 8-bit bands of a slow gradient.
    float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    vec4 c = mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0));
    fragColor = vec4(c.rgb + (noise - 0.5) / 255.0, c.a);
}
)";

// A full-screen triangle showing the scene drawn at a lower size (dynamic resolution), scaled
// up with linear filtering.
const char* const kPresentVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The visible part of the triangle spans uv 0 to 1, which shows the whole scene texture. Alpha is
// forced to 1 because blended drawing may have left other values in the target. The smoothing
// comes from the texture's filter setting, not from this code.
const char* const kPresentFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

}  // namespace engine::gl
