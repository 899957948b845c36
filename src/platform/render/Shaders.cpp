/*
 * Holds the GLSL sources for drawing meshes, sprites and the sky, and turns them into four linked
 * programs, the mesh pair being built twice, without and with a texture. BuildPrograms asks
 * LinkProgram for each program in turn; LinkProgram has both stages compiled by Compile, which
 * first lets ForContext fit the source to GLES or desktop GL. Uniform locations are read only
 * after all four have linked. A failure travels back as id 0, with the driver's log in `error`
 * when the caller passed one. All of it needs a current GL context.
 */
#include "platform/render/Shaders.h"

#include <vector>

namespace {

// Light and fog are worked out per vertex, down to one colour to interpolate:
// the meshes are low-poly and flat shaded by their own normals, and a software
// rasteriser pays for every instruction and every interpolated value per pixel.
// TEXTURED builds the variant for meshes with a texture, which multiplies the
// lit colour before the emission and the fog are added.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmissive; // w: 1 when lit
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPos;
out vec4 vColor; // the final colour; TEXTURED: what the texture is multiplied by
#ifdef TEXTURED
out vec2 vUv;
out vec3 vAdd; // emission and fog, added after the texture
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 light = vec3(1.0);
    if (aEmissive.w > 0.5) {
        // The cofactor matrix turns normals as the inverse transpose does, up
        // to a scale the normalisation removes and the sign of the determinant.
        mat3 m = mat3(aModel);
        mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
        float handedness = dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0;
        vec3 n = normalize(cofactor * aNormal) * handedness;
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        light = ambient + uLightColor * max(dot(n, -uLightDir), 0.0);
    }
    float fog = clamp((distance(world.xyz, uCameraPos) - uFogRange.x) /
                      max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0) * uFogColor.a;
    vec3 lit = aColor.rgb * light * (1.0 - fog);
    vec3 add = aEmissive.rgb * (1.0 - fog) + uFogColor.rgb * fog;
#ifdef TEXTURED
    vColor = vec4(lit, aColor.a);
    vAdd = add;
    vUv = aUv;
#else
    vColor = vec4(lit + add, aColor.a);
#endif
    gl_Position = uViewProj * world;
}
)";

// The inputs under TEXTURED must match the outputs of kMeshVertex, so both stages have to be built
// with the same defines. At full fog vColor.rgb is 0 and vAdd is the fog colour, so the texture's
// colour disappears while its alpha still counts.
const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
in vec3 vAdd;
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 t = texture(uTexture, vUv);
    fragColor = vec4(t.rgb * vColor.rgb + vAdd, t.a * vColor.a);
#else
    fragColor = vColor;
#endif
}
)";

// The fog is mixed into the colour per vertex; only the coverage (the
// glyph, the soft disc) is worked out per pixel.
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
void main() {
    vUv = aUv;
    float fog = clamp((distance(aPosition, uCameraPos) - uFogRange.x) /
                      max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0) * uFogColor.a;
    vColor = vec4(mix(aColor.rgb, uFogColor.rgb, fog), aColor.a);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Mode 1 takes coverage from the texture's red channel, mode 2 from the distance to the middle of
// the quad; other modes keep the vertex colour. In mode 2, uv (0.5, 0.5) gives d = 0 and full
// alpha, d = 0.7 gives half, and the edge at (1, 0.5) gives d = 1 and none. Nearly transparent
// pixels are discarded, so they write no depth either.
const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform int uMode;
uniform sampler2D uTexture;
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
    fragColor = c;
}
)";

// A triangle that covers the screen, made from the vertex index alone; the
// gradient is linear in height, so the colour is worked out per vertex.
const char* kSkyVertex = R"(#version 300 es
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 vColor;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vColor = mix(uBottom, uTop, p.y * 0.5 + 0.5);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Vertices 0, 1 and 2 of the sky land at (-1,-1), (3,-1) and (-1,3). The last mixes with factor 2,
// beyond uTop, but interpolation brings that back to exactly uTop at the screen's upper edge, y =
// 1. With z = w = 1 the sky lies on the far plane.
const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The source with its version line for the context and `defines` after it.
std::string ForContext(const char* source, bool gles, const std::string& defines) {
    std::string s = source;
    const size_t eol = s.find('\n');
    // GLSL wants #version before anything else but comments and blank space, so the defines go
    // right behind that line. They must end in a newline of their own, or the next source line
    // would run into them.
    s.insert(eol + 1, defines);
    // `eol` still holds here because the insertion happened behind it. The newline itself is kept.
    if (!gles) s.replace(0, eol, "#version 330 core");
    return s;
}

