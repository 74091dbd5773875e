#pragma once
// The passes of a frame and the pieces they share, inside the renderer.
#include <array>
#include <filesystem>
#include <vector>

#include "core/transform.h"
#include "render/renderer.h"

namespace dv {

// What a frame draws: the static world, this frame's moving instances and
// the two poses the lighting follows. `game` feeds the effect passes and the
// HUD; a frame of a bare world leaves it null.
struct SceneSource {
    const StaticWorld* world = nullptr;
    InstanceList dynamicInstances;
    Transform carTransform;    // The player's vehicle: its headlight
    Transform playerTransform; // Who the camera follows: the look-ahead of near detail
    const Game* game = nullptr;
};

using FrustumPlanes = std::array<Vec4, 6>;

// Unnormalised planes of a view-projection (column-major).
FrustumPlanes extractFrustumPlanes(const Mat4& m);
// False when the box lies wholly outside one plane.
bool boxVisible(const FrustumPlanes& planes, Vec3 lo, Vec3 hi);
// A right-handed look-at that stays valid when the view runs along its up
// vector (straight up or down) or the eye sits on the target.
Mat4 viewMatrix(Vec3 eye, Vec3 target, Vec3 up);
Mat4 projectionMatrix(float fovY, float aspect, float farPlane);
// Sun direction for a time of day (0.25 rising, 0.5 highest, 0.75 setting).
Vec3 sunDirection(float timeOfDay);
// Light view-projection of one shadow cascade, snapped to whole texels.
Mat4 cascadeLightMatrix(const CameraView& camera, float aspect, Vec3 sun, float nearDistance, float farDistance,
                        int shadowSize);

// The frame from a prepared source; renderScene gathers the source from the Game.
RenderStats renderSceneFrom(Renderer& r, SceneSource& source, const CameraView& camera, const FrameInfo& frame);
// Draws passInstances, staticBatches and dynamicBatches with one instanced
// draw per mesh slot; returns the number of instances drawn.
int drawInstanceBatches(Renderer& r);
// Appends an instance to the pass list (unit cube) or the static batch of its slot.
void addPassInstance(Renderer& r, const Instance& instance);

// The mesh layout: binding 0 the MeshVertex stream, binding 1 the per-instance
// Instance stream; shared by the mesh buffer and the terrain chunks.
void setupMeshVertexArray(GLuint vao, GLuint vertexBuffer, GLuint instanceBuffer);

void runPostProcess(Renderer& r, const FrameInfo& frame);
void drawUiVertices(Renderer& r, const FrameInfo& frame);
void drawFxVertices(Renderer& r, const Mat4& viewProjection, bool depthTest, GLenum primitive);

// Passes of systems not built yet (pending.cpp).
void loadModelPack(Renderer& r, std::vector<MeshVertex>& vertices, const std::filesystem::path& shaderDirectory);
void loadMaterialPack(Renderer& r, const std::filesystem::path& shaderDirectory);
void bindMaterialArrays(Renderer& r, const ShaderProgram& program);
void drawWorldChunks(Renderer& r, const FrustumPlanes& planes, Vec3 eye, bool shadowPass);
void drawWater(Renderer& r, const FrustumPlanes& planes, const Mat4& viewProjection, const Game& game, Vec3 eye,
               const FrameInfo& frame, Vec3 sun);
void updateImpactParticles(Renderer& r, const Game& game, const FrameInfo& frame, const CameraView& camera,
                           const Mat4& viewProjection);
void drawSplashes(Renderer& r, const Game& game, const CameraView& camera, const FrameInfo& frame,
                  const Mat4& viewProjection);
void drawSmokePuffs(Renderer& r, const Game& game, const CameraView& camera, const FrameInfo& frame,
                    const Mat4& viewProjection);
void addFirstPersonArms(InstanceList& list, const Game& game, const CameraView& camera);

}
