// The water pass: the bed layer, a copy of the scene behind the water, then
// the wave-displaced surface that refracts and reflects that copy.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/game.h"
#include "render/pass_clock.h"
#include "render/render_passes.h"
#include "water/water.h"

namespace dv {

namespace {

constexpr float wakeReach = 400.0f;     // m from the eye
constexpr float wakeMinSpeed = 1.5f;    // m/s
constexpr float wakeMinSubmersion = 0.01f;
// Harbour basins first, then the sea, then inland water.
constexpr WaterKind waterDrawOrder[3] = {WaterKind::Basin, WaterKind::Sea, WaterKind::Inland};

bool stripVisible(const WaterStrip& strip, const FrustumPlanes& planes) {
    return boxVisible(planes, {strip.min[0], strip.min[1], strip.min[2]}, {strip.max[0], strip.max[1], strip.max[2]});
}

// The box holding what a strip draws: the bed's own points; for the surface
// its points moved as far as the waves carry them, sideways and up or down
// from the water's level.
std::array<Vec3, 2> drawnBox(const WaterMesh& mesh, const WaterStrip& strip) {
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (uint32_t k = strip.firstIndex; k < strip.firstIndex + strip.indexCount; ++k) {
        lo = min(lo, mesh.points[mesh.indices[k]]);
        hi = max(hi, mesh.points[mesh.indices[k]]);
    }
    if (strip.layer == 1) {
        float reach = 0.0f;
        for (const Vec4& wave : waveSetFor(WaterKind(strip.kind)).waves) reach += std::fabs(wave.x);
        float level = waterLevel(WaterKind(strip.kind));
        lo = {lo.x - reach, level - reach, lo.z - reach};
        hi = {hi.x + reach, level + reach, hi.z + reach};
    }
    return {lo, hi};
}

// In the view and, given the main pass's grid, not hidden behind what it drew.
bool stripShows(const Renderer& r, size_t k, const FrustumPlanes& planes, const OcclusionGrid* occlusion) {
    if (!stripVisible(r.waterStrips[k], planes)) return false;
    return !occlusion || !boundsOccluded(*occlusion, r.waterDrawnBoxes[k][0], r.waterDrawnBoxes[k][1]);
}

// Distances from the eye (m) past which a layer's detail has faded out: the
// bed's caustics and relief, then its photo material; the surface's ripples.
// A strip's points carry the bed's heights, so only its extent across the
// ground counts, which the waves move the surface past by well under the
// margin.
struct LayerReach {
    float distance;
    VariantIndex variant;
};
struct LayerReaches {
    int count;
    LayerReach levels[3];
};
// The bed; the surface, then for frames without boat wakes, then both again
// for presets without reflection steps.
constexpr LayerReaches layerReaches[5] = {
    {3, {{0.0f, variantWaterBed}, {112.0f, variantWaterBedMiddle}, {220.0f, variantWaterBedFar}}},
    {2, {{0.0f, variantWaterSurface}, {260.0f, variantWaterSurfaceFar}}},
    {2, {{0.0f, variantWaterSurfaceCalm}, {260.0f, variantWaterSurfaceFarCalm}}},
    {2, {{0.0f, variantWaterSurfaceUnreflected}, {260.0f, variantWaterSurfaceFarUnreflected}}},
    {2, {{0.0f, variantWaterSurfaceCalmUnreflected}, {260.0f, variantWaterSurfaceFarCalmUnreflected}}},
};
constexpr float layerReachMargin = 2.0f;

const LayerReaches& reachesOf(const Renderer& r, int layer) {
    if (layer == 0) return layerReaches[0];
    return layerReaches[1 + (r.wakeCount == 0 ? 1 : 0) + (r.profile.reflectSteps == 0 ? 2 : 0)];
}

// The program of a layer for a strip this far across the ground from the eye.
const ShaderProgram& layerProgram(Renderer& r, int layer, float across) {
    const LayerReaches& reaches = reachesOf(r, layer);
    int level = 0;
    while (level + 1 < reaches.count && across >= reaches.levels[level + 1].distance + layerReachMargin) ++level;
    return variantProgram(r, reaches.levels[level].variant);
}

float distanceAcross(const WaterStrip& strip, Vec3 eye) {
    float dx = std::max({strip.min[0] - eye.x, 0.0f, eye.x - strip.max[0]});
    float dz = std::max({strip.min[2] - eye.z, 0.0f, eye.z - strip.max[2]});
    return std::sqrt(dx * dx + dz * dz);
}

// Draws one layer of every visible strip, kind by kind with its waves, each
// strip with the program for its distance.
void setWaveUniforms(Renderer& r, const FrustumPlanes& planes, const OcclusionGrid* occlusion, Vec3 eye, int layer) {
    const ShaderProgram* current = nullptr;
    long unflushed = 0;
    for (WaterKind kind : waterDrawOrder) {
        const WaveSet& waves = waveSetFor(kind);
        const LayerReaches& reaches = reachesOf(r, layer);
        for (int level = 0; level < reaches.count; ++level) {
            const ShaderProgram& water = variantProgram(r, reaches.levels[level].variant);
            GLuint program = GLuint(water.program);
            gl.ProgramUniform1i(program, water.postMode, layer);
            gl.ProgramUniform4fv(program, water.waveSet, 4, &waves.waves[0].x);
            gl.ProgramUniform1f(program, water.level, waterLevel(kind));
            gl.ProgramUniform1i(program, water.basin, int(kind));
        }
        for (size_t k = 0; k < r.waterStrips.size(); ++k) {
            const WaterStrip& strip = r.waterStrips[k];
            if (strip.kind != int(kind) || strip.layer != layer || !stripShows(r, k, planes, occlusion)) continue;
            const ShaderProgram* water = &layerProgram(r, layer, distanceAcross(strip, eye));
            if (water != current) {
                gl.UseProgram(GLuint(water->program));
                current = water;
            }
            WaterRange range = waterStripRange(strip, eye, r.profile.detailScale, r.coarseFarWater);
            gl.DrawElements(GL_TRIANGLES, GLsizei(range.count), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(size_t(range.first) * sizeof(uint32_t)));
            flushSubmitted(r, unflushed, long(range.count));
        }
    }
}

void collectWakes(Renderer& r, const Game& game, Vec3 eye, float alpha) {
    r.wakeCount = 0;
    r.wakes.fill({});
    const Transform* pose = game.entities.transform(game.entities.playerVehicleId);
    const Vehicle* vehicle = game.entities.vehicle(game.entities.playerVehicleId);
    if (pose && vehicle) collectBoatWake(r, *pose, *vehicle, eye, alpha);
    for (const TrafficCar& car : game.trafficCars) collectBoatWake(r, car.transform, car.vehicle, eye, alpha);
}

void copySceneBehindWater(Renderer& r) {
    gl.CopyImageSubData(r.hdrColor, GL_TEXTURE_2D, 0, 0, 0, 0, r.sceneColorCopy, GL_TEXTURE_2D, 0, 0, 0, 0,
                        r.targetWidth, r.targetHeight, 1);
    gl.CopyImageSubData(r.hdrDepth, GL_TEXTURE_2D, 0, 0, 0, 0, r.sceneDepthCopy, GL_TEXTURE_2D, 0, 0, 0, 0,
                        r.targetWidth, r.targetHeight, 1);
    gl.BindTextureUnit(5, r.sceneColorCopy);
    gl.BindTextureUnit(6, r.sceneDepthCopy);
}

GLuint immutableBuffer(GLsizeiptr size, const void* data) {
    GLuint buffer = 0;
    gl.CreateBuffers(1, &buffer);
    // An empty store is not allowed; a few bytes stand in for no water at all.
    gl.NamedBufferStorage(buffer, size > 0 ? size : 4, size > 0 ? data : nullptr, 0);
    return buffer;
}

}

void collectBoatWake(Renderer& r, const Transform& pose, const Vehicle& vehicle, Vec3 eye, float alpha) {
    if (r.wakeCount >= maxBoatWakes || vehicle.type != speedboatType) return;
    float speed = std::fabs(vehicle.speed);
    if (speed < wakeMinSpeed || vehicle.submersion < wakeMinSubmersion) return;
    if (distance(pose.position, eye) > wakeReach) return;
    Vec3 p = lerpTickPosition(pose, alpha);
    r.wakes[size_t(r.wakeCount++)] = {p.x, p.z, speed, lerpAngle(pose.previousHeading, pose.heading, alpha)};
}

void buildWaterMeshes(Renderer& r, const ParallelRunner& parallel) {
    WaterMesh mesh = buildWaterMesh(parallel);
    r.waterDrawnBoxes.clear();
    for (const WaterStrip& strip : mesh.strips) r.waterDrawnBoxes.push_back(drawnBox(mesh, strip));
    r.waterStrips = std::move(mesh.strips);
    gl.CreateVertexArrays(1, &r.waterVertexArray);
    r.waterVertexBuffer = immutableBuffer(GLsizeiptr(mesh.points.size() * sizeof(Vec3)), mesh.points.data());
    r.waterIndexBuffer = immutableBuffer(GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data());
    gl.VertexArrayVertexBuffer(r.waterVertexArray, 0, r.waterVertexBuffer, 0, sizeof(Vec3));
    gl.EnableVertexArrayAttrib(r.waterVertexArray, 0);
    gl.VertexArrayAttribFormat(r.waterVertexArray, 0, 3, GL_FLOAT, GL_FALSE, 0);
    gl.VertexArrayAttribBinding(r.waterVertexArray, 0, 0);
    gl.VertexArrayElementBuffer(r.waterVertexArray, r.waterIndexBuffer);
}

void drawWater(Renderer& r, const FrustumPlanes& planes, const Mat4& viewProjection, const Game& game, Vec3 eye,
               const FrameInfo& frame, Vec3 sun, const ParallelRunner& parallel, PassClock* clock,
               const OcclusionGrid* occlusion, const std::function<void()>& beforeSurface) {
    if (r.waterVertexArray == 0) buildWaterMeshes(r, parallel);
    bool anyVisible = false;
    for (size_t k = 0; k < r.waterStrips.size() && !anyVisible; ++k) anyVisible = stripShows(r, k, planes, occlusion);
    if (!anyVisible) return;

    gl.BindVertexArray(r.waterVertexArray);
    // Both sides of the surface show: the camera may dip under a wave.
    gl.Disable(GL_CULL_FACE);
    collectWakes(r, game, eye, frame.alpha);
    for (int layer = 0; layer < 2; ++layer) {
        const LayerReaches& reaches = reachesOf(r, layer);
        for (int level = 0; level < reaches.count; ++level) {
            const ShaderProgram& water = variantProgram(r, reaches.levels[level].variant);
            GLuint program = GLuint(water.program);
            gl.ProgramUniformMatrix4fv(program, water.vp, 1, GL_FALSE, viewProjection.m);
            gl.ProgramUniform3f(program, water.eye, eye.x, eye.y, eye.z);
            gl.ProgramUniform3f(program, water.sun, sun.x, sun.y, sun.z);
            // The simulation's clock, so the drawn waves carry the floating bodies.
            gl.ProgramUniform1f(program, water.sceneTime, game.clock + frame.alpha / 120.0f);
            gl.ProgramUniform1f(program, water.rainAmount, frame.rain);
            gl.ProgramUniform2f(program, water.viewport, float(r.targetWidth), float(r.targetHeight));
            gl.ProgramUniform1f(program, water.farPlane, r.farPlane);
            gl.ProgramUniform1i(program, water.reflectSteps, r.profile.reflectSteps);
            bindMaterialArrays(r, water);
            gl.ProgramUniform4fv(program, water.wakes, maxBoatWakes, &r.wakes[0].x);
            gl.ProgramUniform1i(program, water.wakeCount, r.wakeCount);
        }
    }
    gl.BindTextureUnit(4, r.surfaceArray);

    setWaveUniforms(r, planes, occlusion, eye, 0);
    if (clock) clock->mark("bed");
    copySceneBehindWater(r);
    if (beforeSurface) {
        beforeSurface();
        gl.BindVertexArray(r.waterVertexArray);
        gl.Disable(GL_CULL_FACE);
        gl.DepthFunc(GL_LESS);
        gl.DepthMask(GL_TRUE);
        gl.BindTextureUnit(4, r.surfaceArray);
    }
    setWaveUniforms(r, planes, occlusion, eye, 1);
    if (clock) clock->mark("surface");
}

}
