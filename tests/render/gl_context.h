#pragma once
// A hidden window with a current OpenGL 4.5 core context and the entry-point
// table loaded, for tests that draw.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "render/gl.h"

struct TestGlContext {
    GLFWwindow* window = nullptr;
    TestGlContext() {
        // GLFW says why it could not start (no display, a refused connection).
        glfwSetErrorCallback([](int code, const char* text) { std::fprintf(stderr, "GLFW %d: %s\n", code, text); });
        if (!glfwInit()) throw std::runtime_error("glfwInit failed");
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 5);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        window = glfwCreateWindow(64, 64, "test", nullptr, nullptr);
        if (!window) throw std::runtime_error("no OpenGL 4.5 context");
        glfwMakeContextCurrent(window);
        if (dv::loadGl(glfwGetProcAddress) != 0) throw std::runtime_error("GL entry points missing");
    }
    ~TestGlContext() {
        glfwDestroyWindow(window);
        glfwTerminate();
    }
};

// An offscreen RGBA8 target that frames are rendered into and read back from
// (rows from the bottom, as the GL gives them), with a depth buffer like the
// window's when asked.
struct TestColourTarget {
    int width, height;
    GLuint colour = 0, depth = 0, framebuffer = 0;
    TestColourTarget(int w, int h, bool withDepth = false) : width(w), height(h) {
        dv::gl.CreateTextures(GL_TEXTURE_2D, 1, &colour);
        dv::gl.TextureStorage2D(colour, 1, GL_RGBA8, width, height);
        dv::gl.CreateFramebuffers(1, &framebuffer);
        dv::gl.NamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, colour, 0);
        if (withDepth) {
            dv::gl.CreateRenderbuffers(1, &depth);
            dv::gl.NamedRenderbufferStorage(depth, GL_DEPTH24_STENCIL8, width, height);
            dv::gl.NamedFramebufferRenderbuffer(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
    }
    ~TestColourTarget() {
        dv::gl.DeleteFramebuffers(1, &framebuffer);
        if (depth) dv::gl.DeleteRenderbuffers(1, &depth);
        dv::gl.DeleteTextures(1, &colour);
    }
    TestColourTarget(const TestColourTarget&) = delete;
    TestColourTarget& operator=(const TestColourTarget&) = delete;
    std::vector<uint8_t> read() const {
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        dv::gl.GetTextureImage(colour, 0, GL_RGBA, GL_UNSIGNED_BYTE, GLsizei(rgba.size()), rgba.data());
        return rgba;
    }
};
