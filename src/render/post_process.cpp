// Post-processing into the window, and the overlay passes drawn over it.
#include <algorithm>

#include "render/render_passes.h"

namespace dv {

namespace {

void fullScreenTriangle() { gl.DrawArrays(GL_TRIANGLES, 0, 3); }

void setViewport(const ShaderProgram& p, int w, int h) {
    gl.ProgramUniform2f(GLuint(p.program), p.viewport, float(w), float(h));
}

}

void runPostProcess(Renderer& r, const FrameInfo& frame) {
    const ShaderProgram& post = r.programs[programPost];
    const GLuint prog = GLuint(post.program);
    int W = std::max(frame.width, 1), H = std::max(frame.height, 1);
    int w = r.targetWidth, h = r.targetHeight;
    int w2 = std::max(1, w / 2), h2 = std::max(1, h / 2);
    gl.UseProgram(prog);
    gl.BindVertexArray(r.emptyVertexArray);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.ProgramUniform1f(prog, post.impactFlash, r.impactFlash);
    gl.ProgramUniform1f(prog, post.slowMotion, frame.slowMotion ? 1.0f : 0.0f);
    gl.ProgramUniform1f(prog, post.farPlane, r.farPlane);
    gl.ProgramUniform1f(prog, post.aoStrength, r.profile.ambientOcclusion ? 1.0f : 0.0f);
    gl.BindTextureUnit(1, r.hdrDepth);

    // Bright light and ambient occlusion at half size.
    gl.BindFramebuffer(GL_FRAMEBUFFER, r.bloomFramebuffers[0]);
    gl.Viewport(0, 0, w2, h2);
    setViewport(post, w2, h2);
    gl.ProgramUniform1i(prog, post.postMode, 0);
    gl.BindTextureUnit(0, r.hdrColor);
    gl.BindTextureUnit(2, 0);
    fullScreenTriangle();

    // Horizontal blur; the occlusion in alpha passes through.
    gl.BindFramebuffer(GL_FRAMEBUFFER, r.bloomFramebuffers[1]);
    setViewport(post, w2, h2);
    gl.ProgramUniform1i(prog, post.postMode, 1);
    gl.BindTextureUnit(0, r.bloomTextures[0]);
    fullScreenTriangle();

    // Composite: into the LDR image for FXAA, else straight into the window,
    // where the linear filter scales the HDR image to the window size.
    if (r.profile.fxaa) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, r.ldrFramebuffer);
        gl.Viewport(0, 0, w, h);
        setViewport(post, w, h);
    } else {
        gl.BindFramebuffer(GL_FRAMEBUFFER, frame.outputFramebuffer);
        gl.Viewport(0, 0, W, H);
        setViewport(post, W, H);
    }
    gl.ProgramUniform1i(prog, post.postMode, 2);
    gl.BindTextureUnit(0, r.hdrColor);
    gl.BindTextureUnit(2, r.bloomTextures[1]);
    fullScreenTriangle();

    if (r.profile.fxaa) {
        const ShaderProgram& fxaa = r.programs[programFxaa];
        gl.UseProgram(GLuint(fxaa.program));
        gl.BindFramebuffer(GL_FRAMEBUFFER, frame.outputFramebuffer);
        gl.Viewport(0, 0, W, H);
        setViewport(fxaa, w, h);
        gl.BindTextureUnit(0, r.ldrColor);
        fullScreenTriangle();
    }
    gl.Viewport(0, 0, W, H);
}

void drawUiVertices(Renderer& r, const FrameInfo& frame) {
    const ShaderProgram& ui = r.programs[programUi];
    const std::vector<UiVertex>& vertices = r.uiTarget->vertices;
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.UseProgram(GLuint(ui.program));
    setViewport(ui, frame.width, frame.height);
    gl.BindVertexArray(r.uiVertexArray);
    gl.NamedBufferData(r.uiVertexBuffer, GLsizeiptr(vertices.size() * sizeof(UiVertex)),
                       vertices.empty() ? nullptr : vertices.data(), GL_STREAM_DRAW);
    if (!vertices.empty()) gl.DrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
    gl.Disable(GL_BLEND);
}

void drawFxVertices(Renderer& r, const Mat4& viewProjection, bool depthTest, GLenum primitive) {
    if (r.fxVertices.empty()) return;
    const ShaderProgram& fx = r.programs[programFx];
    if (depthTest)
        gl.Enable(GL_DEPTH_TEST);
    else
        gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.UseProgram(GLuint(fx.program));
    gl.ProgramUniformMatrix4fv(GLuint(fx.program), fx.vp, 1, GL_FALSE, viewProjection.m);
    gl.BindVertexArray(r.fxVertexArray);
    gl.NamedBufferData(r.fxVertexBuffer, GLsizeiptr(r.fxVertices.size() * sizeof(FxVertex)), r.fxVertices.data(),
                       GL_STREAM_DRAW);
    gl.DrawArrays(primitive, 0, GLsizei(r.fxVertices.size()));
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
}

void drawHudOverlay(Renderer& r, const Game& game, const FrameInfo& frame) {
    UiBatch& batch = *r.uiTarget;
    batch.sceneTime = r.sceneTime;
    batch.explosionTimer = r.shockwaveTimer;
    batch.viewProjection = r.lastViewProjection;
    batch.statusText = r.statusText;
    drawHud(batch, game, frame);
    drawUiVertices(r, frame);
}

void renderHud(Renderer& r, const Game& game, const FrameInfo& frame) { drawHudOverlay(r, game, frame); }

void renderMenu(Renderer& r, const FrameInfo& frame, const MenuState& menu) {
    drawMenu(*r.uiTarget, frame, menu);
    drawUiVertices(r, frame);
}

}
