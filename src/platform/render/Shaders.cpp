#include "platform/render/Shaders.h"

#include <vector>

namespace {

// Light and fog are worked out per vertex: the meshes are low-poly and flat
// shaded by their own normals, and a software rasteriser pays for every
// instruction per pixel.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmissive;
uniform mat4 uViewProj;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out vec3 vEmissive;
out float vFog;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vLight = vec3(1.0);
    if (uLit != 0) {
        // The cofactor matrix turns normals as the inverse transpose does, up
        // to a scale the normalisation removes and the sign of the determinant.
        mat3 m = mat3(aModel);
        mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
        float handedness = dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0;
        vec3 n = normalize(cofactor * aNormal) * handedness;
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vLight = ambient + uLightColor * max(dot(n, -uLightDir), 0.0);
    }
    vUv = aUv;
    vColor = aColor;
    vEmissive = aEmissive.rgb;
    vFog = clamp((distance(world.xyz, uCameraPos) - uFogRange.x) /
                 max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0) * uFogColor.a;
    gl_Position = uViewProj * world;
}
)";

const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in vec3 vEmissive;
in float vFog;
uniform sampler2D uTexture;
uniform int uTextured; // 0: the plain white texture, not sampled
uniform highp vec4 uFogColor; // shared with the vertex stage, so of its precision
out vec4 fragColor;
void main() {
    vec4 base = uTextured != 0 ? vColor * texture(uTexture, vUv) : vColor;
    vec3 rgb = base.rgb * vLight + vEmissive;
    fragColor = vec4(mix(rgb, uFogColor.rgb, vFog), base.a);
}
)";

const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec4 vColor;
out float vFog;
void main() {
    vUv = aUv;
    vColor = aColor;
    vFog = clamp((distance(aPosition, uCameraPos) - uFogRange.x) /
                 max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0) * uFogColor.a;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vFog;
uniform int uMode;
uniform sampler2D uTexture;
uniform highp vec4 uFogColor; // shared with the vertex stage, so of its precision
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 1) {
        c.a *= texture(uTexture, vUv).r;
    } else if (uMode == 2) {
        float d = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.4, 1.0, d);
    }
    if (c.a <= 0.003) discard;
    fragColor = vec4(mix(c.rgb, uFogColor.rgb, vFog), c.a);
}
)";

// A triangle that covers the screen, made from the vertex index alone.
const char* kSkyVertex = R"(#version 300 es
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    fragColor = mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0));
}
)";

std::string ForContext(const char* source, bool gles) {
    std::string s = source;
    if (!gles) s.replace(0, s.find('\n'), "#version 330 core");
    return s;
}

GLuint Compile(const GlApi& gl, GLenum stage, const char* source, bool gles, std::string* error) {
    std::string text = ForContext(source, gles);
    const char* p = text.c_str();
    GLuint shader = gl.CreateShader(stage);
    gl.ShaderSource(shader, 1, &p, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    gl.GetShaderInfoLog(shader, length, nullptr, log.data());
    if (error) *error = std::string("shader does not compile: ") + log.data();
    gl.DeleteShader(shader);
    return 0;
}

} // namespace

GLuint LinkProgram(const GlApi& gl, const char* vs, const char* fs, bool gles, std::string* error) {
    GLuint v = Compile(gl, GL_VERTEX_SHADER, vs, gles, error);
    if (!v) return 0;
    GLuint f = Compile(gl, GL_FRAGMENT_SHADER, fs, gles, error);
    if (!f) {
        gl.DeleteShader(v);
        return 0;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, v);
    gl.AttachShader(program, f);
    gl.LinkProgram(program);
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[1024] = {};
    gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    if (error) *error = std::string("shader does not link: ") + log;
    gl.DeleteProgram(program);
    return 0;
}

bool BuildPrograms(const GlApi& gl, bool gles, MeshProgram& mesh, SpriteProgram& sprite,
                   SkyProgram& sky, std::string* error) {
    mesh.id = LinkProgram(gl, kMeshVertex, kMeshFragment, gles, error);
    sprite.id = mesh.id ? LinkProgram(gl, kSpriteVertex, kSpriteFragment, gles, error) : 0;
    sky.id = sprite.id ? LinkProgram(gl, kSkyVertex, kSkyFragment, gles, error) : 0;
    if (!sky.id) return false;
    auto at = [&](GLuint p, const char* name) { return gl.GetUniformLocation(p, name); };
    mesh.viewProj = at(mesh.id, "uViewProj");
    mesh.lit = at(mesh.id, "uLit");
    mesh.texture = at(mesh.id, "uTexture");
    mesh.textured = at(mesh.id, "uTextured");
    mesh.lightDir = at(mesh.id, "uLightDir");
    mesh.lightColor = at(mesh.id, "uLightColor");
    mesh.ambientSky = at(mesh.id, "uAmbientSky");
    mesh.ambientGround = at(mesh.id, "uAmbientGround");
    mesh.fogColor = at(mesh.id, "uFogColor");
    mesh.fogRange = at(mesh.id, "uFogRange");
    mesh.cameraPos = at(mesh.id, "uCameraPos");
    sprite.viewProj = at(sprite.id, "uViewProj");
    sprite.mode = at(sprite.id, "uMode");
    sprite.texture = at(sprite.id, "uTexture");
    sprite.fogColor = at(sprite.id, "uFogColor");
    sprite.fogRange = at(sprite.id, "uFogRange");
    sprite.cameraPos = at(sprite.id, "uCameraPos");
    sky.top = at(sky.id, "uTop");
    sky.bottom = at(sky.id, "uBottom");
    return true;
}
