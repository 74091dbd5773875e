// Post-processing into the window, and the overlay passes drawn over it.
#include <algorithm>

#include "render/pass_clock.h"
#include "render/render_passes.h"

namespace dv {

namespace {

void fullScreenTriangle() { gl.DrawArrays(GL_TRIANGLES, 0, 3); }

void setViewport(const ShaderProgram& p, int w, int h) {
    gl.ProgramUniform2f(GLuint(p.program), p.viewport, float(w), float(h));
}

// Each step of the chain has a program of its own; this one becomes current
// with the uniforms every step shares.
const ShaderProgram& usePostStep(Renderer& r, VariantIndex step, const FrameInfo& frame, int mode) {
    const ShaderProgram& post = variantProgram(r, step);
    const GLuint prog = GLuint(post.program);
    gl.UseProgram(prog);
    gl.ProgramUniform1f(prog, post.impactFlash, r.impactFlash);
    gl.ProgramUniform1f(prog, post.slowMotion, frame.slowMotion ? 1.0f : 0.0f);
    gl.ProgramUniform1f(prog, post.farPlane, r.farPlane);
    gl.ProgramUniform1f(prog, post.aoStrength, r.profile.ambientOcclusion ? 1.0f : 0.0f);
    gl.ProgramUniform1i(prog, post.postMode, mode);
    return post;
}

// The whole FXAA pass: the edge program on every pixel of the output, where
// the pixels on no edge come out as the image sampled at their centre.
void wholeFxaa(Renderer& r, const FrameInfo& frame, int W, int H) {
    const ShaderProgram& fxaa = r.programs[programFxaa];
    gl.BindFramebuffer(GL_FRAMEBUFFER, frame.outputFramebuffer);
    gl.Viewport(0, 0, W, H);
    gl.BindTextureUnit(0, r.ldrColor);
    gl.UseProgram(GLuint(fxaa.program));
    setViewport(fxaa, r.targetWidth, r.targetHeight);
    fullScreenTriangle();
}

void runFxaa(Renderer& r, const FrameInfo& frame, int W, int H) {
    const int w = r.targetWidth, h = r.targetHeight;
    // A software rasteriser runs the whole edge search for every pixel,
    // even those that discard at its first test, but it skips the pixels
    // that fail an early depth test. So a first pass runs that test
    // alone and marks the pixels on an edge in the output's depth buffer,
    // and the edge program then runs only where the mark passes. The pixels
    // on no edge come out as the image sampled at their centre: unscaled,
    // the marking pass writes them itself, else a blit writes them all.
    // An output without a depth buffer passes every pixel to the edge
    // program, which then discards the same ones itself. Should one of these
    // programs not build, the whole pass stands in for them.
    const bool sameSize = w == W && h == H;
    const VariantIndex marking = sameSize ? variantFxaaSameSizeEdges : variantFxaaEdges;
    const VariantIndex search = sameSize ? variantFxaaSameSize : variantFxaaOnEdges;
    if (!variantBuilt(r, marking) || !variantBuilt(r, search)) {
        wholeFxaa(r, frame, W, H);
        return;
    }
    const ShaderProgram& edges = variantProgram(r, marking);
    const ShaderProgram& fxaa = variantProgram(r, search);
    if (!sameSize)
        gl.BlitNamedFramebuffer(r.ldrFramebuffer, frame.outputFramebuffer, 0, 0, w, h, 0, 0, W, H,
                                GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl.BindFramebuffer(GL_FRAMEBUFFER, frame.outputFramebuffer);
    gl.Viewport(0, 0, W, H);
    gl.BindTextureUnit(0, r.ldrColor);
    gl.UseProgram(GLuint(edges.program));
    setViewport(edges, w, h);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_ALWAYS);
    gl.DepthMask(GL_TRUE);
    if (!sameSize) gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    fullScreenTriangle();
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The marks lie at depth 0, the rest at 1, and the edge program's
    // triangle at 0.5.
    gl.DepthMask(GL_FALSE);
    gl.DepthFunc(GL_GEQUAL);
    gl.UseProgram(GLuint(fxaa.program));
    setViewport(fxaa, w, h);
    fullScreenTriangle();
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_TRUE);
    gl.DepthFunc(GL_LESS);
}

}

void runPostProcess(Renderer& r, const FrameInfo& frame, PassClock* clock) {
    int W = std::max(frame.width, 1), H = std::max(frame.height, 1);
    int w = r.targetWidth, h = r.targetHeight;
    int w2 = std::max(1, w / 2), h2 = std::max(1, h / 2);
    gl.BindVertexArray(r.emptyVertexArray);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.BindTextureUnit(1, r.hdrDepth);

    // Bright light and ambient occlusion at half size.
    const ShaderProgram& prepass = usePostStep(
        r, r.profile.ambientOcclusion ? variantPostBrightOcclusion : variantPostBright, frame, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, r.bloomFramebuffers[0]);
    gl.Viewport(0, 0, w2, h2);
    setViewport(prepass, w2, h2);
    gl.BindTextureUnit(0, r.hdrColor);
    gl.BindTextureUnit(2, 0);
    fullScreenTriangle();
    if (clock) clock->mark("bright");

    // Horizontal blur; the occlusion in alpha passes through.
    const ShaderProgram& blur = usePostStep(r, variantPostBlur, frame, 1);
    gl.BindFramebuffer(GL_FRAMEBUFFER, r.bloomFramebuffers[1]);
    setViewport(blur, w2, h2);
    gl.BindTextureUnit(0, r.bloomTextures[0]);
    fullScreenTriangle();
    if (clock) clock->mark("blur");

    // A software rasteriser blurs vertically at the bloom's half size, back
    // into the first bloom target, rather than with taps at every pixel of
    // the composite. Its taps lie 3 pixels of the composite's target apart,
    // the window's when there is no FXAA, as the composite's own would.
    GLuint bloom = r.bloomTextures[1];
    if (r.halfSizeBloomBlur) {
        const ShaderProgram& vertical = usePostStep(r, variantPostVerticalBlur, frame, 3);
        gl.BindFramebuffer(GL_FRAMEBUFFER, r.bloomFramebuffers[0]);
        gl.ProgramUniform2f(GLuint(vertical.program), vertical.viewport, float(w2),
                            0.5f * float(r.profile.fxaa ? h : H));
        gl.BindTextureUnit(0, r.bloomTextures[1]);
        fullScreenTriangle();
        bloom = r.bloomTextures[0];
        if (clock) clock->mark("vblur");
    }

    // Composite: into the LDR image for FXAA, else straight into the window,
    // where the linear filter scales the HDR image to the window size.
    const ShaderProgram& composite = r.halfSizeBloomBlur ? usePostStep(r, variantPostCompositeBlurred, frame, 4)
                                                         : usePostStep(r, variantPostComposite, frame, 2);
    if (r.profile.fxaa) {
        gl.BindFramebuffer(GL_FRAMEBUFFER, r.ldrFramebuffer);
        gl.Viewport(0, 0, w, h);
        setViewport(composite, w, h);
    } else {
        gl.BindFramebuffer(GL_FRAMEBUFFER, frame.outputFramebuffer);
        gl.Viewport(0, 0, W, H);
        setViewport(composite, W, H);
    }
    gl.BindTextureUnit(0, r.hdrColor);
    gl.BindTextureUnit(2, bloom);
    fullScreenTriangle();
    if (clock) clock->mark("composite");

    if (r.profile.fxaa) {
        runFxaa(r, frame, W, H);
        if (clock) clock->mark("fxaa");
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
