#include "platform/render/Shaders.h"

#include <vector>

namespace {

const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmissive;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmissive;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vUv = aUv;
    vColor = aColor;
    vEmissive = aEmissive.rgb;
    gl_Position = uViewProj * world;
}
)";

const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmissive;
uniform int uLit;
uniform sampler2D uTexture;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 diffuse = uLightColor * max(dot(n, -uLightDir), 0.0);
        rgb *= ambient + diffuse;
    }
    rgb += vEmissive;
    float fog = clamp((distance(vWorld, uCameraPos) - uFogRange.x) /
                      max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0) * uFogColor.a;
    fragColor = vec4(mix(rgb, uFogColor.rgb, fog), base.a);
}
)";

const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform int uMode;
uniform sampler2D uTexture;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPos;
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
    float fog = clamp((distance(vWorld, uCameraPos) - uFogRange.x) /
                      max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0) * uFogColor.a;
    fragColor = vec4(mix(c.rgb, uFogColor.rgb, fog), c.a);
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
