/*
 * Turns the components of a World into one GL frame. Render hands the world to Impl::Frame, which
 * binds and clears a target, batches the meshes, uploads their instances, draws the opaque ones,
 * then blends transparent meshes and sprites over them before the UI. The passes share GL state as
 * well as Impl's lists: one pass sets blending, depth writes or the bound program and the next
 * relies on it, so their order matters. The frame goes straight into the window or into an
 * offscreen buffer; only the offscreen one can be read back.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/DebugLineGeometry.h"
#include "platform/render/DrawBudget.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlApi.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBatches.h"
#include "platform/render/PngFile.h"
#include "platform/render/Render.h"
#include "platform/render/Shaders.h"
#include "platform/render/SpriteGeometry.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/UiPass.h"
#include "platform/render/Window.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

// Shadows are blob shadows (BlobShadow: a soft disc under a figure) rather than
// a shadow map: the scenes are figures standing on flat platforms, the discs
// cost one blended draw call for all of them and no extra depth pass, which
// matters on phone GPUs, and they never flicker or alias.

namespace {

// Has to match the number of MeshKind values, Cube 0 to Quad 7: Init casts each index below it to
// a kind, and DrawInstances indexes `meshes` by kind, so a further kind without a larger count
// would reach past the array.
constexpr int kMeshKinds = 8;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    int triangles = 0;
};

// A stretch of the shared sprite vertices that one draw call covers; `first` and `count` are in
// vertices, not bytes or quads.
struct SpriteRange {
    GLint first;
    GLsizei count;
    SpriteMode mode;
    GLuint texture;
};

// The sun and the sky of the scene loaded last (a level over the main scene)
// set the look; the main scene's apply again once the level is gone.
template <class K> const K* Newest(const ComponentRegistry& live) {
    const std::vector<K*> all = live.All<K>();
    // Null when no such component is listed; Frame then takes DefaultSettings, and SetMeshUniforms
    // leaves the directional light black.
    return all.empty() ? nullptr : all.back();
}

// A static object, because FrameView holds the settings by reference for the whole frame and a
// temporary would be gone by then.
const RenderSettings& DefaultSettings() {
    static const RenderSettings defaults;
    return defaults;
}

// What every pass of one frame draws from.
struct FrameView {
    // References only, so a view is valid just within the Frame call that builds it.
    World& world;
    Camera& camera;
    const RenderSettings& env;
    Matrix4x4 viewProj;
};

} // namespace

// Holds the GL objects, which live as long as the renderer, beside lists that are refilled each
// frame and keep their memory between frames.
struct Renderer::Impl {
    // Not owned: Create stores the address and frames ask it for their size, so the window must
    // outlive the renderer.
    Window* window = nullptr;
    RendererOptions options;
    GlApi gl;
    Programs programs;
    GLuint currentProgram = 0; // of the mesh batches drawn last
    std::array<std::array<GpuMesh, kMeshKinds>, kMeshDetails> meshes; // by detail, then kind
    // instanceVbo is refilled by Order and spriteVbo by DrawSprites, once a frame when there is
    // something to draw; emptyVao has no attributes and serves the sky.
    GLuint instanceVbo = 0, spriteVao = 0, spriteVbo = 0, emptyVao = 0;
    GLuint whiteTexture = 0, fontTexture = 0;
    // Stay 0 until EnsureTarget first makes an offscreen target; ReadPixels takes a zero fbo to
    // mean that there is no frame to read.
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    // Size of the current target, set by BindTarget or EnsureTarget, and 0 after an offscreen
    // target could not be completed.
    int width = 0, height = 0;
    FontAtlas font;
    // By path as the material gives it, without the assets folder; a path that failed to load maps
    // to whiteTexture.
    std::map<std::string, GLuint> textures;
    TextureCache images; // textures made in code
    std::vector<std::function<void(World&, std::vector<Billboard>&)>> billboardSources;
    std::vector<Billboard> billboards;
    struct NearTrail {
        float distance;
        const TrailRenderer* trail;
    };
    std::vector<NearTrail> trails; // of the frame, the nearest kept
    std::function<void(int, int)> overlay;
    std::function<void(World&, int, int, UiDrawList&)> uiPass;
    UiDrawList uiList;
    UiPass uiDrawer;
    RenderStats stats;

    // Looked up afresh through get() in each frame, and DrawnCamera handles a null result.
    Ref<Camera> camera;  // handed over by whoever drives the frame
    MeshBatches batches; // of the frame being drawn
    std::vector<SpriteVertex> sprites;
    std::vector<SpriteRange> spriteRanges;
    size_t shadowRanges = 0; // the blob shadows' range leads spriteRanges when there are any

    ~Impl();
    bool Init(std::string* error);
    void UploadMesh(GpuMesh& gpu, const MeshData& data);
    bool EnsureTarget(int w, int h);
    GLuint Texture(World& world, const std::string& path);

    // One frame, pass by pass.
    void Frame(World& world);
    // Binds the frame's target at its size; false when there is nothing to draw into.
    bool BindTarget();
    // The handed camera while it is enabled on an active object.
    Camera* DrawnCamera() const;
    // Clears the frame: colour too unless the sky will cover what meshes leave.
    void Clear(const Camera* camera, const RenderSettings& env);
    // Collect: every mesh renderer culled, at its detail, filed by its batch key.
    void Collect(const FrameView& view);
    // Sort: the batches in draw order, their instances uploaded in that order.
    void Order();
    // Opaque: the batches near to far, then the sky where no mesh covered it.
    void DrawOpaque(const FrameView& view);
    // Transparent: blob shadows on the floor, then the transparent meshes far to near.
    void DrawTransparent(const FrameView& view);
    // Sprites: lines, trails, debug lines, billboards and text labels; the
    // nearest trails and billboards within their budgets.
    void DrawSpritePass(const FrameView& view);
    // UI: the screen-space UI, then the overlay, over the 3D scene.
    void DrawUi(World& world);
    // Copies an offscreen frame to the window when it is shown there.
    void Present();

    // The sky's gradient on every pixel no opaque mesh covered (depth at the far plane).
    void DrawSky(const RenderSettings& env);
    // Sets the uniforms of both mesh programs for the frame.
    void SetMeshUniforms(const FrameView& view);
    void DrawInstances(const BatchKey& key, size_t first, size_t count);
    // The frame's sprites in ranges of one draw each: blob shadows, ribbons
    // (lines, trails, debug lines), billboards, then text labels.
    void BuildSprites(const FrameView& view);
    // These four append vertices to `sprites` and know nothing of ranges; BuildSprites closes a
    // range after each of them.
    void AddShadows(World& world);
    void AddRibbons(const FrameView& view);
    void AddBillboards(const FrameView& view);
    void AddLabels(const FrameView& view);
    // Draws spriteRanges[begin, end); the first call of a frame uploads the vertices.
    void DrawSprites(const FrameView& view, size_t begin, size_t end, bool upload);
};

// Also runs for a half-built renderer, when Create drops an Impl whose Init failed. Names still 0
// are harmless there, as GL ignores them in its delete calls. The GL context has to be current.
Renderer::Impl::~Impl() {
    // Without loaded entry points no GL object can have been made, and calling through the null
    // pointers would crash.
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
    // Entries of failed loads hold whiteTexture, deleted just above; GL silently ignores a name
    // that no longer exists.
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

// Interleaves eight floats per vertex, so a vertex takes 32 bytes with its normal at byte 12 and
// its uv at byte 24. `normals` and `uvs` must have at least as many entries as `positions`, since
// one index reads all three.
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
    // Divisor 1 advances these attributes once per instance instead of once per vertex. The loop
    // needs kModel to kEmissive to be consecutive locations that take in the four matrix columns,
    // the colour and the emission. Their pointers are set later, by DrawInstances.
    for (GLuint a = kModel; a <= kEmissive; ++a) {
        gl.EnableVertexAttribArray(a);
        gl.VertexAttribDivisor(a, 1);
    }
    gl.GenBuffers(1, &gpu.ibo);
    // The index buffer binding is stored in the vertex array, so it must be made while gpu.vao is
    // bound; DrawInstances then binds only the vertex array.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                  data.indices.data(), GL_STATIC_DRAW);
    // Unbound before anything else binds an index buffer, which would otherwise replace this
    // mesh's own.
    gl.BindVertexArray(0);
    gpu.indexCount = GLsizei(data.indices.size());
    gpu.triangles = data.triangleCount();
}

// Loads the GL functions first, as everything after calls through them, then builds programs,
// meshes, sprite buffers and textures. A failure in the first two steps is fatal and returns
// false; a missing font is not.
bool Renderer::Impl::Init(std::string* error) {
    if (!gl.Load(error)) return false;
    if (!BuildPrograms(gl, window->gles(), programs, error)) return false;
    // Builds each kind at each detail up front, so choosing a detail while drawing is only an
    // array lookup.
    for (int k = 0; k < kMeshKinds; ++k) {
        for (int d = 0; d < kMeshDetails; ++d)
            UploadMesh(meshes[size_t(d)][size_t(k)], BuildMesh(MeshKind(k), MeshDetail(d)));
    }
    gl.GenBuffers(1, &instanceVbo);

    gl.GenVertexArrays(1, &spriteVao);
    gl.BindVertexArray(spriteVao);
    gl.GenBuffers(1, &spriteVbo);
    gl.BindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    // Sprites use one interleaved vertex format; taking the offsets from SpriteVertex itself keeps
    // the attributes right if its fields move.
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
    // The sky draws without vertex data, but core profiles still refuse to draw with no vertex
    // array bound.
    gl.GenVertexArrays(1, &emptyVao);

    const uint8_t white[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &whiteTexture);
    gl.BindTexture(GL_TEXTURE_2D, whiteTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Only level 0 is uploaded, while GL's default minification filter expects mipmaps; left at
    // the default, the texture would be incomplete and not sample properly.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    std::string fontError;
    if (font.Load(options.fontPath, &fontError)) {
        gl.GenTextures(1, &fontTexture);
        gl.BindTexture(GL_TEXTURE_2D, fontTexture);
        // The atlas has one byte per pixel, so its rows need not fill multiples of 4 bytes, which
        // is GL's default row alignment.
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED,
                      GL_UNSIGNED_BYTE, font.pixels().data());
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        // Init still succeeds: BuildSprites skips the labels while the font is not loaded, so the
        // zero fontTexture gets no range and is not drawn with.
        Log::Error("Renderer: " + fontError + "; text labels are not drawn");
    }
    return true;
}

// Makes the offscreen target w x h and leaves it alone when it already has that size. The GL names
// are made once; a resize only gives the renderbuffers new storage. False for an empty size or a
// target GL cannot complete.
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
    // Depth and stencil share this one buffer, hence the combined attachment point below.
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               depthRb);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer: the frame buffer of " + std::to_string(w) + "x" + std::to_string(h) +
                   " is incomplete");
        // Forgetting the size makes the next call try again instead of taking the early return
        // above, and makes ReadPixels refuse the broken target.
        width = height = 0;
        return false;
    }
    width = w;
    height = h;
    return true;
}

// Loads an image on its first use and answers from `textures` afterwards. An empty path gives
// whiteTexture, which DrawInstances recognises as untextured.
GLuint Renderer::Impl::Texture(World& world, const std::string& path) {
    if (path.empty()) return whiteTexture;
    auto it = textures.find(path);
    if (it != textures.end()) return it->second;
    // Stays white unless the load succeeds, so the cache entry below is usable either way.
    GLuint id = whiteTexture;
    int w = 0, h = 0, n = 0;
    const std::string full = world.assetsDir() + "/" + path;
    // The final 4 asks stb for RGBA whatever the file holds, which is why the upload can assume
    // four bytes a pixel; `n` only receives the file's own channel count.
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
    // With no camera the sky is not drawn either, so the frame is cleared to the sky's bottom
    // colour.
    Color bg = camera ? camera->backgroundColor : env.skyBottom;
    gl.ClearColor(bg.r, bg.g, bg.b, 1);
    gl.Clear((sky ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::Impl::DrawSky(const RenderSettings& env) {
    // Drawn after the opaque meshes, so the depth test skips every covered pixel.
    gl.Enable(GL_DEPTH_TEST);
    // The sky lies at the far plane, the same depth the buffer was cleared to, so GL_LESS would
    // reject it on every uncovered pixel.
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_BLEND);
    const SkyProgram& p = programs.sky;
    gl.UseProgram(p.id);
    gl.Uniform4f(p.top, env.skyTop.r, env.skyTop.g, env.skyTop.b, 1);
    gl.Uniform4f(p.bottom, env.skyBottom.r, env.skyBottom.g, env.skyBottom.b, 1);
    // No attribute is enabled here, so the vertex shader has to place the three corners of the
    // single triangle by itself.
    gl.BindVertexArray(emptyVao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    // Depth writes are switched back on so that this pass does not leave them off for later code.
    gl.DepthMask(GL_TRUE);
    stats.drawCalls++;
    stats.triangles++;
}

// Must run before a series of DrawInstances calls, not just once a frame: besides setting the
// uniforms it leaves a mesh program bound and currentProgram in step with it.
void Renderer::Impl::SetMeshUniforms(const FrameView& view) {
    const RenderSettings& env = view.env;
    const Matrix4x4& viewProj = view.viewProj;
    // Used when the scene has no light. The light is then black and only ambient light remains,
    // but the direction still has to be non-zero to be normalized.
    Vector3 dir(0.3f, -0.8f, 0.5f);
    Color light = Color::black();
    if (const Light* sun = Newest<Light>(view.world.components())) {
        dir = sun->object().forward();
        light = sun->color * sun->intensity;
    }
    dir = dir.normalized();
    const Vector3 eye = view.camera.object().position();
    // Uniforms belong to a program, and DrawInstances may switch between these two from run to
    // run, so both need the full set.
    for (const MeshProgram* program : {&programs.mesh, &programs.texturedMesh}) {
        const MeshProgram& p = *program;
        gl.UseProgram(p.id);
        // GL_FALSE means no transposing: GL reads the sixteen floats as four columns, one after
        // another.
        gl.UniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj.m[0][0]);
        gl.Uniform1i(p.texture, 0);
        gl.Uniform3f(p.lightDir, dir.x, dir.y, dir.z);
        gl.Uniform3f(p.lightColor, light.r, light.g, light.b);
        gl.Uniform3f(p.ambientSky, env.ambientSky.r, env.ambientSky.g, env.ambientSky.b);
        gl.Uniform3f(p.ambientGround, env.ambientGround.r, env.ambientGround.g,
                     env.ambientGround.b);
        // The fourth component is no alpha but the fog switch, 1 or 0; DrawSprites passes it the
        // same way.
        gl.Uniform4f(p.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b,
                     env.fog ? 1.0f : 0.0f);
        gl.Uniform2f(p.fogRange, env.fogStart, env.fogEnd);
        gl.Uniform3f(p.cameraPos, eye.x, eye.y, eye.z);
    }
    // The loop ends with the textured program bound; a wrong value here would make DrawInstances
    // skip a UseProgram it needs.
    currentProgram = programs.texturedMesh.id;
}

// Draws `count` instances from `first` on in the buffer Order uploaded. The draw call has no
// parameter for a first instance, so the instance attributes are pointed at the run's start
// instead, anew for each run.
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
    // VertexAttribPointer records the buffer bound at that moment, so instanceVbo has to be bound
    // before the pointers are set.
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = sizeof(MeshInstance);
    // A MeshInstance is 24 floats, 96 bytes. A run starting at instance 10 has base 960; its third
    // matrix column is at 960 + 32 = 992, its colour at 1024 and its emission at 1040.
    const size_t base = first * sizeof(MeshInstance);
    for (GLuint c = 0; c < 4; ++c)
        gl.VertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
    gl.VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
    gl.VertexAttribPointer(kEmissive, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(base + offsetof(MeshInstance, emissive)));
    gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                             GLsizei(count));
    stats.drawCalls++;
    stats.triangles += mesh.triangles * int(count);
    stats.instances += int(count);
}

// Rebuilds the whole sprite list on the CPU before any of it is drawn. Ranges follow the order of
// the Add calls, and that is also the order they are drawn in.
void Renderer::Impl::BuildSprites(const FrameView& view) {
    sprites.clear();
    spriteRanges.clear();
    size_t from = 0;
    // Turns whatever was appended since the last call into one range, or none if nothing was. If
    // the list has 12 vertices at the first call, still 12 at the second and 30 at the third, the
    // ranges are 12 from 0 and 18 from 12.
    auto close = [&](SpriteMode mode, GLuint texture) {
        if (sprites.size() > from)
            spriteRanges.push_back({GLint(from), GLsizei(sprites.size() - from), mode, texture});
        from = sprites.size();
    };
    AddShadows(view.world);
    close(kSpriteDisc, whiteTexture);
    AddRibbons(view);
    close(kSpriteColor, whiteTexture);
    AddBillboards(view);
    close(kSpriteDisc, whiteTexture);
    if (font.loaded()) AddLabels(view);
    close(kSpriteText, fontTexture);
}

void Renderer::Impl::AddShadows(World& world) {
    world.components().ForEach<BlobShadow>([&](BlobShadow& s) {
        Vector3 p = s.object().position() + Vector3(0, s.height, 0);
        // Spanned by the world's axes rather than the object's, so the disc stays level however
        // the object turns or tilts.
        AddQuad(sprites, p, Vector3::right() * s.radius, Vector3::forward() * s.radius,
                Color(0, 0, 0, s.opacity));
    });
}

// Appends lines, then the trails kept, then debug lines, all as plain coloured ribbons that share
// one draw. The viewer is passed along because ribbons turn to face the camera.
void Renderer::Impl::AddRibbons(const FrameView& view) {
    const Camera& camera = view.camera;
    const Viewer viewer{camera.object().position(), camera.object().forward(), camera.orthographic};
    // Scratch lists shared by all ribbons; each one refills them so that points, widths and
    // colours have equal length.
    std::vector<Vector3> points;
    std::vector<float> widths;
    std::vector<Color> colors;
    view.world.components().ForEach<LineRenderer>([&](LineRenderer& l) {
        points.clear();
        for (Vector3 p : l.positions)
            points.push_back(l.useWorldSpace ? p : l.object().TransformPoint(p));
        widths.assign(points.size(), l.width);
        colors.assign(points.size(), l.color);
        AddRibbon(sprites, points, widths, colors, viewer);
    });
    const float now = float(view.world.clock().time);
    trails.clear();
    view.world.components().ForEach<TrailRenderer>([&](TrailRenderer& t) {
        // Ranked by how far the object is from the camera, not by the trail's own points, so a
        // long trail may be dropped although its tail is near.
        trails.push_back({Vector3::Distance(viewer.position, t.object().position()), &t});
    });
    KeepNearest(trails, kTrailBudget, [](const NearTrail& n) { return n.distance; });
    for (const NearTrail& near : trails) {
        const TrailRenderer& t = *near.trail;
        points.clear();
        widths.clear();
        colors.clear();
        for (const TrailRenderer::Point& p : t.points()) {
            // 0 at the newest point, 1 at a point about to expire.
            float age = t.time > 0 ? Mathf::Clamp01((now - p.time) / t.time) : 1;
            points.push_back(p.position);
            // With the default settings, a point 0.25 s old in a trail of 0.5 s has age 0.5: its
            // width is halfway from 0.2 to 0, so 0.1, and its alpha is 0.5.
            widths.push_back(Mathf::Lerp(t.startWidth, t.endWidth, age));
            colors.push_back(Color::Lerp(t.startColor, t.endColor, age));
        }
        AddRibbon(sprites, points, widths, colors, viewer);
    }
    AddDebugLines(sprites, camera);
}

// Asks each source for its billboards, cuts the list to the budget and adds a quad for each,
// spanned by the camera's right and up so that it faces the viewer.
void Renderer::Impl::AddBillboards(const FrameView& view) {
    const Vector3 right = view.camera.object().right(), up = view.camera.object().up();
    const Vector3 eye = view.camera.object().position();
    billboards.clear();
    for (auto& source : billboardSources)
        source(view.world, billboards);
    // Squared distances rank the same as real ones and save the square roots.
    KeepNearest(billboards, kBillboardBudget,
                [&](const Billboard& b) { return (b.position - eye).sqrMagnitude(); });
    for (const Billboard& b : billboards)
        AddQuad(sprites, b.position, right * (b.size * 0.5f), up * (b.size * 0.5f), b.color);
}

void Renderer::Impl::AddLabels(const FrameView& view) {
    const Vector3 camRight = view.camera.object().right(), camUp = view.camera.object().up();
    view.world.components().ForEach<TextLabel>([&](TextLabel& label) {
        if (label.text.empty()) return;
        const SceneObject& o = label.object();
        const Vector3 scale = o.lossyScale();
        // World units per atlas pixel: were kPixelHeight 50, a label of fontSize 1 would get 0.02.
        // The object's x and y scale then apply on top, for billboards too.
        const float px = label.fontSize / FontAtlas::kPixelHeight;
        Vector3 right = label.billboard ? camRight : o.right();
        Vector3 up = label.billboard ? camUp : o.up();
        // The alignment's number is taken over as the anchor, so TextAlignment and TextAnchor have
        // to keep matching values.
        AddText(sprites, font, label.text, TextAnchor(int(label.alignment)), o.position(),
                right * (px * scale.x), up * (px * scale.y), label.color);
    });
}

// Draws with whatever blending and depth state the caller has set; DrawTransparent turns blending
// on and depth writes off beforehand. An empty span returns before the upload, so a caller must
// not count on an upload from it.
void Renderer::Impl::DrawSprites(const FrameView& view, size_t begin, size_t end, bool upload) {
    if (begin >= end) return;
    const RenderSettings& env = view.env;
    const SpriteProgram& p = programs.sprite;
    gl.UseProgram(p.id);
    gl.UniformMatrix4fv(p.viewProj, 1, GL_FALSE, &view.viewProj.m[0][0]);
    gl.Uniform1i(p.texture, 0);
    gl.Uniform4f(p.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b, env.fog ? 1.0f : 0.0f);
    gl.Uniform2f(p.fogRange, env.fogStart, env.fogEnd);
    const Vector3 eye = view.camera.object().position();
    gl.Uniform3f(p.cameraPos, eye.x, eye.y, eye.z);
    gl.BindVertexArray(spriteVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    // Sends the vertices of all ranges, not only those of this span, so a second call in the same
    // frame can draw from the same buffer.
    if (upload)
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(sprites.size() * sizeof(SpriteVertex)),
                      sprites.data(), GL_STREAM_DRAW);
    // Sprites are flat and may show either side to the camera, for instance a label that is no
    // billboard.
    gl.Disable(GL_CULL_FACE);
    gl.ActiveTexture(GL_TEXTURE0);
    for (size_t i = begin; i < end; ++i) {
        const SpriteRange& r = spriteRanges[i];
        gl.Uniform1i(p.mode, r.mode);
        gl.BindTexture(GL_TEXTURE_2D, r.texture);
        gl.DrawArrays(GL_TRIANGLES, r.first, r.count);
        stats.drawCalls++;
        stats.triangles += r.count / 3;
    }
}

// Runs the passes in their fixed order. Collect must come before Order, Order before anything that
// draws instances, and BuildSprites before DrawTransparent, which already draws from the sprite
// ranges.
void Renderer::Impl::Frame(World& world) {
    stats = {};
    images.Prune(gl);
    if (!BindTarget()) return;
    const RenderSettings* settings = Newest<RenderSettings>(world.components());
    const RenderSettings& env = settings ? *settings : DefaultSettings();
    Camera* drawn = DrawnCamera();
    // Clearing obeys the depth mask: with depth writes off, the last frame's depth would stay.
    gl.DepthMask(GL_TRUE);
    Clear(drawn, env);
    if (!drawn) return;
    // Comes before the matrices are asked for, since the camera's aspect() is taken from this
    // size: 720 x 1280 gives 0.5625.
    drawn->SetPixelSize(width, height);
    {
        // Marks the camera as rendering for this block only, so it is no longer marked when the UI
        // and the overlay run.
        const Camera::Rendering rendering(*drawn);
        const FrameView view{world, *drawn, env,
                             drawn->projectionMatrix() * drawn->worldToCameraMatrix()};
        Collect(view);
        Order();
        DrawOpaque(view);
        BuildSprites(view);
        DrawTransparent(view);
        DrawSpritePass(view);
    }
    DrawUi(world);
    Present();
}

// Draws directly only when the frame is shown and need not be kept. The size options count just
// for offscreen frames, and one of 0 or less falls back to the window's size.
bool Renderer::Impl::BindTarget() {
    const bool direct = options.toWindow && !options.keepFrame;
    const int w = options.width > 0 && !direct ? options.width : window->width();
    const int h = options.height > 0 && !direct ? options.height : window->height();
    if (direct) {
        if (w <= 0 || h <= 0) return false;
        width = w;
        height = h;
    } else if (!EnsureTarget(w, h)) {
        return false;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : fbo);
    gl.Viewport(0, 0, width, height);
    return true;
}

Camera* Renderer::Impl::DrawnCamera() const {
    Camera* c = camera.get();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

// An image made in code takes precedence over a texture path. The texture is looked up before Add
// decides on culling, so renderers out of view have theirs loaded as well.
void Renderer::Impl::Collect(const FrameView& view) {
    batches.Begin(view.camera, view.viewProj, height);
    view.world.components().ForEach<MeshRenderer>([&](MeshRenderer& r) {
        const Material& m = r.material();
        const GLuint texture =
            m.mainTexture ? images.Get(gl, m.mainTexture) : Texture(view.world, m.texture);
        batches.Add(r, texture);
    });
}

// One upload serves the opaque and the transparent runs, because each run's `first` counts from
// the start of this joint list.
void Renderer::Impl::Order() {
    batches.Order();
    const std::vector<MeshInstance>& all = batches.instances();
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(MeshInstance)), all.data(),
                  GL_STREAM_DRAW);
}

void Renderer::Impl::DrawOpaque(const FrameView& view) {
    // Meshes wind clockwise on screen when seen from outside (left-handed world).
    gl.Enable(GL_DEPTH_TEST);
    // The sprite passes rely on this depth test too: none of them enables it again, yet opaque
    // meshes must hide them.
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CW);
    gl.Disable(GL_BLEND);
    SetMeshUniforms(view);
    for (const DrawRun& run : batches.opaqueRuns())
        DrawInstances(run.key, run.first, run.count);
    if (view.camera.clearFlags == CameraClear::Sky) DrawSky(view.env);
}

void Renderer::Impl::DrawTransparent(const FrameView& view) {
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against the opaque depth but write none, so they do not
    // cut holes into one another.
    gl.DepthMask(GL_FALSE);
    // Blob shadows lie on the floor, under everything transparent.
    shadowRanges = !spriteRanges.empty() && spriteRanges.front().mode == kSpriteDisc ? 1 : 0;
    DrawSprites(view, 0, shadowRanges, true);
    if (batches.transparentRuns().empty()) return;
    // The sky and sprite programs are bound without updating currentProgram, so the mesh program
    // has to be set up again here.
    SetMeshUniforms(view);
    // DrawSky and DrawSprites switch culling off; without this the inner sides of transparent
    // meshes would be blended in too.
    gl.Enable(GL_CULL_FACE);
    for (const DrawRun& run : batches.transparentRuns())
        DrawInstances(run.key, run.first, run.count);
}

void Renderer::Impl::DrawSpritePass(const FrameView& view) {
    // With shadowRanges at 0 the earlier DrawSprites call had an empty span and uploaded nothing,
    // so this one has to.
    DrawSprites(view, shadowRanges, spriteRanges.size(), shadowRanges == 0);
    // Undoes the blending and depth mask DrawTransparent set, which had to last through this pass.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
}

// Runs before Present, so the UI and overlay are part of an offscreen frame when it is copied to
// the window. Either callback may be unset.
void Renderer::Impl::DrawUi(World& world) {
    if (uiPass) {
        uiList.Clear();
        uiPass(world, width, height, uiList);
        uiDrawer.Draw(gl, window->gles(), images, whiteTexture, uiList, width, height, stats);
    }
    if (overlay) overlay(width, height);
}

void Renderer::Impl::Present() {
    if (!options.toWindow || !options.keepFrame) return; // drawn straight into the window
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Scales when the sizes differ: a frame of 720 x 1280 fills a window of 360 x 640 at half
    // size. GL allows linear filtering for colour only, and the window needs no depth.
    gl.BlitFramebuffer(0, 0, width, height, 0, 0, window->width(), window->height(),
                       GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defaulted here because destroying the unique_ptr needs the full Impl, which only this file
// defines.
Renderer::~Renderer() = default;

// Needs the window's GL context to be current. Returns null when Init fails, and the Impl then
// frees what it had already made.
std::unique_ptr<Renderer> Renderer::Create(Window& window, RendererOptions options,
                                           std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->window = &window;
    impl->options = std::move(options);
    if (!impl->Init(error)) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Adds to the sources already there, and they are called in that order each frame. `source` must
// not be empty, as calling an empty std::function throws.
void Renderer::AddBillboards(std::function<void(World&, std::vector<Billboard>&)> source) {
    impl_->billboardSources.push_back(std::move(source));
}

// Replaces the previous overlay; an empty function turns it off. SetUiPass works the same way.
void Renderer::SetOverlay(std::function<void(int width, int height)> draw) {
    impl_->overlay = std::move(draw);
}

void Renderer::SetUiPass(std::function<void(World&, int, int, UiDrawList&)> build) {
    impl_->uiPass = std::move(build);
}

// Takes effect with the next Render. With null, or a camera that is disabled or on an inactive
// object, Render only clears the frame.
void Renderer::SetCamera(Camera* camera) {
    impl_->camera = camera;
}

// The camera as handed over, even while it is disabled and so not drawn from.
Camera* Renderer::camera() const {
    return impl_->camera.get();
}

void Renderer::Render(World& world) {
    impl_->Frame(world);
}

// Counts of the latest Render call, which resets them before doing anything else.
const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

int Renderer::width() const {
    return impl_->width;
}

int Renderer::height() const {
    return impl_->height;
}

// Copies the offscreen frame out as RGBA, top row first. False when there is none, which includes
// a renderer that draws straight into the window, as that never makes an fbo.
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
    // For a height of 3, row 0 of the image comes from GL's row 2, row 1 from row 1 and row 2 from
    // row 0.
    for (int y = 0; y < s.height; ++y)
        std::memcpy(&rgba[size_t(y) * row], &flipped[size_t(s.height - 1 - y) * row], row);
    // Starts at 3 and steps by 4 to touch only the alpha bytes, so that the saved picture is fully
    // opaque.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

// Saves the kept offscreen frame as a PNG. `error` may be null; the reason is then dropped and
// only the result tells of the failure.
bool Renderer::Screenshot(const std::string& path, std::string* error) const {
    std::vector<uint8_t> rgba;
    if (!ReadPixels(rgba)) {
        if (error) *error = "no frame has been drawn yet";
        return false;
    }
    std::string why;
    if (!WritePngFile(path, impl_->width, impl_->height, rgba, "the screenshot", why)) {
        if (error) *error = why;
        return false;
    }
    return true;
}
