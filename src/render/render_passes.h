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
    // Shares the one-time building of the terrain and water meshes between
    // threads (the Game's job system); empty: the frame's own thread alone.
    ParallelRunner parallel;
};

using FrustumPlanes = std::array<Vec4, 6>;

// Unnormalised planes of a view-projection (column-major).
FrustumPlanes extractFrustumPlanes(const Mat4& m);
// False when the box lies wholly outside one plane.
bool boxVisible(const FrustumPlanes& planes, Vec3 lo, Vec3 hi);
// Planes scaled to unit normals, so that a plane's value at a point is its
// distance and compares with a sphere's radius.
FrustumPlanes unitPlanes(const FrustumPlanes& planes);
// A sphere (centre, radius) around the vertices of each slot; empty slots get
// a radius of 0.
std::array<Vec4, meshSlotCount> meshSpheres(const std::vector<MeshVertex>& vertices,
                                            const std::array<MeshSlot, meshSlotCount>& slots);
// The sphere (centre, radius) holding an instance of a mesh with the given
// bounding sphere, wherever the wind moves its leaves.
Vec4 instanceSphere(const Vec4& meshSphere, const Instance& instance);
// False when the instance's mesh sphere, moved, turned and scaled by the
// instance's matrix, lies wholly outside one of the unit planes.
bool instanceVisible(const FrustumPlanes& unit, const Vec4& meshSphere, const Instance& instance);
// A right-handed look-at that stays valid when the view runs along its up
// vector (straight up or down) or the eye sits on the target.
Mat4 viewMatrix(Vec3 eye, Vec3 target, Vec3 up);
constexpr float nearPlane = 0.16f; // Metres, of the view's projection
Mat4 projectionMatrix(float fovY, float aspect, float farPlane);
// Sun direction for a time of day (0.25 rising, 0.5 highest, 0.75 setting).
Vec3 sunDirection(float timeOfDay);
// The middle of a cascade's slice of the view, on the line of sight.
Vec3 cascadeCentre(const CameraView& camera, float nearDistance, float farDistance);
// Light view-projection of one shadow cascade, snapped to whole texels.
Mat4 cascadeLightMatrix(const CameraView& camera, float aspect, Vec3 sun, float nearDistance, float farDistance,
                        int shadowSize);
// The same box cut short on the side away from the sun, just past the slice:
// the bounds a shadow caster must touch to shade anything the cascade lights.
Mat4 cascadeCasterBounds(const CameraView& camera, float aspect, Vec3 sun, float nearDistance, float farDistance,
                         int shadowSize);

// The model pack's meshes appended to the construction's vertex list, in
// slots 10 and up.
void loadModelPack(Renderer& r, std::vector<MeshVertex>& vertices, const std::filesystem::path& shaderDirectory);
// The material arrays and means; a pack that does not validate leaves no
// materials (layers 0, no textures). Throws "material pack truncated".
void loadMaterialPack(Renderer& r, const std::filesystem::path& shaderDirectory);
// Sets `materials` (and, with materials loaded, the means and units 7 and 8)
// for a program about to draw.
void bindMaterialArrays(Renderer& r, const ShaderProgram& program);

// The frame from a prepared source; renderScene gathers the source from the Game.
RenderStats renderSceneFrom(Renderer& r, SceneSource& source, const CameraView& camera, const FrameInfo& frame);
// The program each kind of surface is drawn with in the main pass: the
// variants with or without shadow lookups (and for paving and asphalt, those
// for the loaded photo materials and for the frame's rain), without the
// lamps when they cannot show, and the whole scene program for the general
// kind.
using ScenePrograms = std::array<const ShaderProgram*, sceneKindCount>;
ScenePrograms scenePrograms(Renderer& r, bool shadowed, float rain, bool lamps);
// Whether the headlight or the hangar's ceiling lights may light a pixel of
// a frame with this sun seen through these planes.
bool lampsMayShow(Vec3 sun, const FrustumPlanes& planes);

