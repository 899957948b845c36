// Internal: the GL ES 3.0 entry points the renderer uses, looked up through
// SDL at run time so that nothing links a GL library. Only the renderer's
// sources include this header.
#pragma once

// Keeps one list of GL functions and expands it wherever something is needed for each of them:
// here into the pointer members of GlApi, and in Load into their lookups. The renderer then calls
// GL through a loaded GlApi object. The define has to come before the GLES header: it switches off
// the header's function prototypes and leaves the types, constants and PFNGL...PROC pointer types
// that the list relies on. With no prototypes, a direct call such as glClear() fails to compile
// instead of asking the linker for a GL library.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

// Each row passes X the name in capitals, as used in the header's pointer type, and the name in
// mixed case, as used for the member and, after "gl", for the lookup. Both are spelled out because
// the preprocessor cannot change case. To use another GL function, add a row; the member and its
// lookup follow from it. Each row but the last needs its trailing backslash, and a // comment
// inside the list would swallow the rows after it. The order of the rows is the order of lookup,
// so it decides which missing function is reported.
#define VOLLEY_GL_FUNCTIONS(X)                                                                     \
    X(ACTIVETEXTURE, ActiveTexture)                                                                \
    X(ATTACHSHADER, AttachShader)                                                                  \
    X(BINDBUFFER, BindBuffer)                                                                      \
    X(BINDFRAMEBUFFER, BindFramebuffer)                                                            \
    X(BINDRENDERBUFFER, BindRenderbuffer)                                                          \
    X(BINDTEXTURE, BindTexture)                                                                    \
    X(BINDVERTEXARRAY, BindVertexArray)                                                            \
    X(BLENDFUNC, BlendFunc)                                                                        \
    X(BLITFRAMEBUFFER, BlitFramebuffer)                                                            \
    X(BUFFERDATA, BufferData)                                                                      \
    X(CHECKFRAMEBUFFERSTATUS, CheckFramebufferStatus)                                              \
    X(CLEAR, Clear)                                                                                \
    X(CLEARCOLOR, ClearColor)                                                                      \
    X(COMPILESHADER, CompileShader)                                                                \
    X(CREATEPROGRAM, CreateProgram)                                                                \
    X(CREATESHADER, CreateShader)                                                                  \
    X(CULLFACE, CullFace)                                                                          \
    X(DELETEBUFFERS, DeleteBuffers)                                                                \
    X(DELETEFRAMEBUFFERS, DeleteFramebuffers)                                                      \
    X(DELETEPROGRAM, DeleteProgram)                                                                \
    X(DELETERENDERBUFFERS, DeleteRenderbuffers)                                                    \
    X(DELETESHADER, DeleteShader)                                                                  \
    X(DELETETEXTURES, DeleteTextures)                                                              \
    X(DELETEVERTEXARRAYS, DeleteVertexArrays)                                                      \
    X(DEPTHFUNC, DepthFunc)                                                                        \
    X(DEPTHMASK, DepthMask)                                                                        \
    X(DISABLE, Disable)                                                                            \
    X(DRAWARRAYS, DrawArrays)                                                                      \
    X(DRAWELEMENTSINSTANCED, DrawElementsInstanced)                                                \
    X(ENABLE, Enable)                                                                              \
    X(ENABLEVERTEXATTRIBARRAY, EnableVertexAttribArray)                                            \
    X(FRAMEBUFFERRENDERBUFFER, FramebufferRenderbuffer)                                            \
    X(FRONTFACE, FrontFace)                                                                        \
    X(GENBUFFERS, GenBuffers)                                                                      \
    X(GENFRAMEBUFFERS, GenFramebuffers)                                                            \
    X(GENRENDERBUFFERS, GenRenderbuffers)                                                          \
    X(GENTEXTURES, GenTextures)                                                                    \
    X(GENVERTEXARRAYS, GenVertexArrays)                                                            \
    X(GETPROGRAMINFOLOG, GetProgramInfoLog)                                                        \
    X(GETPROGRAMIV, GetProgramiv)                                                                  \
    X(GETSHADERINFOLOG, GetShaderInfoLog)                                                          \
    X(GETSHADERIV, GetShaderiv)                                                                    \
    X(GETUNIFORMLOCATION, GetUniformLocation)                                                      \
    X(LINKPROGRAM, LinkProgram)                                                                    \
    X(PIXELSTOREI, PixelStorei)                                                                    \
    X(READPIXELS, ReadPixels)                                                                      \
    X(RENDERBUFFERSTORAGE, RenderbufferStorage)                                                    \
    X(SHADERSOURCE, ShaderSource)                                                                  \
    X(TEXIMAGE2D, TexImage2D)                                                                      \
    X(TEXPARAMETERI, TexParameteri)                                                                \
    X(UNIFORM1I, Uniform1i)                                                                        \
    X(UNIFORM2F, Uniform2f)                                                                        \
    X(UNIFORM3F, Uniform3f)                                                                        \
    X(UNIFORM4F, Uniform4f)                                                                        \
    X(UNIFORMMATRIX4FV, UniformMatrix4fv)                                                          \
    X(USEPROGRAM, UseProgram)                                                                      \
    X(VERTEXATTRIBDIVISOR, VertexAttribDivisor)                                                    \
    X(VERTEXATTRIBPOINTER, VertexAttribPointer)                                                    \
    X(VIEWPORT, Viewport)

// The table of GL functions, called without the prefix, as in gl.Clear(mask) for an object named
// gl. The pointers start null, and calling one before Load has succeeded is undefined. On a fresh
// object a failed Load leaves the rows before the missing one set and the rest null, so the return
// value must be checked before any use. The object owns nothing in GL: destroying it frees no
// buffers, textures or programs, and a copy simply holds the same pointers. They come from the
// context current at the time of Load, and on some platforms another context may need its own
// lookup.
struct GlApi {
// The row CLEAR, Clear becomes PFNGLCLEARPROC Clear = nullptr; so each member has the exact
// signature of its function and the compiler checks the arguments of calls.
#define VOLLEY_GL_MEMBER(UPPER, Name) PFNGL##UPPER##PROC Name = nullptr;
    // No semicolon follows because the macro supplies one per row. Load walks the same list, so a
    // member cannot be added here without also being looked up.
    VOLLEY_GL_FUNCTIONS(VOLLEY_GL_MEMBER)
#undef VOLLEY_GL_MEMBER

    // Looks every entry point up in the current context; on failure names the
    // first one missing.
    bool Load(std::string* error);
};
