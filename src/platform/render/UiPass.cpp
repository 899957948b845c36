#include "platform/render/UiPass.h"

#include "platform/render/Renderer.h"
#include "platform/render/SpriteGeometry.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiDrawList.h"

#include <vector>

void DrawUiList(const GlApi& gl, const SpriteProgram& p, const UiPassTargets& t,
                const UiDrawList& list, int width, int height, RenderStats& stats) {
    if (list.vertices().empty() || width <= 0 || height <= 0) return;
    std::vector<SpriteVertex> vertices;
    vertices.reserve(list.vertices().size());
    for (const UiVertex& v : list.vertices())
        vertices.push_back({v.x, v.y, 0, v.u, v.v, v.color.r, v.color.g, v.color.b, v.color.a});
    // Pixels to clip space, column-major.
    const float ortho[16] = {2.0f / float(width), 0, 0, 0, 0, 2.0f / float(height), 0, 0,
                             0, 0, 1, 0, -1, -1, 0, 1};
    gl.UseProgram(p.id);
    gl.UniformMatrix4fv(p.viewProj, 1, GL_FALSE, ortho);
    gl.Uniform1i(p.texture, 0);
    gl.Uniform1i(p.mode, kSpriteColor);
    gl.Uniform4f(p.fogColor, 0, 0, 0, 0);
    gl.Uniform2f(p.fogRange, 1, 2);
    gl.Uniform3f(p.cameraPos, 0, 0, 0);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.BindVertexArray(t.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, t.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(SpriteVertex)),
                  vertices.data(), GL_STREAM_DRAW);
    gl.ActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : list.batches()) {
        const GLuint texture = b.texture ? t.images->Get(gl, b.texture) : t.whiteTexture;
        gl.BindTexture(GL_TEXTURE_2D, texture);
        gl.DrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
        stats.drawCalls++;
        stats.triangles += int(b.count / 3);
    }
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
}
