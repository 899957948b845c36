// Internal: the renderer's GLSL ES 3.00 programs. On desktop GL 3.3 core the
// same sources run with their version line swapped.
#pragma once

#include "platform/render/GlApi.h"

#include <string>

// Vertex attribute locations shared by the programs.
enum Attribute : GLuint {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kModel = 3, // four columns: 3..6
    kColor = 7,
    kEmissive = 8,
};

struct MeshProgram {
    GLuint id = 0;
    GLint viewProj, texture, lightDir, lightColor, ambientSky, ambientGround, fogColor, fogRange,
        cameraPos;
};

struct SpriteProgram {
    GLuint id = 0;
    GLint viewProj, mode, texture, fogColor, fogRange, cameraPos;
};

// Fragment modes of the sprite program.
enum SpriteMode { kSpriteColor = 0, kSpriteText = 1, kSpriteDisc = 2 };

struct SkyProgram {
    GLuint id = 0;
    GLint top, bottom;
};

// Meshes without a texture and with one, sprites and the sky.
struct Programs {
    MeshProgram mesh, texturedMesh;
    SpriteProgram sprite;
    SkyProgram sky;
};

// Compiles and links one program from GLSL ES 3.00 sources (version line
// swapped for desktop GL, `defines` inserted after it); 0 with the
// compiler's message on failure.
GLuint LinkProgram(const GlApi& gl, const char* vertex, const char* fragment, bool gles,
                   std::string* error, const std::string& defines = "");

// Builds the programs; false with the compiler's message on failure.
bool BuildPrograms(const GlApi& gl, bool gles, Programs& programs, std::string* error);
