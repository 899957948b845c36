/*
 * Expands the function list into one lookup per entry and stops at the first null, so a GL context
 * must be current before the call.
 */
#include "platform/render/GlApi.h"

#include <SDL.h>

bool GlApi::Load(std::string* error) {
// For Clear this asks SDL for "glClear" and casts the result to PFNGLCLEARPROC.
#define VOLLEY_GL_LOAD(UPPER, Name)                                                                \
    Name = reinterpret_cast<PFNGL##UPPER##PROC>(SDL_GL_GetProcAddress("gl" #Name));                \
    if (!Name) {                                                                                   \
        if (error) *error = "the GL context lacks gl" #Name;                                       \
        return false;                                                                              \
    }
    VOLLEY_GL_FUNCTIONS(VOLLEY_GL_LOAD)
#undef VOLLEY_GL_LOAD
    return true;
}
