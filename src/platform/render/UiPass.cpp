/*
 * Draws the UI's triangle list over the current frame with a small program that multiplies vertex
 * colour by texture. The first Draw with something to show builds the program, vertex array and
 * buffer through Init; later calls reuse them. Each Draw uploads the whole vertex list once, then
 * issues one draw call per batch in list order, so later batches cover earlier ones.
 */
#include "platform/render/UiPass.h"

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiDrawList.h"

#include <cstddef>
#include <vector>

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

} // namespace

bool UiPass::Init(const GlApi& gl, bool gles, std::string* error) {
    // Linking comes first, so a failure leaves no vertex array or buffer behind and program_ at 0,
    // which Draw and Release both test.
    program_ = LinkProgram(gl, kVertex, kFragment, gles, error);
    if (!program_) return false;
    viewProj_ = gl.GetUniformLocation(program_, "uViewProj");
    texture_ = gl.GetUniformLocation(program_, "uTexture");
    gl.GenVertexArrays(1, &vao_);
    gl.BindVertexArray(vao_);
    gl.GenBuffers(1, &vbo_);
    // The buffer must be bound before the attribute pointers are set, because each pointer records
    // the buffer bound at that moment in the vertex array.
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(UiVertex);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(offsetof(UiVertex, u)));
    // Four floats are read from the start of color, so Color has to begin with r, g, b and a as
    // consecutive floats.
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(offsetof(UiVertex, color)));
    gl.BindVertexArray(0);
    return true;
}

void UiPass::Draw(const GlApi& gl, bool gles, TextureCache& images, GLuint whiteTexture,
                  const UiDrawList& list, int width, int height, RenderStats& stats) {
    if (list.vertices().empty() || width <= 0 || height <= 0) return;
    // Set before the attempt, so a program that fails to build is logged once and not compiled
    // again every frame.
    if (!tried_) {
        tried_ = true;
        std::string error;
        if (!Init(gl, gles, &error)) Log::Error("Renderer: " + error + "; the UI is not drawn");
    }
    if (!program_) return;
    // Pixels to clip space, column-major.
    const float ortho[16] = {
        2.0f / float(width), 0, 0, 0, 0, 2.0f / float(height), 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    gl.UseProgram(program_);
    // The matrix scales by 2/size and shifts by -1: in a frame 800 wide, x = 0 maps to -1, 400 to
    // 0 and 800 to 1.
    gl.UniformMatrix4fv(viewProj_, 1, GL_FALSE, ortho);
    gl.Uniform1i(texture_, 0);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices().size() * sizeof(UiVertex)),
                  list.vertices().data(), GL_STREAM_DRAW);
    gl.ActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : list.batches()) {
        // Get may upload and bind on the active unit, so unit 0 is selected before the loop.
        // Batches without a texture use the white one, which leaves the vertex colour as it is.
        gl.BindTexture(GL_TEXTURE_2D, b.texture ? images.Get(gl, b.texture) : whiteTexture);
        gl.DrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
        stats.drawCalls++;
        stats.triangles += int(b.count / 3);
    }
    // Blending is switched off again, but depth testing and culling stay disabled; a pass that
    // needs them must enable them itself.
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
}

void UiPass::Release(const GlApi& gl) {
    if (!program_) return;
    gl.DeleteBuffers(1, &vbo_);
    gl.DeleteVertexArrays(1, &vao_);
    gl.DeleteProgram(program_);
    program_ = 0;
}
