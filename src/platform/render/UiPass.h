// Internal: draws a UiDrawList into the bound frame in pixel coordinates,
// blended, without depth, with its own small textured program.
#pragma once

#include "platform/render/GlApi.h"

#include <string>

struct RenderStats;
class TextureCache;
class UiDrawList;

class UiPass {
public:
    // Builds the program and buffers on first use; false (logged once) if it cannot.
    void Draw(const GlApi& gl, bool gles, TextureCache& images, GLuint whiteTexture,
              const UiDrawList& list, int width, int height, RenderStats& stats);
    void Release(const GlApi& gl);

private:
    bool Init(const GlApi& gl, bool gles, std::string* error);
    bool tried_ = false;
    GLuint program_ = 0, vao_ = 0, vbo_ = 0;
    GLint viewProj_ = -1, texture_ = -1;
};
