#pragma once
// A hidden window with a current OpenGL 4.5 core context and the entry-point
// table loaded, for tests that draw.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <stdexcept>

#include "render/gl.h"

struct TestGlContext {
    GLFWwindow* window = nullptr;
    TestGlContext() {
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