// Returns a shader the caller must delete, or 0 with nothing left to free.
GLuint Compile(const GlApi& gl, GLenum stage, const char* source, bool gles,
               const std::string& defines, std::string* error) {
    std::string text = ForContext(source, gles, defines);
    const char* p = text.c_str();
    GLuint shader = gl.CreateShader(stage);
    gl.ShaderSource(shader, 1, &p, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so that an empty log still reads as a terminated string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    gl.GetShaderInfoLog(shader, length, nullptr, log.data());
    if (error) *error = std::string("shader does not compile: ") + log.data();
    gl.DeleteShader(shader);
    return 0;
}

} // namespace

// The caller owns the returned program. Each failing path frees what was created before it and
// returns 0.
GLuint LinkProgram(const GlApi& gl, const char* vs, const char* fs, bool gles, std::string* error,
                   const std::string& defines) {
    GLuint v = Compile(gl, GL_VERTEX_SHADER, vs, gles, defines, error);
    if (!v) return 0;
    GLuint f = Compile(gl, GL_FRAGMENT_SHADER, fs, gles, defines, error);
    if (!f) {
        gl.DeleteShader(v);
        return 0;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, v);
    gl.AttachShader(program, f);
    gl.LinkProgram(program);
    // A shader attached to a program is only marked for deletion and goes when the program does.
    // Doing this before the status check covers success and failure alike.
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    // A longer log is cut to 1023 characters and the terminator.
    char log[1024] = {};
    gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
    if (error) *error = std::string("shader does not link: ") + log;
    gl.DeleteProgram(program);
    return 0;
}

// Each link runs only if the one before it succeeded; otherwise its id becomes 0. That keeps the
// first error message from being overwritten and lets the sky's id, last in the chain, stand for
// all four. On failure the ids linked earlier stay in `p`.
bool BuildPrograms(const GlApi& gl, bool gles, Programs& p, std::string* error) {
    p.mesh.id = LinkProgram(gl, kMeshVertex, kMeshFragment, gles, error);
    p.texturedMesh.id =
        p.mesh.id ? LinkProgram(gl, kMeshVertex, kMeshFragment, gles, error, "#define TEXTURED\n")
                  : 0;
    p.sprite.id =
        p.texturedMesh.id ? LinkProgram(gl, kSpriteVertex, kSpriteFragment, gles, error) : 0;
    p.sky.id = p.sprite.id ? LinkProgram(gl, kSkyVertex, kSkyFragment, gles, error) : 0;
    if (!p.sky.id) return false;
    auto at = [&](GLuint program, const char* name) {
        return gl.GetUniformLocation(program, name);
    };
    // The untextured variant has no uTexture, so its location is -1, which GL's uniform setters
    // silently ignore. One loop can therefore serve both variants.
    for (MeshProgram* mesh : {&p.mesh, &p.texturedMesh}) {
        mesh->viewProj = at(mesh->id, "uViewProj");
        mesh->texture = at(mesh->id, "uTexture");
        mesh->lightDir = at(mesh->id, "uLightDir");
        mesh->lightColor = at(mesh->id, "uLightColor");
        mesh->ambientSky = at(mesh->id, "uAmbientSky");
        mesh->ambientGround = at(mesh->id, "uAmbientGround");
        mesh->fogColor = at(mesh->id, "uFogColor");
        mesh->fogRange = at(mesh->id, "uFogRange");
        mesh->cameraPos = at(mesh->id, "uCameraPos");
    }
    // Locations belong to one program, so names shared with the mesh shaders are looked up again.
    p.sprite.viewProj = at(p.sprite.id, "uViewProj");
    p.sprite.mode = at(p.sprite.id, "uMode");
    p.sprite.texture = at(p.sprite.id, "uTexture");
    p.sprite.fogColor = at(p.sprite.id, "uFogColor");
    p.sprite.fogRange = at(p.sprite.id, "uFogRange");
    p.sprite.cameraPos = at(p.sprite.id, "uCameraPos");
    p.sky.top = at(p.sky.id, "uTop");
    p.sky.bottom = at(p.sky.id, "uBottom");
    return true;
}
