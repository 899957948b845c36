// Internal: draws a UiDrawList into the bound frame with the sprite program,
// blended, without depth, in pixel coordinates.
#pragma once

#include "platform/render/GlApi.h"
#include "platform/render/Shaders.h"

struct RenderStats;
class TextureCache;
class UiDrawList;

struct UiPassTargets {
    GLuint vao = 0, vbo = 0;  // the sprite vertex layout
    GLuint whiteTexture = 0;  // for batches without a texture
    TextureCache* images = nullptr;
};

void DrawUiList(const GlApi& gl, const SpriteProgram& program, const UiPassTargets& targets,
                const UiDrawList& list, int width, int height, RenderStats& stats);