// What a pass leaves out of the instance batches besides what its collection
// left out: moving instances outside `unit` (the pass's frustum as unitPlanes
// gives it) and, with a grid, instances it finds hidden.
struct PassCull {
    const FrustumPlanes* unit = nullptr;
    const OcclusionGrid* occlusion = nullptr;
};
// Draws passInstances, staticBatches and dynamicBatches with one instanced
// draw per mesh slot and, given the scene programs, per kind of surface
// within the slot, each kind with its program; without them every draw uses
// the program in use. Returns the number of instances drawn.
int drawInstanceBatches(Renderer& r, const ScenePrograms* programs = nullptr, PassCull cull = {});
// The two halves of it: the draws collected and the instances uploaded, then
// the draws issued, which a pass may do more than once. Given programs per
// kind (the depth pre-pass), the draws use those instead, draw only their
// `depthCount` first instances, and skip a kind whose entry is null.
int prepareInstanceBatches(Renderer& r, const ScenePrograms* programs, PassCull cull = {});
// With `inParts` the pass may go to the rasteriser in parts (flushSubmitted).
void issueInstanceDraws(Renderer& r, const ScenePrograms* programs = nullptr, bool inParts = false);
constexpr long flushPartVertices = 40000;
// Adds a draw's vertices to `unflushed` and, when the renderer flushes in
// parts and they reach flushPartVertices, flushes the GL and starts again.
void flushSubmitted(const Renderer& r, long& unflushed, long vertices);
// Appends an instance to the pass list (unit cube) or the static batch of its slot.
void addPassInstance(Renderer& r, const Instance& instance);

// The mesh layout: binding 0 the MeshVertex stream, binding 1 the per-instance
// Instance stream; shared by the mesh buffer and the terrain chunks.
void setupMeshVertexArray(GLuint vao, GLuint vertexBuffer, GLuint instanceBuffer);

class PassClock;
// The clock, when given, books each step of the chain (or layer of the water)
// as a pass of its own.
void runPostProcess(Renderer& r, const FrameInfo& frame, PassClock* clock = nullptr);
void drawUiVertices(Renderer& r, const FrameInfo& frame);
void drawFxVertices(Renderer& r, const Mat4& viewProjection, bool depthTest, GLenum primitive);

// The terrain, water and effect passes.
// The main pass gives the scene programs (terrain and roads each with their
// kind's) and its occlusion grid, which leaves out hidden pieces; the shadow
// pass draws with the program in use.
void drawWorldChunks(Renderer& r, const FrustumPlanes& planes, Vec3 eye, bool shadowPass,
                     const ScenePrograms* programs = nullptr, const ParallelRunner& parallel = {},
                     const OcclusionGrid* occlusion = nullptr);
// Given the main pass's grid, strips hidden behind what it drew are left out,
// and the whole pass when every strip is. `beforeSurface` runs between the
// copy of the scene and the surface, when the pass is drawn.
void drawWater(Renderer& r, const FrustumPlanes& planes, const Mat4& viewProjection, const Game& game, Vec3 eye,
               const FrameInfo& frame, Vec3 sun, const ParallelRunner& parallel = {}, PassClock* clock = nullptr,
               const OcclusionGrid* occlusion = nullptr, const std::function<void()>& beforeSurface = {});
void updateImpactParticles(Renderer& r, const Game& game, const FrameInfo& frame, const CameraView& camera,
                           const Mat4& viewProjection);
void drawSplashes(Renderer& r, const Game& game, const CameraView& camera, const FrameInfo& frame,
                  const Mat4& viewProjection);
void drawSmokePuffs(Renderer& r, const Game& game, const CameraView& camera, const FrameInfo& frame,
                    const Mat4& viewProjection);
void addFirstPersonArms(InstanceList& list, const Game& game, const CameraView& camera);

}
