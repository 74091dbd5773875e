#pragma once
// The OpenGL 4.5 core entry points, loaded at run time into one table.
//
// Types and constants come from <GL/glcorearb.h>; every function of OpenGL 1.0
// to 4.5 core is a member of `dv::gl` named without its "gl" prefix:
//
//     gl.ClearColor(0.1f, 0.2f, 0.3f, 1.0f);
//     gl.Clear(GL_COLOR_BUFFER_BIT);
//     gl.NamedBufferStorage(buffer, size, data, 0);
//
// `loadGl` fills the table once the context is current (the window code does
// it right after creating the context). Only the thread that owns the context
// may call through it. Files that include this header must not include
// <GL/gl.h>; GLFW users define GLFW_INCLUDE_NONE before including GLFW.
#include <GL/glcorearb.h>

namespace dv {

struct GlFunctions {
#define DV_GL_FUNCTION(name, upper) PFNGL##upper##PROC name = nullptr;
#include "render/gl_functions.inc"
#undef DV_GL_FUNCTION
};

extern GlFunctions gl;

// Looks up one entry point by its full name ("glClear"); glfwGetProcAddress fits.
using GlProc = void (*)();
using GlProcLookup = GlProc (*)(const char* name);

// Fills `gl` through the lookup. Returns the number of entry points the driver
// did not provide (0 on success); `firstMissing` then names the first of them.
int loadGl(GlProcLookup lookup, const char** firstMissing = nullptr);

// The major and minor version of the current context, read through the table
// (0.0 before loading).
struct GlVersion {
    int major = 0;
    int minor = 0;
};
GlVersion currentGlVersion();

}
