// One 3D frame: moving instances, shadow cascades, the main pass, sky,
// effects and post-processing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "render/pass_clock.h"
#include "render/render_passes.h"

namespace dv {

namespace {

// Cascade slices in metres from the eye; each starts a little before the
// previous one ends so that the two can blend.
constexpr float cascadeNear[shadowCascadeCount] = {0.16f, 34.0f * 0.79f, 106.0f * 0.79f};
constexpr float cascadeFar[shadowCascadeCount] = {34.0f, 106.0f, 244.0f};
// Cells nearer than this have their instances in the depth pre-pass. Farther
// surfaces are small on the screen: lighting their hidden pixels costs less
// than submitting their triangles a second time.
constexpr float depthPrePassReach = 150.0f;
constexpr Vec3 hangarRoof{-201.0f, 12.0f, 1707.0f}; // Hangar floor centre x, z and roof height

float squaredDistanceToBox(Vec3 p, Vec3 lo, Vec3 hi) {
    float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
    float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    float dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
    return dx * dx + dy * dy + dz * dz;
}

// A cell that nothing was built into has no bounds and nothing to draw.
bool cellVisible(const WorldCell& cell, const FrustumPlanes& planes) {
    return hasBounds(cell) && boxVisible(planes, cell.boundsMin, cell.boundsMax);
}

// A slot byte past the table names no mesh: such an instance is neither
// drawn nor counted.
bool hasMesh(const Instance& instance) { return instance.meshSlot < meshSlotCount; }

// An instance wholly outside the pass's frustum would be clipped away after
// the rasteriser had shaded its vertices and set up its triangles on the
// drawing thread; a cell near the edge of a narrow cascade holds many such.
bool worthDrawing(const Renderer& r, const Instance& instance, const FrustumPlanes& unit) {
    return hasMesh(instance) && instanceVisible(unit, r.meshBounds[instance.meshSlot], instance);
}

bool occluded(const Renderer& r, const OcclusionGrid& grid, int slot, const Instance& instance) {
    // The wind moves the leaves beyond their box.
    if (slot == 0 && std::lround(instance.tint.w) != 13) return boxOccluded(grid, instance.model);
    Vec4 s = instanceSphere(r.meshBounds[size_t(slot)], instance);
    return sphereOccluded(grid, {s.x, s.y, s.z}, s.w);
}

// The instance counts of the benchmark report are what the cell rules hand a
// pass (whole cells against the pass's frustum, the distance rules), with
// every moving instance: the same on every renderer. The finer culls of the
// drawing (each instance against the frustum, the occlusion grid, the
// shorter box of the shadow casters) leave the picture as it is and are not
// counted against them.

// Adds what the pass may show of the list; returns how many it counts.
int addPassInstances(Renderer& r, const InstanceList& list, const FrustumPlanes& unit) {
    int counted = 0;
    for (const Instance& instance : list) {
        counted += hasMesh(instance) ? 1 : 0;
        if (worthDrawing(r, instance, unit)) addPassInstance(r, instance);
    }
    return counted;
}

int addProjectObjects(Renderer& r, const StaticWorld& world, const FrustumPlanes& planes) {
    int added = 0;
    for (const ProjectObject& object : world.projectObjects)
        if (object.visible && boxVisible(planes, object.box.min, object.box.max)) {
            r.passInstances.push_back(object.instance);
            ++added;
        }
    return added;
}

int movingInstances(const Renderer& r) {
    int n = 0;
    for (const InstanceList& batch : r.dynamicBatches) n += int(batch.size());
    return n;
}

// Every caster of cascade i in the cells and project objects the planes
// hold: no flat ground (paving and asphalt, codes 0 and 1, cast no
// shadow), the near trees only in the two nearest cascades, no detail and
// no small plants.
template <class Visit>
void visitCasters(const StaticWorld& world, const FrustumPlanes& planes, int i, Vec3 eye, Visit&& visit) {
    for (const WorldCell& cell : world.cells) {
        if (!cellVisible(cell, planes)) continue;
        for (const Instance& instance : cell.staticInstances) {
            int code = int(instance.tint.w);
            if (code != 0 && code != 1) visit(instance);
        }
        float d = std::sqrt(squaredDistanceToBox(eye, cell.boundsMin, cell.boundsMax));
        const InstanceList* trees = i < 2 && d < 105.0f ? &cell.nearVegetation
                                    : d < 264.0f        ? &cell.farVegetation
                                                        : nullptr;
        if (trees)
            for (const Instance& instance : *trees) visit(instance);
    }
    for (const ProjectObject& object : world.projectObjects)
        if (object.visible && boxVisible(planes, object.box.min, object.box.max)) visit(object.instance);
}

void setMatrix(const ShaderProgram& p, int location, const Mat4& m, int count = 1) {
    gl.ProgramUniformMatrix4fv(GLuint(p.program), location, count, GL_FALSE, m.m);
}
void setVec3(const ShaderProgram& p, int location, Vec3 v) {
    gl.ProgramUniform3f(GLuint(p.program), location, v.x, v.y, v.z);
}
void setFloat(const ShaderProgram& p, int location, float v) {
    gl.ProgramUniform1f(GLuint(p.program), location, v);
}

void bucketDynamicInstances(Renderer& r, const InstanceList& list) {
    for (InstanceList& batch : r.dynamicBatches) batch.clear();
    for (const Instance& instance : list)
        if (instance.meshSlot < meshSlotCount) r.dynamicBatches[instance.meshSlot].push_back(instance);
}

// How far the middle of a slice may have moved since its layer was drawn for
// the layer to be kept: the 3 m margin of the slice's sphere for the middle
// cascade; for the far one more, as its last 17 % fades out anyway.
constexpr float keptCascadeDrift[shadowCascadeCount] = {0.0f, 3.0f, 12.0f}; // Metres

// Every how many frames each cascade is drawn, and on which of them. The far
// one costs the most to draw (its box holds the most casters and terrain)
// and shows the least: its casters are 84 m away and more.
constexpr unsigned cascadePeriod[shadowCascadeCount] = {1, 2, 4};
constexpr unsigned cascadePhase[shadowCascadeCount] = {0, 1, 0};

// A far cascade is drawn on its own frames and kept on the frames between
// when it may be: drawn at most its period ago from the same world, its slice
// moved little, and nearly the same axes and scale (the sun moves a little
// every frame; a new field of view changes the scale).
bool keepCascade(const Renderer& r, int i, const Mat4& fresh, Vec3 centre, const StaticWorld* world) {
    const KeptCascade& kept = r.keptCascades[size_t(i)];
    bool due = r.shadowFrame % cascadePeriod[i] == cascadePhase[i];
    if (!r.alternateCascades || due || kept.age < 0 || kept.age + 1 >= int(cascadePeriod[i]) ||
        kept.world != world || distance(centre, kept.centre) >= keptCascadeDrift[i])
        return false;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) {
            float a = fresh.m[column * 4 + row], b = kept.matrix.m[column * 4 + row];
            if (std::fabs(a - b) > 0.01f * (std::fabs(a) + std::fabs(b)) + 1e-6f) return false;
        }
    return true;
}

void clearShadowLayers(Renderer& r) {
    r.keptCascades = {};
    const float one = 1.0f;
    for (int i = 0; i < shadowCascadeCount; ++i) {
        gl.NamedFramebufferTextureLayer(r.shadowFramebuffer, GL_DEPTH_ATTACHMENT, r.shadowTexture, 0, i);
        gl.ClearNamedFramebufferfv(r.shadowFramebuffer, GL_DEPTH, 0, &one);
    }
}

void shadowPass(Renderer& r, const SceneSource& source, const CameraView& camera, float aspect, Vec3 sun,
                const FrameInfo& frame, std::array<Mat4, shadowCascadeCount>& lightVP, RenderStats& stats) {
    // Only the leaves sway: every other caster is drawn without the wind.
    const ShaderProgram& still = variantProgram(r, variantShadowStill);
    ScenePrograms casters;
    casters.fill(&still);
    casters[size_t(SceneKind::vegetation)] = &r.programs[programDepth];
    gl.BindFramebuffer(GL_FRAMEBUFFER, r.shadowFramebuffer);
    gl.Viewport(0, 0, r.shadowSize, r.shadowSize);
    for (const ShaderProgram* depth : {&still, casters[size_t(SceneKind::vegetation)]}) {
        setFloat(*depth, depth->sceneTime, r.sceneTime);
        setFloat(*depth, depth->rainAmount, frame.rain);
    }
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    gl.PolygonOffset(1.3f, 1.4f);
    const float one = 1.0f;
    for (int i = 0; i < shadowCascadeCount; ++i) {
        lightVP[i] = cascadeLightMatrix(camera, aspect, sun, cascadeNear[i], cascadeFar[i], r.shadowSize);
        // Counted whether this frame draws the layer or keeps it.
        stats.shadowInstances += movingInstances(r);
        if (source.world)
            visitCasters(*source.world, extractFrustumPlanes(lightVP[i]), i, camera.eye,
                         [&](const Instance& instance) { stats.shadowInstances += hasMesh(instance) ? 1 : 0; });
        Vec3 centre = cascadeCentre(camera, cascadeNear[i], cascadeFar[i]);
        KeptCascade& kept = r.keptCascades[size_t(i)];
        if (keepCascade(r, i, lightVP[i], centre, source.world)) {
            lightVP[i] = kept.matrix;
            ++kept.age;
            continue;
        }
        kept = {0, lightVP[i], centre, source.world};
        FrustumPlanes planes =
            extractFrustumPlanes(cascadeCasterBounds(camera, aspect, sun, cascadeNear[i], cascadeFar[i], r.shadowSize));
        FrustumPlanes unit = unitPlanes(planes);
        r.passInstances.clear();
        if (source.world)
            visitCasters(*source.world, planes, i, camera.eye, [&](const Instance& instance) {
                if (worthDrawing(r, instance, unit)) addPassInstance(r, instance);
            });
        gl.NamedFramebufferTextureLayer(r.shadowFramebuffer, GL_DEPTH_ATTACHMENT, r.shadowTexture, 0, i);
        gl.ClearNamedFramebufferfv(r.shadowFramebuffer, GL_DEPTH, 0, &one);
        for (const ShaderProgram* depth : {&still, casters[size_t(SceneKind::vegetation)]})
            setMatrix(*depth, depth->light, lightVP[i]);
        drawInstanceBatches(r, &casters, {&unit});
        gl.UseProgram(GLuint(still.program));
        drawWorldChunks(r, planes, camera.eye, true, nullptr, source.parallel);
    }
    ++r.shadowFrame;
    gl.Disable(GL_POLYGON_OFFSET_FILL);
}

// Squared distances of the level-of-detail rules, scaled by the profile.
struct DetailReach {
    float detail, smallPlants, smallPlantEye, nearTrees, farTrees;
};

// Returns the instances the pass counts.
int collectMainPass(Renderer& r, const StaticWorld& world, const FrustumPlanes& planes, Vec3 eye, Vec3 lookAhead,
                    RenderStats& stats) {
    float s = r.profile.detailScale;
    auto sq = [](float v) { return v * v; };
    DetailReach reach{sq(130.0f * s), sq(52.0f * s), sq(65.0f * s), sq(170.0f * s), sq(650.0f * s)};
    FrustumPlanes unit = unitPlanes(planes);
    r.visibleCells.clear();
    for (const WorldCell& cell : world.cells)
        if (cellVisible(cell, planes))
            r.visibleCells.push_back({squaredDistanceToBox(eye, cell.boundsMin, cell.boundsMax), &cell});
    std::sort(r.visibleCells.begin(), r.visibleCells.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    stats.visibleCells = int(r.visibleCells.size());
    r.depthMarks.fill(std::numeric_limits<int>::max());
    bool marked = false;
    int counted = 0;
    for (const auto& [D, cell] : r.visibleCells) {
        if (!marked && D >= depthPrePassReach * depthPrePassReach) {
            marked = true;
            for (int j = 0; j < meshSlotCount; ++j)
                r.depthMarks[size_t(j)] = int(j == 0 ? r.passInstances.size() : r.staticBatches[size_t(j)].size());
        }
        // The look-ahead point lets a fast vehicle see near detail before it arrives.
        float m = std::min(D, squaredDistanceToBox(lookAhead, cell->boundsMin, cell->boundsMax));
        counted += addPassInstances(r, cell->staticInstances, unit);
        if (m < reach.detail) counted += addPassInstances(r, cell->detailInstances, unit);
        if (m < reach.smallPlants) {
            for (const Instance& plant : cell->smallPlants) {
                Vec3 p{plant.model[12], plant.model[13], plant.model[14]};
                if (dot(p - eye, p - eye) >= reach.smallPlantEye) continue;
                counted += hasMesh(plant) ? 1 : 0;
                if (worthDrawing(r, plant, unit)) addPassInstance(r, plant);
            }
        }
        if (m < reach.nearTrees)
            counted += addPassInstances(r, cell->nearVegetation, unit);
        else if (D < reach.farTrees)
            counted += addPassInstances(r, cell->farVegetation, unit);
    }
    return counted + addProjectObjects(r, world, planes);
}

Vec3 lookAheadPoint(const SceneSource& source, const CameraView& camera) {
    const Transform& t = source.playerTransform;
    Vec3 delta = (t.position - t.previousPosition) * 40.0f;
    float length2 = dot(delta, delta);
    if (length2 > 48.0f * 48.0f) delta = delta * (48.0f / std::sqrt(length2));
    Vec3 view = camera.target - camera.eye;
    if (dot(delta, view) < 0.0f) delta = {};
    return camera.eye + delta;
}

// The uniforms of one scene program for this frame.
void setSceneUniforms(Renderer& r, const ShaderProgram& scene, const SceneSource& source, const CameraView& camera,
                      const FrameInfo& frame, const Mat4& view, const Mat4& viewProjection, Vec3 sun,
                      const std::array<Mat4, shadowCascadeCount>& lightVP) {
    setMatrix(scene, scene.vp, viewProjection);
    setMatrix(scene, scene.view, view);
    setMatrix(scene, scene.light, lightVP[0], shadowCascadeCount);
    setVec3(scene, scene.eye, camera.eye);
    setVec3(scene, scene.sun, sun);
    setFloat(scene, scene.rainAmount, frame.rain);
    setFloat(scene, scene.sceneTime, r.sceneTime);
    setVec3(scene, scene.splits, {cascadeFar[0], cascadeFar[1], cascadeFar[2]});
    setFloat(scene, scene.shadowTexel, 1.0f / float(r.shadowSize));
    setFloat(scene, scene.farPlane, r.farPlane);
    bindMaterialArrays(r, scene);

    // The player's headlight, whatever the player drives.
    const Transform& car = source.carTransform;
    float heading = lerpAngle(car.previousHeading, car.heading, frame.alpha);
    Vec3 dir{std::sin(heading), 0.0f, -std::cos(heading)};
    Vec3 lamp = lerpTickPosition(car, frame.alpha) + Vec3{0.0f, 0.63f, 0.0f} + dir * 2.18f;
    setVec3(scene, scene.carLamp, lamp);
    setVec3(scene, scene.carDir, dir);
    setVec3(scene, scene.hangar, hangarRoof);
}

// The static cubes collected for the main pass, nearest cells first, are its
// occluders: all but the glass chip, which cuts its shape out, and the leaves,
// which the wind moves.
void gatherOccluders(Renderer& r, const Mat4& view, const CameraView& camera, float aspect) {
    beginOcclusion(r.occlusion, view, camera.eye, camera.fovY, aspect);
    for (const Instance& instance : r.passInstances) {
        long code = std::lround(instance.tint.w);
        if (code != 12 && code != 13) addOccluderBox(r.occlusion, instance.model);
    }
}

void mainPass(Renderer& r, const SceneSource& source, const CameraView& camera, const FrameInfo& frame,
              const Mat4& view, const Mat4& viewProjection, float aspect, Vec3 sun,
              const std::array<Mat4, shadowCascadeCount>& lightVP, const ScenePrograms& programs,
              RenderStats& stats) {
    gl.BindFramebuffer(GL_FRAMEBUFFER, r.hdrFramebuffer);
    gl.Viewport(0, 0, r.targetWidth, r.targetHeight);
    const float one = 1.0f;
    gl.ClearNamedFramebufferfv(r.hdrFramebuffer, GL_DEPTH, 0, &one);
    for (const ShaderProgram* scene : programs)
        setSceneUniforms(r, *scene, source, camera, frame, view, viewProjection, sun, lightVP);

    gl.BindTextureUnit(0, r.shadowTexture);
    gl.BindTextureUnit(3, r.noiseTexture);
    gl.BindTextureUnit(4, r.surfaceArray);

    FrustumPlanes planes = extractFrustumPlanes(viewProjection);
    r.passInstances.clear();
    stats.mainInstances = movingInstances(r);
    if (source.world)
        stats.mainInstances +=
            collectMainPass(r, *source.world, planes, camera.eye, lookAheadPoint(source, camera), stats);
    gatherOccluders(r, view, camera, aspect);
    FrustumPlanes unit = unitPlanes(planes);
    prepareInstanceBatches(r, &programs, {&unit, &r.occlusion});
    if (r.depthFirst && r.profile.shadows) {
        // The depth of the near instances first, with programs that write
        // nothing else, then the lit draws with the equal depth passing: a
        // software rasteriser then lights each of their pixels once instead
        // of once for every surface drawn over another. What the pre-pass
        // leaves out (far instances, the terrain drawn after them, the glass
        // chip that cuts its shape out in its lit program) is lit with the
        // depth test as usual: the picture is the same either way, since a
        // surface drawn later and nearer still covers what lies behind it.
        ScenePrograms depthOnly;
        depthOnly.fill(&variantProgram(r, variantSceneDepth));
        depthOnly[size_t(SceneKind::vegetation)] = &variantProgram(r, variantSceneDepthVegetation);
        depthOnly[size_t(SceneKind::general)] = nullptr;
        for (const ShaderProgram* program : {depthOnly[0], depthOnly[size_t(SceneKind::vegetation)]})
            setSceneUniforms(r, *program, source, camera, frame, view, viewProjection, sun, lightVP);
        issueInstanceDraws(r, &depthOnly, true);
        gl.DepthFunc(GL_LEQUAL);
    }
    issueInstanceDraws(r, nullptr, true);
}

void skyPass(Renderer& r, const CameraView& camera, const FrameInfo& frame, const Mat4& viewProjection, Vec3 sun) {
    const ShaderProgram& sky = r.programs[programSky];
    gl.Disable(GL_CULL_FACE);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.UseProgram(GLuint(sky.program));
    setMatrix(sky, sky.invVP, inverse(viewProjection));
    setVec3(sky, sky.eye, camera.eye);
    setVec3(sky, sky.sun, sun);
    setFloat(sky, sky.rainAmount, frame.rain);
    gl.BindVertexArray(r.emptyVertexArray);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    gl.DepthMask(GL_TRUE);
}

void drawDebugLines(Renderer& r, const FrameInfo& frame, const Mat4& viewProjection) {
    if (!frame.telemetry || !frame.debugLines) return;
    r.fxVertices.clear();
    for (const DebugLine& line : *frame.debugLines) {
        r.fxVertices.push_back({line.a, line.colour});
        r.fxVertices.push_back({line.b, line.colour});
    }
    drawFxVertices(r, viewProjection, false, GL_LINES);
}

}

void addPassInstance(Renderer& r, const Instance& instance) {
    // A slot byte past the table names no mesh: such an instance is dropped.
    if (instance.meshSlot == 0)
        r.passInstances.push_back(instance);
    else if (instance.meshSlot < meshSlotCount)
        r.staticBatches[instance.meshSlot].push_back(instance);
}

bool lampsMayShow(Vec3 sun, const FrustumPlanes& planes) {
    // The headlight has faded out once the programs' daylight reaches 0.92;
    // the margin covers their own rounding of it.
    if (smoothstep(-0.12f, 0.26f, sun.y) < 0.921f) return true;
    return boxVisible(planes, {hangarRoof.x - 34.0f, -10000.0f, hangarRoof.z - 31.0f},
                      {hangarRoof.x + 34.0f, hangarRoof.y - 0.2f, hangarRoof.z + 31.0f});
}

ScenePrograms scenePrograms(Renderer& r, bool shadowed, float rain, bool lamps) {
    ScenePrograms programs{};
    // The programs' wet streets need more rain than this to show at all.
    const bool dry = rain <= 0.01f, photo = r.materialLayers > 0;
    for (int kind = 0; kind < sceneKindCount; ++kind) {
        if (SceneKind(kind) == SceneKind::general)
            programs[size_t(kind)] = &r.programs[programScene];
        else
            programs[size_t(kind)] = &variantProgram(r, sceneVariant(SceneKind(kind), shadowed, photo, dry), lamps);
    }
    return programs;
}

int drawInstanceBatches(Renderer& r, const ScenePrograms* programs, PassCull cull) {
    int count = prepareInstanceBatches(r, programs, cull);
    issueInstanceDraws(r);
    return count;
}

int prepareInstanceBatches(Renderer& r, const ScenePrograms* programs, PassCull cull) {
    // The static cubes collected so far go first in slot 0, before its moving
    // instances; every other slot has its moving instances first.
    std::swap(r.passInstances, r.staticBatches[0]);
    r.passInstances.clear();
    std::vector<InstanceDraw>& draws = r.passDraws;
    draws.clear();
    for (int j = 0; j < meshSlotCount; ++j) {
        const InstanceList& first = j == 0 ? r.staticBatches[j] : r.dynamicBatches[j];
        const InstanceList& second = j == 0 ? r.dynamicBatches[j] : r.staticBatches[j];
        if (first.empty() && second.empty()) continue;
        const InstanceList& statics = r.staticBatches[size_t(j)];
        auto drawn = [&](const InstanceList& list, const Instance& instance) {
            if (&list != &statics && cull.unit && !instanceVisible(*cull.unit, r.meshBounds[size_t(j)], instance))
                return false;
            return !cull.occlusion || !occluded(r, *cull.occlusion, j, instance);
        };
        if (!programs) {
            int start = int(r.passInstances.size());
            for (const InstanceList* list : {&first, &second})
                for (const Instance& instance : *list)
                    if (drawn(*list, instance)) r.passInstances.push_back(instance);
            int count = int(r.passInstances.size()) - start;
            draws.push_back({j, nullptr, SceneKind::general, start, count, count});
        } else {
            // Within the slot, one run per kind of surface, each in list order.
            unsigned kinds = 0;
            for (const InstanceList* list : {&first, &second})
                for (const Instance& instance : *list) kinds |= 1u << int(sceneKindOf(instance.tint.w));
            int mark = r.depthMarks[size_t(j)];
            for (int kind = 0; kind < sceneKindCount; ++kind) {
                if (!(kinds & (1u << kind))) continue;
                // The kind's static and moving instances as two draws, in the
                // same order as one, so that the depth pre-pass can stop short
                // of the static ones of the far cells at the end of theirs.
                for (const InstanceList* list : {&first, &second}) {
                    int start = int(r.passInstances.size());
                    int depthCount = 0;
                    for (size_t i = 0; i < list->size(); ++i) {
                        const Instance& instance = (*list)[i];
                        if (int(sceneKindOf(instance.tint.w)) != kind) continue;
                        if (!drawn(*list, instance)) continue;
                        r.passInstances.push_back(instance);
                        if (list != &statics || int(i) < mark) ++depthCount;
                    }
                    int count = int(r.passInstances.size()) - start;
                    if (count > 0)
                        draws.push_back({j, (*programs)[size_t(kind)], SceneKind(kind), start, count, depthCount});
                }
            }
        }
        r.staticBatches[j].clear();
    }
    r.depthMarks.fill(std::numeric_limits<int>::max());
    if (r.passInstances.empty()) {
        draws.clear();
        return 0;
    }
    gl.NamedBufferData(r.instanceBuffer, GLsizeiptr(r.passInstances.size() * sizeof(Instance)),
                       r.passInstances.data(), GL_STREAM_DRAW);
    return int(r.passInstances.size());
}

void issueInstanceDraws(Renderer& r, const ScenePrograms* programs, bool inParts) {
    const std::vector<InstanceDraw>& draws = r.passDraws;
    if (draws.empty()) return;
    gl.BindVertexArray(r.meshVertexArray);
    const ShaderProgram* current = nullptr;
    long unflushed = 0;
    for (const InstanceDraw& d : draws) {
        const MeshSlot& slot = r.meshSlots[size_t(d.slot)];
        if (slot.vertexCount == 0) continue;
        const ShaderProgram* program = programs ? (*programs)[size_t(d.kind)] : d.program;
        int count = programs ? d.depthCount : d.count;
        if ((programs && !program) || count == 0) continue;
        if (program && program != current) {
            gl.UseProgram(GLuint(program->program));
            current = program;
        }
        gl.DrawArraysInstancedBaseInstance(GL_TRIANGLES, GLint(slot.firstVertex), GLsizei(slot.vertexCount), count,
                                           GLuint(d.first));
        if (inParts) flushSubmitted(r, unflushed, long(slot.vertexCount) * count);
    }
}

void flushSubmitted(const Renderer& r, long& unflushed, long vertices) {
    if (!r.flushInParts) return;
    unflushed += vertices;
    if (unflushed < flushPartVertices) return;
    gl.Flush();
    unflushed = 0;
}

RenderStats renderSceneFrom(Renderer& r, SceneSource& source, const CameraView& camera, const FrameInfo& frame) {
    RenderStats stats;
    float scale = r.profile.renderScale;
    int w = std::max(1, int(float(frame.width) * scale + 0.5f));
    int h = std::max(1, int(float(frame.height) * scale + 0.5f));
    resizeRenderTargets(r, w, h);
    r.farPlane = r.profile.drawDistance;
    float aspect = float(std::max(frame.width, 1)) / float(std::max(frame.height, 1));

    Mat4 view = viewMatrix(camera.eye, camera.target, camera.up);
    Mat4 viewProjection = projectionMatrix(camera.fovY, aspect, r.farPlane) * view;

    auto start = std::chrono::steady_clock::now();
    if (source.game) addFirstPersonArms(source.dynamicInstances, *source.game, camera);
    bucketDynamicInstances(r, source.dynamicInstances);
    stats.sceneBuildMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    Vec3 sun = sunDirection(frame.timeOfDay);
    std::array<Mat4, shadowCascadeCount> lightVP{Mat4(1.0f), Mat4(1.0f), Mat4(1.0f)};

    gl.Enable(GL_DEPTH_TEST);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.DepthFunc(GL_LESS);
    gl.DepthMask(GL_TRUE);

    PassClock clock;
    if (!r.profile.shadows)
        clearShadowLayers(r);
    // With the sun this low the scene ignores shadows, so the map is left as it is.
    else if (sun.y > -0.035f)
        shadowPass(r, source, camera, aspect, sun, frame, lightVP, stats);
    else
        r.keptCascades = {};
    clock.mark("shadow");
    if (frame.shadowsQueued) {
        frame.shadowsQueued();
        clock.mark("present");
    }

    // Without a fresh shadow map this frame's lighting is unshadowed: shadows
    // are off, or the sun is too low for the scene to look them up.
    FrustumPlanes planes = extractFrustumPlanes(viewProjection);
    ScenePrograms programs =
        scenePrograms(r, r.profile.shadows && sun.y > -0.035f, frame.rain, lampsMayShow(sun, planes));
    mainPass(r, source, camera, frame, view, viewProjection, aspect, sun, lightVP, programs, stats);
    clock.mark("main");
    r.chunksDrawn = 0;
    // The terrain has no depth in the pre-pass: a tie with an instance keeps
    // the instance, as the pre-pass's own test would have.
    gl.DepthFunc(GL_LESS);
    drawWorldChunks(r, planes, camera.eye, false, &programs, source.parallel, &r.occlusion);
    clock.mark("terrain");
    // With water in view, the sky is drawn once the copy of the scene behind
    // the water is taken (the copy has no sky, as the surface expects) but
    // ahead of the surface, which covers it exactly as when drawn after it:
    // the drawing thread, which had to wait for the scene's pixels to copy
    // them, then prepares the surface while a software rasteriser draws the
    // sky, instead of leaving it idle.
    bool skyDrawn = false;
    auto sky = [&] {
        skyPass(r, camera, frame, viewProjection, sun);
        if (r.flushInParts) gl.Flush();
        skyDrawn = true;
    };
    if (source.game)
        drawWater(r, planes, viewProjection, *source.game, camera.eye, frame, sun, source.parallel, &clock, &r.occlusion,
                  sky);
    clock.mark("water");
    if (skyDrawn)
        gl.DepthFunc(GL_LEQUAL); // As the sky pass leaves it for the effects
    else
        sky();
    clock.mark("sky");
    if (source.game) {
        updateImpactParticles(r, *source.game, frame, camera, viewProjection);
        drawSplashes(r, *source.game, camera, frame, viewProjection);
        drawSmokePuffs(r, *source.game, camera, frame, viewProjection);
    }
    clock.mark("effects");
    runPostProcess(r, frame, &clock);
    clock.mark("post");
    drawDebugLines(r, frame, viewProjection);
    r.lastViewProjection = viewProjection;
    return stats;
}

}
