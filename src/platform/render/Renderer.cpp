/*
 * Draws a world's render components with OpenGL, either straight into the window or into an
 * off-screen buffer that can be copied to it and read back. Create loads GL and builds the
 * programs, meshes and font once; Render then runs Frame. Frame picks a camera, culls and sorts
 * the mesh renderers, uploads their instances in drawing order, and draws opaque meshes, sky,
 * sprites and transparent meshes, then the UI and the overlay. The draw calls address the shared
 * instance and sprite buffers by position, so filling order and drawing order must agree. The
 * window's GL context has to be current throughout.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/DebugLineGeometry.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlApi.h"
#include "platform/render/Mesh.h"
#include "platform/render/Render.h"
#include "platform/render/RenderState.h"
#include "platform/render/Shaders.h"
#include "platform/render/SpriteGeometry.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/UiPass.h"
#include "platform/render/Window.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <tuple>

// Shadows are blob shadows (BlobShadow: a soft disc under a figure) rather than
// a shadow map: the scenes are figures standing on flat platforms, the discs
// cost one blended draw call for all of them and no extra depth pass, which
// matters on phone GPUs, and they never flicker or alias.

namespace {

// Must equal the number of MeshKind values: Init casts 0 to 7 to a kind, and DrawInstances uses
// the kind as an array index.
constexpr int kMeshKinds = 8;

// Per-instance data of the mesh program: model matrix, colour, emission (rgb)
// and whether the light shades it (w: 1 or 0).
struct Instance {
    // Copied to the GPU byte for byte, so this layout and the attribute offsets in DrawInstances
    // go together: 24 floats, 96 bytes, with the colour at byte 64 and the emission at byte 80.
    float model[16];
    float color[4];
    float emissive[4];
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    int triangles = 0;
};

// Instanced draws group renderers by what the shader cannot vary per instance.
struct BatchKey {
    int mesh;
    GLuint texture;
    MeshDetail detail;
    bool operator<(const BatchKey& o) const {
        // The order itself means nothing for drawing. It lets the key serve in a std::map, and
        // Frame treats two keys as equal when neither is less than the other.
        return std::tie(mesh, texture, detail) < std::tie(o.mesh, o.texture, o.detail);
    }
};

// The opaque renderers of one batch with their distances from the camera.
struct Batch {
    // A batch is created together with its first item, so `items` is not empty when Frame reads
    // its front after sorting.
    BatchKey key;
    std::vector<std::pair<float, Instance>> items;
    float nearest = 0; // once sorted
};

// Round shapes fewer pixels across than these get coarse, tiny and micro meshes.
constexpr float kCoarseBelowPixels = 64, kTinyBelowPixels = 20, kMicroBelowPixels = 8;

// Boxes, planes and quads have one form only.
bool HasCoarseForm(MeshKind kind) {
    // Leaving these at Fine keeps near and far cubes in one batch; other details would split the
    // batch though the geometry is the same.
    return kind != MeshKind::Cube && kind != MeshKind::Plane && kind != MeshKind::Quad;
}

// Pixels per world unit at `distance` from the camera.
float PixelsPerUnit(const Camera& camera, int frameHeight, float distance) {
    // With a 60 degree view, a frame 1280 pixels high and a distance of 10, half the view is 5.77
    // units high, which gives about 111 pixels per unit. The lower limits avoid dividing by zero;
    // a mesh at the camera's own position gets a huge value and so the fine form.
    if (camera.orthographic) return frameHeight / (2 * std::max(camera.orthographicSize, 1e-4f));
    const float halfHeight = distance * std::tan(camera.fieldOfView * Mathf::Deg2Rad / 2);
    return frameHeight / (2 * std::max(halfHeight, 1e-4f));
}

// The length of a column of the model matrix: how much it stretches that axis.
float AxisLength(const Matrix4x4& model, int c) {
    // The first index of `m` is the column, so m[0] to m[2] are the object's axes in the world and
    // m[3] is its position.
    return std::sqrt(model.m[c][0] * model.m[c][0] + model.m[c][1] * model.m[c][1] +
                     model.m[c][2] * model.m[c][2]);
}

// How many pixels across the round part of the mesh is, as the object's scale
// stretches it: the divisions around a shape's axis only show across its
// width, so a long thin cylinder (an arrow's shaft) counts by its thickness.
float RoundSize(MeshKind kind, const Matrix4x4& model) {
    // The round shapes are 1 across before scaling, so the axis length is already their width. The
    // torus is the exception: its ring radius of 0.5 plus the tube's 0.15 makes 0.65, or 1.3
    // across. A sphere is round about every axis, so its y stretch counts too.
    const float across = std::max(AxisLength(model, 0), AxisLength(model, 2)); // about y
    switch (kind) {
    case MeshKind::Sphere:
        return std::max(across, AxisLength(model, 1));
    case MeshKind::Torus:
        return across * 1.3f;
    default:
        return across;
    }
}

// The radius of a sphere about the mesh's origin that holds all of it, unscaled.
float BoundingRadius(MeshKind kind) {
    // The distance to the farthest point, rounded up so that culling does not cut a corner off.
    // The cube's half diagonal is sqrt(0.75) = 0.8660, the cylinder's rim lies at sqrt(0.25 + 1) =
    // 1.1180, and the plane's corner at 5 * sqrt(2) = 7.0711. A change of size in BuildMesh needs
    // a change here.
    switch (kind) {
    case MeshKind::Cube:
        return 0.867f;
    case MeshKind::Sphere:
        return 0.5f;
    case MeshKind::Capsule:
    case MeshKind::Cylinder:
        return 1.119f;
    case MeshKind::Torus:
        return 0.668f;
    case MeshKind::Plane:
        return 7.072f;
    default:
        return 0.708f; // cone, quad
    }
}

// The camera's view volume as six planes from its view-projection matrix; a
// mesh wholly outside one of them is not drawn (it would cost its vertices).
class Frustum {
public:
    explicit Frustum(const Matrix4x4& viewProj) {
        // Reads the matrix by row and column, although it is stored column first.
        auto row = [&](int i, int j) { return viewProj.m[j][i]; };
        // The planes come in pairs, two for each axis. For k = 3 the axis is 1 and the sign is -1,
        // so the plane is row 3 minus row 1: it holds points with y <= w.
        for (int k = 0; k < 6; ++k) {
            const int axis = k / 2;
            const float sign = k % 2 ? -1.0f : 1.0f;
            for (int j = 0; j < 4; ++j)
                planes_[k][j] = row(3, j) + sign * row(axis, j); // -w <= x, y, z <= w
            // Dividing by the normal's length turns the plane equation into a distance in world
            // units, which Touches can compare with a radius.
            const float n =
                std::sqrt(planes_[k][0] * planes_[k][0] + planes_[k][1] * planes_[k][1] +
                          planes_[k][2] * planes_[k][2]);
            for (float& v : planes_[k])
                v /= std::max(n, 1e-12f);
        }
    }
    // Errs towards drawing: a sphere beyond a corner of the view may lie outside no single plane
    // and still pass, which costs some vertices but loses nothing visible.
    bool Touches(Vector3 centre, float radius) const {
        for (const auto& p : planes_)
            if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
        return true;
    }

private:
    std::array<std::array<float, 4>, 6> planes_{};
};

// A run of `sprites` drawn by one call; `first` and `count` are in vertices, three to a triangle.
struct SpriteRange {
    GLint first;
    GLsizei count;
    SpriteMode mode;
    GLuint texture;
};

// Packs what may differ between instances of one batch. Opaque materials get alpha 1 whatever
// their colour says, and the emission's fourth number carries the `lit` switch.
Instance MakeInstance(const MeshRenderer& r) {
    Instance in;
    std::memcpy(in.model, &r.object().localToWorldMatrix().m[0][0], sizeof in.model);
    const Material& m = r.material();
    const Color c = m.color, e = m.emissive;
    const float color[4] = {c.r, c.g, c.b, m.transparent ? c.a : 1.0f};
    const float emissive[4] = {e.r, e.g, e.b, m.lit ? 1.0f : 0.0f};
    std::memcpy(in.color, color, sizeof color);
    std::memcpy(in.emissive, emissive, sizeof emissive);
    return in;
}

// The sun and the sky of the scene loaded last (a level over the main scene)
// set the look; the main scene's apply again once the level is gone.
template <class K> const K* Newest(const ComponentRegistry& live) {
    // Takes the last entry of the registry's list. Null when there is none: Frame then uses
    // DefaultSettings, and SetMeshUniforms a black light.
    const std::vector<K*> all = live.All<K>();
    return all.empty() ? nullptr : all.back();
}

// A static object, so the reference Frame holds stays valid; it carries the default values from
// Render.h.
const RenderSettings& DefaultSettings() {
    static const RenderSettings defaults;
    return defaults;
}

} // namespace

struct Renderer::Impl {
    // Not owned. The renderer asks it for its size each frame, so the window must outlive the
    // renderer.
    Window* window = nullptr;
    RendererOptions options;
    GlApi gl;
    Programs programs;
    // Lets DrawInstances skip needless program switches. The sky and sprite passes bind their own
    // programs without updating it, so SetMeshUniforms must run again before meshes are drawn
    // after them.
    GLuint currentProgram = 0; // of the mesh batches drawn last
    std::array<std::array<GpuMesh, kMeshKinds>, kMeshDetails> meshes; // by detail, then kind
    GLuint instanceVbo = 0, spriteVao = 0, spriteVbo = 0, emptyVao = 0;
    GLuint whiteTexture = 0, fontTexture = 0;
    // These stay 0 until EnsureTarget first runs, which it does not when frames go straight to the
    // window.
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    int width = 0, height = 0;
    FontAtlas font;
    std::map<std::string, GLuint> textures;
    TextureCache images; // textures made in code
    std::vector<std::function<void(World&, std::vector<Billboard>&)>> billboardSources;
    std::vector<Billboard> billboards;
    std::function<void(int, int)> overlay;
    std::function<void(World&, int, int, UiDrawList&)> uiPass;
    UiDrawList uiList;
    UiPass uiDrawer;
    RenderStats stats;

    std::vector<Batch> opaque; // of the frame being drawn
    std::vector<Instance> instances;
    std::vector<SpriteVertex> sprites;
    std::vector<SpriteRange> spriteRanges;

    // Needs the GL context to be current still.
    ~Impl();
    bool Init(std::string* error);
    void UploadMesh(GpuMesh& gpu, const MeshData& data);
    bool EnsureTarget(int w, int h);
    GLuint Texture(World& world, const std::string& path);
    void Frame(World& world);
    // Clears the frame: colour too unless the sky will cover what meshes leave.
    void Clear(const Camera* camera, const RenderSettings& env);
    // The sky's gradient on every pixel no opaque mesh covered (depth at the far plane).
    void DrawSky(const RenderSettings& env);
    // Sets the uniforms of both mesh programs for the frame.
    void SetMeshUniforms(const Camera& camera, const Matrix4x4& viewProj, World& world,
                         const RenderSettings& env);
    void DrawInstances(const BatchKey& key, size_t first, size_t count);
    void BuildSprites(World& world, const Camera& camera);
    // Draws spriteRanges[begin, end); the first call of a frame uploads the vertices.
    void DrawSprites(const Matrix4x4& viewProj, const Camera& camera, const RenderSettings& env,
                     size_t begin, size_t end, bool upload);
};

Renderer::Impl::~Impl() {
    // Init can fail while loading GL, and then there is no function to call. After a later failure
    // the names not yet created are 0, which GL's delete calls ignore.
    if (!gl.DeleteBuffers) return;
    for (auto& set : meshes)
        for (GpuMesh& m : set) {
            gl.DeleteVertexArrays(1, &m.vao);
            gl.DeleteBuffers(1, &m.vbo);
            gl.DeleteBuffers(1, &m.ibo);
        }
    gl.DeleteBuffers(1, &instanceVbo);
    gl.DeleteBuffers(1, &spriteVbo);
    gl.DeleteVertexArrays(1, &spriteVao);
    gl.DeleteVertexArrays(1, &emptyVao);
    gl.DeleteTextures(1, &whiteTexture);
    gl.DeleteTextures(1, &fontTexture);
    // Paths that could not be read share whiteTexture, deleted above; GL ignores a name that is no
    // longer a texture.
    for (auto& [path, t] : textures)
        gl.DeleteTextures(1, &t);
    images.Release(gl);
    uiDrawer.Release(gl);
    gl.DeleteFramebuffers(1, &fbo);
    gl.DeleteRenderbuffers(1, &colorRb);
    gl.DeleteRenderbuffers(1, &depthRb);
    for (GLuint p :
         {programs.mesh.id, programs.texturedMesh.id, programs.sprite.id, programs.sky.id})
        gl.DeleteProgram(p);
}

// Interleaves each vertex as 8 floats: position at byte 0, normal at 12, UV at 24, with a stride
// of 32. Needs as many normals and UVs as positions.
void Renderer::Impl::UploadMesh(GpuMesh& gpu, const MeshData& data) {
    std::vector<float> v;
    v.reserve(data.positions.size() * 8);
    for (size_t i = 0; i < data.positions.size(); ++i) {
        const Vector3 p = data.positions[i], n = data.normals[i];
        const Vector2 uv = data.uvs[i];
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    gl.GenVertexArrays(1, &gpu.vao);
    gl.BindVertexArray(gpu.vao);
    gl.GenBuffers(1, &gpu.vbo);
    gl.BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    gl.EnableVertexAttribArray(kPosition);
    gl.VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl.EnableVertexAttribArray(kNormal);
    gl.VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(3 * sizeof(float)));
    gl.EnableVertexAttribArray(kUv);
    gl.VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(6 * sizeof(float)));
    // These attributes advance once per instance instead of once per vertex. Their pointers are
    // not set here, because DrawInstances aims them at a different part of the instance buffer for
    // each draw.
    for (GLuint a = kModel; a <= kEmissive; ++a) {
        gl.EnableVertexAttribArray(a);
        gl.VertexAttribDivisor(a, 1);
    }
    gl.GenBuffers(1, &gpu.ibo);
    // The vertex array records this binding, so the index buffer must be bound while the array is,
    // and the array is released only afterwards.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                  data.indices.data(), GL_STATIC_DRAW);
    gl.BindVertexArray(0);
    gpu.indexCount = GLsizei(data.indices.size());
    gpu.triangles = data.triangleCount();
}

// Trouble with GL or the shaders ends the start with false; a font that cannot be loaded is
// logged, and the renderer runs on without labels.
bool Renderer::Impl::Init(std::string* error) {
    if (!gl.Load(error)) return false;
    if (!BuildPrograms(gl, window->gles(), programs, error)) return false;
    // Uploads all 8 kinds in all 4 details, 32 meshes, so that choosing a detail while drawing is
    // just an array lookup.
    for (int k = 0; k < kMeshKinds; ++k) {
        for (int d = 0; d < kMeshDetails; ++d)
            UploadMesh(meshes[size_t(d)][size_t(k)], BuildMesh(MeshKind(k), MeshDetail(d)));
    }
    gl.GenBuffers(1, &instanceVbo);

    gl.GenVertexArrays(1, &spriteVao);
    gl.BindVertexArray(spriteVao);
    gl.GenBuffers(1, &spriteVbo);
    // The attribute pointers below remember the buffer bound here. DrawSprites can therefore
    // refill spriteVbo each frame without setting them again.
    gl.BindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    const GLsizei stride = sizeof(SpriteVertex);
    gl.EnableVertexAttribArray(kPosition);
    gl.VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl.EnableVertexAttribArray(kUv);
    gl.VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
    gl.EnableVertexAttribArray(kColor);
    gl.VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(offsetof(SpriteVertex, r)));
    gl.BindVertexArray(0);
    // The sky's triangle has no vertex attributes, but a core profile still wants a vertex array
    // bound to draw.
    gl.GenVertexArrays(1, &emptyVao);

    // Stands for "no texture": its id marks untextured batches in DrawInstances, and unreadable
    // images fall back to it.
    const uint8_t white[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &whiteTexture);
    gl.BindTexture(GL_TEXTURE_2D, whiteTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps; as none are uploaded, the filter has to be
    // set or the texture would count as incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    std::string fontError;
    if (font.Load(options.fontPath, &fontError)) {
        gl.GenTextures(1, &fontTexture);
        gl.BindTexture(GL_TEXTURE_2D, fontTexture);
        // Atlas rows are one byte per pixel and tightly packed, while GL assumes rows padded to 4
        // bytes unless told otherwise.
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED,
                      GL_UNSIGNED_BYTE, font.pixels().data());
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        Log::Error("Renderer: " + fontError + "; text labels are not drawn");
    }
    return true;
}

// Makes the off-screen buffer w x h. The GL names are created once, and a change of size only
// gives them new storage. Returns false for an empty size, which makes Frame skip drawing.
bool Renderer::Impl::EnsureTarget(int w, int h) {
    if (w <= 0 || h <= 0) return false;
    if (fbo && w == width && h == height) return true;
    if (!fbo) {
        gl.GenFramebuffers(1, &fbo);
        gl.GenRenderbuffers(1, &colorRb);
        gl.GenRenderbuffers(1, &depthRb);
    }
    gl.BindRenderbuffer(GL_RENDERBUFFER, colorRb);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depthRb);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               depthRb);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer: the frame buffer of " + std::to_string(w) + "x" + std::to_string(h) +
                   " is incomplete");
        // With a size of 0 the early return above cannot match, so the next frame tries again, and
        // ReadPixels reports that there is no frame.
        width = height = 0;
        return false;
    }
    width = w;
    height = h;
    return true;
}

// Reads an image the first time its path is asked for and keeps it until the renderer goes; a file
// changed on disk later is not read again.
GLuint Renderer::Impl::Texture(World& world, const std::string& path) {
    if (path.empty()) return whiteTexture;
    auto it = textures.find(path);
    if (it != textures.end()) return it->second;
    GLuint id = whiteTexture;
    int w = 0, h = 0, n = 0;
    const std::string full = world.assetsDir() + "/" + path;
    // The last argument asks for four channels whatever the file holds, so the upload can always
    // be RGBA; `n` receives the file's own count.
    if (stbi_uc* pixels = stbi_load(full.c_str(), &w, &h, &n, 4)) {
        gl.GenTextures(1, &id);
        gl.BindTexture(GL_TEXTURE_2D, id);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        stbi_image_free(pixels);
    } else {
        Log::Error("Renderer: cannot read the texture " + path + ": " + stbi_failure_reason());
    }
    textures.emplace(path, id); // a missing texture is reported once and drawn white
    return id;
}

void Renderer::Impl::Clear(const Camera* camera, const RenderSettings& env) {
    const bool sky = camera && camera->clearFlags == CameraClear::Sky;
    Color bg = camera ? camera->backgroundColor : env.skyBottom;
    gl.ClearColor(bg.r, bg.g, bg.b, 1);
    // With a sky the colour buffer keeps its old content for now, and DrawSky overwrites whatever
    // the opaque meshes leave.
    gl.Clear((sky ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::Impl::DrawSky(const RenderSettings& env) {
    // Drawn after the opaque meshes, so the depth test skips every covered pixel.
    gl.Enable(GL_DEPTH_TEST);
    // The sky lies at the far plane, the same depth the buffer was cleared to, so a strict "less"
    // test would reject it everywhere.
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_BLEND);
    const SkyProgram& p = programs.sky;
    gl.UseProgram(p.id);
    gl.Uniform4f(p.top, env.skyTop.r, env.skyTop.g, env.skyTop.b, 1);
    gl.Uniform4f(p.bottom, env.skyBottom.r, env.skyBottom.g, env.skyBottom.b, 1);
    gl.BindVertexArray(emptyVao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.DepthMask(GL_TRUE);
    stats.drawCalls++;
    stats.triangles++;
}

// Uniforms belong to a program, so both mesh programs get the full set. Without a Light the
// default direction stands and the light's colour is black.
void Renderer::Impl::SetMeshUniforms(const Camera& camera, const Matrix4x4& viewProj, World& world,
                                     const RenderSettings& env) {
    Vector3 dir(0.3f, -0.8f, 0.5f);
    Color light = Color::black();
    if (const Light* sun = Newest<Light>(world.components())) {
        dir = sun->object().forward();
        light = sun->color * sun->intensity;
    }
    dir = dir.normalized();
    const Vector3 eye = camera.object().position();
    for (const MeshProgram* program : {&programs.mesh, &programs.texturedMesh}) {
        const MeshProgram& p = *program;
        gl.UseProgram(p.id);
        gl.UniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
        gl.Uniform1i(p.texture, 0);
        gl.Uniform3f(p.lightDir, dir.x, dir.y, dir.z);
        gl.Uniform3f(p.lightColor, light.r, light.g, light.b);
        gl.Uniform3f(p.ambientSky, env.ambientSky.r, env.ambientSky.g, env.ambientSky.b);
        gl.Uniform3f(p.ambientGround, env.ambientGround.r, env.ambientGround.g,
                     env.ambientGround.b);
        // The fourth number is the fog switch, not an alpha.
        gl.Uniform4f(p.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b,
                     env.fog ? 1.0f : 0.0f);
        gl.Uniform2f(p.fogRange, env.fogStart, env.fogEnd);
        gl.Uniform3f(p.cameraPos, eye.x, eye.y, eye.z);
    }
    // Must name the program the loop bound last; if the order in the loop changes, this has to
    // change with it.
    currentProgram = programs.texturedMesh.id;
}

void Renderer::Impl::DrawInstances(const BatchKey& key, size_t first, size_t count) {
    const GpuMesh& mesh = meshes[size_t(key.detail)][size_t(key.mesh)];
    // The plain white texture is not sampled: those meshes use the program without one.
    const bool textured = key.texture != whiteTexture;
    const MeshProgram& p = textured ? programs.texturedMesh : programs.mesh;
    if (currentProgram != p.id) {
        gl.UseProgram(p.id);
        currentProgram = p.id;
    }
    if (textured) {
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, key.texture);
    }
    gl.BindVertexArray(mesh.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = sizeof(Instance);
    // The draw call starts at instance 0 of whatever the pointers show, so the pointers are moved
    // instead. For first = 5 the base is 5 * 96 = 480: the model's columns start at 480, 496, 512
    // and 528, the colour at 544 and the emission at 560.
    const size_t base = first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
        gl.VertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
    gl.VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(base + offsetof(Instance, color)));
    gl.VertexAttribPointer(kEmissive, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(base + offsetof(Instance, emissive)));
    gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                             GLsizei(count));
    stats.drawCalls++;
    stats.triangles += mesh.triangles * int(count);
    stats.instances += int(count);
}

// Rebuilds the vertices of everything that is not a mesh into one list, in the order shadows,
// lines with trails and debug lines, billboards, text. Each group becomes at most one range and so
// one draw call.
void Renderer::Impl::BuildSprites(World& world, const Camera& camera) {
    sprites.clear();
    spriteRanges.clear();
    const Viewer viewer{camera.object().position(), camera.object().forward(), camera.orthographic};
    // Ends a group: whatever was added since `from` becomes a range, and a group that added
    // nothing leaves none.
    auto close = [&](SpriteMode mode, GLuint texture, size_t from) {
        if (sprites.size() > from)
            spriteRanges.push_back({GLint(from), GLsizei(sprites.size() - from), mode, texture});
    };

    size_t from = sprites.size();
    world.components().ForEach<BlobShadow>([&](BlobShadow& s) {
        Vector3 p = s.object().position() + Vector3(0, s.height, 0);
        // Spans the world's x and z axes, so the disc stays level however its object is turned.
        AddQuad(sprites, p, Vector3::right() * s.radius, Vector3::forward() * s.radius,
                Color(0, 0, 0, s.opacity));
    });
    close(kSpriteDisc, whiteTexture, from);

    from = sprites.size();
    std::vector<Vector3> points;
    std::vector<float> widths;
    std::vector<Color> colors;
    world.components().ForEach<LineRenderer>([&](LineRenderer& l) {
        points.clear();
        for (Vector3 p : l.positions)
            points.push_back(l.useWorldSpace ? p : l.object().TransformPoint(p));
        widths.assign(points.size(), l.width);
        colors.assign(points.size(), l.color);
        AddRibbon(sprites, points, widths, colors, viewer);
    });
    const float now = float(world.clock().time);
    // The width and colour of a point follow its age. With time = 0.5, a point laid 0.2 s ago has
    // age 0.4, and a width going from 0.2 to 0 is then 0.12. A lifetime of 0 or less gives age 1,
    // which avoids the division.
    world.components().ForEach<TrailRenderer>([&](TrailRenderer& t) {
        points.clear();
        widths.clear();
        colors.clear();
        for (const TrailRenderer::Point& p : t.points()) {
            // 0 at the newest point, 1 at a point about to expire.
            float age = t.time > 0 ? Mathf::Clamp01((now - p.time) / t.time) : 1;
            points.push_back(p.position);
            widths.push_back(Mathf::Lerp(t.startWidth, t.endWidth, age));
            colors.push_back(Color::Lerp(t.startColor, t.endColor, age));
        }
        AddRibbon(sprites, points, widths, colors, viewer);
    });
    // Shares the range of lines and trails, so it must come before that range is closed.
    AddDebugLines(sprites, camera);
    close(kSpriteColor, whiteTexture, from);

    from = sprites.size();
    const Vector3 camRight = camera.object().right(), camUp = camera.object().up();
    // The sources run in the order they were added, in the middle of a frame, and each is handed
    // an emptied list.
    for (auto& source : billboardSources) {
        billboards.clear();
        source(world, billboards);
        for (const Billboard& b : billboards)
            AddQuad(sprites, b.position, camRight * (b.size * 0.5f), camUp * (b.size * 0.5f),
                    b.color);
    }
    close(kSpriteDisc, whiteTexture, from);

    from = sprites.size();
    if (font.loaded()) {
        world.components().ForEach<TextLabel>([&](TextLabel& label) {
            if (label.text.empty()) return;
            const SceneObject& o = label.object();
            const Vector3 scale = o.lossyScale();
            // World units per atlas pixel. The object's x and y scale then stretch the text
            // separately.
            const float px = label.fontSize / FontAtlas::kPixelHeight;
            Vector3 right = label.billboard ? camRight : o.right();
            Vector3 up = label.billboard ? camUp : o.up();
            // The cast relies on TextAnchor having the same values as TextAlignment: 0 left, 1
            // centre, 2 right.
            AddText(sprites, font, label.text, TextAnchor(int(label.alignment)), o.position(),
                    right * (px * scale.x), up * (px * scale.y), label.color);
        });
    }
    close(kSpriteText, fontTexture, from);
}

void Renderer::Impl::DrawSprites(const Matrix4x4& viewProj, const Camera& camera,
                                 const RenderSettings& env, size_t begin, size_t end, bool upload) {
    // Returns before the upload as well, so a call with an empty span leaves the buffer as it was;
    // Frame allows for this in its second call.
    if (begin >= end) return;
    const SpriteProgram& p = programs.sprite;
    gl.UseProgram(p.id);
    gl.UniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
    gl.Uniform1i(p.texture, 0);
    gl.Uniform4f(p.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b, env.fog ? 1.0f : 0.0f);
    gl.Uniform2f(p.fogRange, env.fogStart, env.fogEnd);
    const Vector3 eye = camera.object().position();
    gl.Uniform3f(p.cameraPos, eye.x, eye.y, eye.z);
    gl.BindVertexArray(spriteVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    if (upload)
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(sprites.size() * sizeof(SpriteVertex)),
                      sprites.data(), GL_STREAM_DRAW);
    // Ribbons and labels that do not face the camera can be seen from behind. Frame turns culling
    // on again before transparent meshes.
    gl.Disable(GL_CULL_FACE);
    gl.ActiveTexture(GL_TEXTURE0);
    // Mode and texture are set per draw call, which is why vertices are split into ranges.
    for (size_t i = begin; i < end; ++i) {
        const SpriteRange& r = spriteRanges[i];
        gl.Uniform1i(p.mode, r.mode);
        gl.BindTexture(GL_TEXTURE_2D, r.texture);
        gl.DrawArrays(GL_TRIANGLES, r.first, r.count);
        stats.drawCalls++;
        stats.triangles += r.count / 3;
    }
}

void Renderer::Impl::Frame(World& world) {
    // Reset before any early return, so a skipped frame reports zeros instead of the previous
    // frame's numbers.
    stats = {};
    images.Prune(gl);
    // Drawing straight into the window saves a copy but ignores the size in the options. keepFrame
    // forces the off-screen buffer, which ReadPixels needs.
    const bool direct = options.toWindow && !options.keepFrame;
    const int w = options.width > 0 && !direct ? options.width : window->width();
    const int h = options.height > 0 && !direct ? options.height : window->height();
    if (direct) {
        if (w <= 0 || h <= 0) return;
        width = w;
        height = h;
    } else if (!EnsureTarget(w, h)) {
        return;
    }
    // Bound here in any case, because EnsureTarget returns without binding when the size has not
    // changed.
    gl.BindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : fbo);
    gl.Viewport(0, 0, width, height);

    const ComponentRegistry& live = world.components();
    const RenderSettings* settings = Newest<RenderSettings>(live);
    const RenderSettings& env = settings ? *settings : DefaultSettings();
    Camera* camera =
        live.FindFirst<Camera>([](const Camera& c) { return c.object().CompareTag("MainCamera"); });
    if (!camera) camera = live.First<Camera>();
    // GL's clear obeys the depth mask; with writing off, the old depth would stay.
    gl.DepthMask(GL_TRUE);
    Clear(camera, env);
    // Without a camera the frame ends here, before the UI pass and the overlay.
    if (!camera) return;
    const bool sky = camera->clearFlags == CameraClear::Sky;
    // Comes before the matrices, so that the camera's aspect already fits this frame's size.
    camera->SetPixelSize(width, height);
    RenderState::currentCamera = camera;
    const Matrix4x4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();

    // Opaque renderers grouped per batch; transparent ones after, far to near.
    std::map<BatchKey, size_t> batchOf; // index in `opaque`
    opaque.clear();
    std::vector<std::tuple<float, BatchKey, Instance>> transparent;
    const Vector3 eye = camera->object().position();
    const Frustum view(viewProj);
    // The texture is looked up before the culling test, so an image is loaded even while its
    // renderer is out of view.
    world.components().ForEach<MeshRenderer>([&](MeshRenderer& r) {
        const Material& m = r.material();
        const GLuint texture =
            m.mainTexture ? images.Get(gl, m.mainTexture) : Texture(world, m.texture);
        const Matrix4x4& model = r.object().localToWorldMatrix();
        const Vector3 at(model.m[3][0], model.m[3][1], model.m[3][2]);
        // The bounding sphere grows with the most stretched axis: a cylinder scaled by (0.1, 2,
        // 0.1) is tested with a radius of 1.119 * 2 = 2.238.
        const float scale =
            std::max({AxisLength(model, 0), AxisLength(model, 1), AxisLength(model, 2)});
        if (!view.Touches(at, BoundingRadius(r.mesh) * scale)) return;
        const float distance = Vector3::Distance(eye, at);
        MeshDetail detail = MeshDetail::Fine;
        // A sphere 1 unit across, seen at 60 degrees in a frame 1280 high, covers about 28 pixels
        // at distance 40 (Coarse), 11 at 100 (Tiny) and 5.5 at 200 (Micro). The smallest limit is
        // tested first, since a tiny size is below all three.
        if (HasCoarseForm(r.mesh)) {
            const float pixels =
                RoundSize(r.mesh, model) * PixelsPerUnit(*camera, height, distance);
            if (pixels < kMicroBelowPixels)
                detail = MeshDetail::Micro;
            else if (pixels < kTinyBelowPixels)
                detail = MeshDetail::Tiny;
            else if (pixels < kCoarseBelowPixels)
                detail = MeshDetail::Coarse;
        }
        BatchKey key{int(r.mesh), texture, detail};
        // Blending needs one order across all transparent meshes, so these are not gathered into
        // batches; each keeps its key for the run search below.
        if (m.transparent) {
            transparent.emplace_back(distance, key, MakeInstance(r));
            return;
        }
        // The size of `opaque` before the push is the index the new batch will get. Indices stay
        // good when the vector grows, where pointers would not.
        auto [it, added] = batchOf.try_emplace(key, opaque.size());
        if (added) opaque.push_back({key, {}});
        opaque[it->second].items.emplace_back(distance, MakeInstance(r));
    });
    // Near to far, within batches and batch by batch from each one's nearest,
    // so that the depth test turns away what lies behind before it is shaded.
    auto nearer = [](const auto& a, const auto& b) { return a.first < b.first; };
    for (Batch& b : opaque) {
        // A stable sort keeps renderers at equal distance in the order they were walked.
        std::stable_sort(b.items.begin(), b.items.end(), nearer);
        b.nearest = b.items.front().first;
    }
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](auto& a, auto& b) { return std::get<0>(a) > std::get<0>(b); });
    // Opaque batches first, then the transparent meshes, exactly as drawn below. With batches of 3
    // and 2 the second starts at instance 3 and the transparent ones at 5.
    instances.clear();
    for (const Batch& b : opaque)
        for (const auto& item : b.items)
            instances.push_back(item.second);
    for (auto& t : transparent)
        instances.push_back(std::get<2>(t));
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)),
                  instances.data(), GL_STREAM_DRAW);

    // Meshes wind clockwise on screen when seen from outside (left-handed world).
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CW);
    gl.Disable(GL_BLEND);
    SetMeshUniforms(*camera, viewProj, world, env);
    // After the loop `first` is the number of opaque instances, which is where the transparent
    // ones begin.
    size_t first = 0;
    for (const Batch& b : opaque) {
        DrawInstances(b.key, first, b.items.size());
        first += b.items.size();
    }
    // After the opaque meshes but before anything blended, which needs the sky behind it in place.
    if (sky) DrawSky(env);

    BuildSprites(world, *camera);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are still hidden by opaque ones but write no depth, so they do not cut each
    // other out.
    gl.DepthMask(GL_FALSE);
    // Blob shadows lie on the floor, under everything transparent.
    const size_t shadows =
        !spriteRanges.empty() && spriteRanges.front().mode == kSpriteDisc ? 1 : 0;
    DrawSprites(viewProj, *camera, env, 0, shadows, true);
    if (!transparent.empty()) {
        // The sky and shadow passes may have bound other programs, so this also puts
        // currentProgram right again.
        SetMeshUniforms(*camera, viewProj, world, env);
        gl.Enable(GL_CULL_FACE);
        // Neighbours in the far-to-near order that share a batch go in one
        // instanced draw, which keeps their order.
        auto same = [](const BatchKey& a, const BatchKey& b) { return !(a < b) && !(b < a); };
        // Keys in the order A A B A give draws of 2, 1 and 1: the last A cannot join the first two
        // without passing B.
        for (size_t i = 0, run = 1; i < transparent.size(); i += run) {
            const BatchKey& key = std::get<1>(transparent[i]);
            run = 1;
            while (i + run < transparent.size() && same(std::get<1>(transparent[i + run]), key))
                ++run;
            DrawInstances(key, first + i, run);
        }
    }
    // Uploads only when the shadow call had no range to draw and so returned without uploading.
    DrawSprites(viewProj, *camera, env, shadows, spriteRanges.size(), shadows == 0);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
    // The UI pass and the overlay below therefore run with no current camera.
    RenderState::currentCamera = nullptr;
    if (uiPass) {
        uiList.Clear();
        uiPass(world, width, height, uiList);
        uiDrawer.Draw(gl, window->gles(), images, whiteTexture, uiList, width, height, stats);
    }
    // Runs before the copy to the window, so the overlay is part of the copied picture.
    if (overlay) overlay(width, height);

    if (options.toWindow && !direct) {
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Stretches the frame to the window when their sizes differ: 720 x 1280 into 1080 x 1920
        // is a scale of 1.5. Only colour is copied, as GL does not allow linear filtering for
        // depth or stencil.
        gl.BlitFramebuffer(0, 0, width, height, 0, 0, window->width(), window->height(),
                           GL_COLOR_BUFFER_BIT, GL_LINEAR);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because deleting the unique_ptr's Impl needs the complete type.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(Window& window, RendererOptions options,
                                           std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->window = &window;
    impl->options = std::move(options);
    // On failure `impl` is destroyed on return, and its destructor frees the GL objects made so
    // far.
    if (!impl->Init(error)) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Sources add up. What the function captures must stay valid for as long as frames are drawn.
void Renderer::AddBillboards(std::function<void(World&, std::vector<Billboard>&)> source) {
    impl_->billboardSources.push_back(std::move(source));
}

// Replaces the earlier function; an empty one turns the overlay off, since Frame tests it before
// the call.
void Renderer::SetOverlay(std::function<void(int width, int height)> draw) {
    impl_->overlay = std::move(draw);
}

void Renderer::SetUiPass(std::function<void(World&, int, int, UiDrawList&)> build) {
    impl_->uiPass = std::move(build);
}

void Renderer::Render(World& world) {
    impl_->Frame(world);
}

// Counts of the latest Render call; the reference shows new numbers after the next one.
const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

int Renderer::width() const {
    return impl_->width;
}

int Renderer::height() const {
    return impl_->height;
}

// Works from the off-screen buffer alone, so it returns false when frames are drawn straight to
// the window.
bool Renderer::ReadPixels(std::vector<uint8_t>& rgba) const {
    const Impl& s = *impl_;
    if (!s.fbo || s.width <= 0) return false;
    const size_t row = size_t(s.width) * 4;
    std::vector<uint8_t> flipped(row * size_t(s.height));
    s.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    s.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    s.gl.ReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    s.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom up; images run top down. Blending leaves alpha below 1.
    rgba.resize(flipped.size());
    // In a frame 4 rows high, output row 0 comes from GL's row 3 and output row 3 from GL's row 0.
    for (int y = 0; y < s.height; ++y)
        std::memcpy(&rgba[size_t(y) * row], &flipped[size_t(s.height - 1 - y) * row], row);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

// Writes the frame as a PNG with tightly packed rows of width * 4 bytes. `error` may be null; the
// result alone then tells of failure.
bool Renderer::Screenshot(const std::string& path, std::string* error) const {
    std::vector<uint8_t> rgba;
    if (!ReadPixels(rgba)) {
        if (error) *error = "no frame has been drawn yet";
        return false;
    }
    if (!stbi_write_png(path.c_str(), impl_->width, impl_->height, 4, rgba.data(),
                        impl_->width * 4)) {
        if (error) *error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}
