// One tick of a ragdoll: the wake test, the brace reflex, substeps of at most
// 1/240 s (integration, sweeps, contacts, a sequential-impulse solver over
// joints and contacts, limit projection) and the rest test. The order of the
// operations is the motion: changing it changes where bodies come to lie.
#include <algorithm>
#include <cmath>

#include "core/geography.h"
#include "core/ground.h"
#include "core/world_grid.h"
#include "people/ragdoll.h"
#include "vehicles/wheel_contacts.h"
#include "water/water.h"
#include "world/trees.h"

namespace dv {

namespace {

// Turns the rest test's energy sum into a per-kilogram figure.
constexpr float totalMass = 72.66f;
constexpr int solverIterations = 10;

// Smoothstep on x clamped to 0..1, used for the timed fades of curl, stiffness and brace.
float smooth01(float x) {
    float c = clamp(x, 0.0f, 1.0f);
    return (3.0f - 2.0f * c) * c * c;
}

float axisValue(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

Vec3 unitAxis(int axis) { return axis == 0 ? Vec3{1, 0, 0} : (axis == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1}); }

// A world point in a vehicle shape's frame at one pose.
Vec3 toShapeFrame(const VehicleBoxPose& pose, const VehicleShape& shape, Vec3 p) {
    Vec3 local = conjugate(pose.orientation) * (p - pose.base);
    return conjugate(shape.rotation) * (local - shape.offset);
}

Vec3 shapeNormalToWorld(const VehicleBoxPose& pose, const VehicleShape& shape, Vec3 n) {
    return pose.orientation * (shape.rotation * n);
}

ColliderBox shapeBox(const VehicleShape& s) { return {s.min, s.max}; }

// The solver's working record of one joint.
struct JointRow {
    Vec3 rp, rc, bias;
    Vec3 rpAxis[3], rcAxis[3];       // r x world axis
    Vec3 ipRpAxis[3], icRcAxis[3];   // inverse inertia times those
    float pointMass[3];
    Vec3 axes[3];                    // the parent's axes in the world
    Vec3 ipAxis[3], icAxis[3];
    float angularMass[3];
    Vec3 angles, clamped, target;
    float limitImpulse[3];
    float motorImpulse[3];
};

// w is the curl weight, b the brace amount, brace the chest-frame brace direction; left mirrors
// the shoulder's z and scales the hip. The knee goes from -0.1 rad at w = 0 to -0.57 at w = 1.
Vec3 poseTarget(JointKind kind, bool left, float w, float b, float lean, Vec3 brace) {
    switch (kind) {
    case JointKind::Neck: return {0.28f * b, 0.0f, -0.16f * b * brace.x};
    case JointKind::Shoulder: {
        float s = left ? -1.0f : 1.0f;
        float x = (clamp(0.42f - brace.z, -1.0f, 1.0f) * 0.65f * b + (1.0f - 0.65f * b) * lean) * (0.45f * b + 1.27f * w);
        return {x, 0.0f, (0.32f * w + 0.18f * b) * s + 0.29f * b * brace.x};
    }
    case JointKind::Elbow: return {(0.89f * w + 0.12f) * (1.0f - b) + 0.28f * b, 0.0f, 0.0f};
    case JointKind::Hip: return {0.44f * w * (left ? 1.0f : -0.42f), 0.0f, 0.0f};
    case JointKind::Knee: return {-0.1f - 0.47f * w, 0.0f, 0.0f};
    default: return {};
    }
}

// Opposite angular impulses on the pair, each already scaled by that body's inverse inertia.
void applyAngular(RagdollPart& parent, RagdollPart& child, Vec3 ipAxis, Vec3 icAxis, float delta) {
    parent.angularVelocity -= ipAxis * delta;
    child.angularVelocity += icAxis * delta;
}

// Whether a moving vehicle's shapes sweep into or press on any capsule sphere.
bool vehicleWakes(const Ragdoll& r, const RagdollVehicleBox& box, float dt) {
    const VehicleBoxPose start = vehicleBoxPoseAt(box, dt), end = vehicleBoxPoseAt(box, 0);
    std::array<VehicleShape, 3> shapes;
    const int count = vehicleShapes(box, shapes);
    for (int i = 0; i < ragdollPartCount; ++i) {
        const RagdollPartLayout& dims = ragdollPartLayout[size_t(i)];
        const RagdollPart& part = r.parts[size_t(i)];
        const Vec3 half = capsuleHalfSegment(dims, part.orientation);
        for (int k = -1; k <= 1; ++k) {
            const Vec3 c = part.position + half * float(k);
            for (int j = 0; j < count; ++j) {
                const Vec3 a = toShapeFrame(start, shapes[size_t(j)], c), b = toShapeFrame(end, shapes[size_t(j)], c);
                Vec3 n;
                float depth = 0;
                if (sweepSphereBox(a, b, dims.radius, shapeBox(shapes[size_t(j)]), n) < 1) return true;
                if (sphereBoxContact(b, dims.radius, shapeBox(shapes[size_t(j)]), n, depth) &&
                    dot(b - a, n) < -0.1f * dt)
                    return true;
            }
        }
    }
    return false;
}

void updateBrace(Ragdoll& r, const StaticWorld& world, float dt) {
    const RagdollPart& chest = r.parts[UpperChest];
    const Vec3 u = chest.velocity;
    float f = 0;
    const Vec3 d = u * 0.16f;
    if ((r.clock < 0.8f || u.y < -3.4f) && dot(d, d) > 0.028f) {
        const Vec3 target = chest.position + d;
        const float g = (u.y < 0 && target.y < groundHeight(target) + 0.31f) ? 0.8f : 0.0f;
        f = std::max(1.0f - world.castSegment(chest.position, target, 0.2f), g);
        if (!(u.y < -3.4f)) f *= 1.0f - smooth01((r.clock - 0.52f) / 0.28f);
        if (f > 0.08f)
            r.braceDirection = conjugate(chest.orientation) * (d / length(d));
        else
            f = 0;
    }
    // Eases toward the new value with a 1/16 s time constant; at dt = 1/60 it closes about 23% of
    // the gap.
    r.braceAmount += (f - r.braceAmount) * (1.0f - std::exp(-16.0f * dt));
}

} // namespace

// 239.99 rather than 240 keeps a dt that is a whole number of 1/240 s steps, such as 1/60 giving
// 4, from gaining an extra substep through float rounding; any positive dt gets at least one.
int ragdollSubstepCount(float dt) { return std::max(1, int(std::ceil(dt * 239.99f))); }

// lo and hi bound the part's footprint in x and z. Each box within the part's vertical reach is
// tested against the three capsule spheres, and the feature id is the box key times four plus 4
// plus the sphere index, so each pair gets the same id every substep.
void addWorldBoxContacts(const StaticWorld& world, Vec2 lo, Vec2 hi, Ragdoll& r, int partIndex, float h,
                         ContactManifold& manifold) {
    const RagdollPartLayout& dims = ragdollPartLayout[size_t(partIndex)];
    const RagdollPart& part = r.parts[size_t(partIndex)];
    const Vec3 half = capsuleHalfSegment(dims, part.orientation);
    const float extentY = std::fabs(half.y) + dims.radius;
    auto testBox = [&](const ColliderBox& box, uint32_t key) {
        if (box.min.y > part.position.y + extentY || box.max.y < part.position.y - extentY) return;
        const int32_t base = worldBoxFeatureKey(key) * 4 + 4;
        for (int e = 0; e < 3; ++e) {
            ContactInput in;
            in.centre = part.position + half * float(e - 1);
            if (!sphereBoxContact(in.centre, dims.radius, box, in.normal, in.depth)) continue;
            in.featureId = base + e;
            addManifoldContact(manifold, r, partIndex, h, in);
        }
    };
    // A collider is filed under the cell of its far corner, at most 7 m on.
    const int i0 = cellCoord(lo.x), i1 = cellCoord(hi.x + 7.0f);
    const int j0 = cellCoord(lo.y), j1 = cellCoord(hi.y + 7.0f);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const int cell = cellIndex(i, j);
            const std::vector<ColliderBox>& boxes = world.cells[size_t(cell)].colliders;
            for (size_t k = 0; k < boxes.size(); ++k) testBox(boxes[k], uint32_t(cell) * 65536u + uint32_t(k));
        }
    if (world.projectObjectCells.empty()) return;
    // The project-object scan uses the footprint's own cells, without the 7 m widening used for
    // colliders.
    const int pi1 = cellCoord(hi.x), pj1 = cellCoord(hi.y);
    for (int j = j0; j <= pj1; ++j)
        for (int i = i0; i <= pi1; ++i)
            for (uint64_t k : world.projectObjectCells[size_t(cellIndex(i, j))]) {
                const ProjectObject& o = world.projectObjects[size_t(k)];
                if (!o.solid) continue;
                // An object listed in several cells is handled from the first the range covers.
                if (std::max(i0, cellCoord(o.box.min.x)) != i || std::max(j0, cellCoord(o.box.min.z)) != j) continue;
                testBox(o.box, 0xF0000000u + uint32_t(k));
            }
}

// Impact speeds report this tick only, so they are cleared first; nothing runs for a non-positive
// or NaN dt or a pelvis with zero inverse mass.
void stepRagdoll(Ragdoll& r, float dt, const StaticWorld& world, const RagdollVehicleBox* box, float clock) {
    r.vehicleImpactSpeed = 0;
    r.groundImpactSpeed = 0;
    if (!(dt > 0) || r.parts[Pelvis].inverseMass == 0) return;
    r.clock += dt;
    const Vec3 pelvis0 = r.parts[Pelvis].position;
    // A negative waterClock turns off water sampling in the substeps and in the rest test.
    r.waterClock = (clock >= 0 && isWaterArea(pelvis0)) ? clock : -1.0f;
    // Saved before any early return, so a sleeping body draws with previous equal to current.
    for (RagdollPart& part : r.parts) {
        part.previousPosition = part.position;
        part.previousOrientation = part.orientation;
    }
    // Ignores a vehicle farther from the pelvis than it can travel this tick plus its half length
    // and 2.15 m.
    if (box && length(box->position - pelvis0) > length(box->velocity) * dt + box->halfLength + 2.15f) box = nullptr;
    if (r.asleep) {
        if (!box) return;
        // A sleeping body wakes only for a vehicle moving faster than 0.5 m/s or turning, whose
        // shapes reach it.
        if (dot(box->velocity, box->velocity) < 0.25f && std::fabs(box->rollRate) < 0.35f &&
            std::fabs(box->yawRate) < 0.25f)
            return;
        if (!vehicleWakes(r, *box, dt)) return;
        r.asleep = 0;
        r.restTimer = 0;
    }
    updateBrace(r, world, dt);

    const int n = ragdollSubstepCount(dt);
    const float h = dt / float(n);
    // Each substep gets the time left after it, so vehicle poses are measured back from the end of
    // the tick: with 4 substeps, 3h, 2h, h and 0.
    for (int i = 0; i < n; ++i) substepRagdoll(r, h, world, box, float(n - i - 1) * h);

    // Per part, mass times squared speed plus squared spin times radius squared; over the total
    // mass, under 0.095 means a typical speed below about 0.31 m/s.
    float energy = 0;
    for (int i = 0; i < ragdollPartCount; ++i) {
        const RagdollPart& part = r.parts[size_t(i)];
        const RagdollPartLayout& dims = ragdollPartLayout[size_t(i)];
        energy += dims.mass * (dot(part.velocity, part.velocity) +
                               dims.radius * dims.radius * dot(part.angularVelocity, part.angularVelocity));
    }
    const Vec3 pelvis = r.parts[Pelvis].position;
    bool inWater = false;
    if (r.waterClock >= 0) {
        WaterSample s = waterAt(pelvis, r.waterClock);
        inWater = s.valid && pelvis.y < s.height;
    }
    // Rest needs over 0.8 s on the clock, low energy, the pelvis out of water and within 0.42 m of
    // ground or roof below; otherwise the timer drains three times as fast as it fills, so brief
    // stillness does not count.
    if (r.clock > 0.8f && energy / totalMass < 0.095f && !inWater) {
        float support = groundHeightWithRoofs(world, pelvis + Vec3{0.0f, 0.06f, 0.0f}, 0.48f);
        if (pelvis.y - support < 0.42f)
            r.restTimer += dt;
        else
            r.restTimer = std::max(0.0f, r.restTimer - 3.0f * dt);
    } else {
        r.restTimer = std::max(0.0f, r.restTimer - 3.0f * dt);
    }
    // After 0.48 s of rest the body sleeps with all velocities zeroed.
    if (r.restTimer > 0.48f) {
        r.asleep = 1;
        for (RagdollPart& part : r.parts) part.velocity = part.angularVelocity = {};
    }
}

void substepRagdoll(Ragdoll& r, float h, const StaticWorld& world, const RagdollVehicleBox* boxIn, float remaining) {
    std::array<ContactManifold, ragdollPartCount> manifolds{};
    const RagdollVehicleBox emptyBox;
    const RagdollVehicleBox& box = boxIn ? *boxIn : emptyBox;
    // start is the vehicle pose h + remaining before the end of the tick and end the pose
    // remaining before it, so the two span this substep.
    const VehicleBoxPose start = vehicleBoxPoseAt(box, h + remaining), end = vehicleBoxPoseAt(box, remaining);
    std::array<VehicleShape, 3> shapes;
    const int shapeCount = boxIn ? vehicleShapes(box, shapes) : 0;

    for (int i = 0; i < ragdollPartCount; ++i) {
        RagdollPart& part = r.parts[size_t(i)];
        const RagdollPartLayout& dims = ragdollPartLayout[size_t(i)];
        const float radius = dims.radius;
        const Vec3 p = part.position;
        const Quat q = part.orientation;
        ContactManifold& manifold = manifolds[size_t(i)];

        // Gravity, then linear damping of 9% per second and angular damping of 45% per second,
        // with spin capped at 33 rad/s.
        part.velocity.y -= 9.81f * h;
        part.velocity *= 1.0f - 0.09f * h;
        part.angularVelocity = clampLength(part.angularVelocity * (1.0f - 0.45f * h), 33.0f);

        // A part that pressed on something last substep is slowed, more so once the body settles.
        for (int k = 0; k < ragdollContactsPerPart; ++k) {
            const RagdollContact& c = r.contacts[size_t(i * ragdollContactsPerPart + k)];
            if (c.featureId < 0 || !(c.normalImpulse > 0)) continue;
            part.angularVelocity *= 1.0f - std::min(5.5f * h, 0.9f);
            const Vec3 v = part.velocity, w = part.angularVelocity;
            if (r.clock > 0.6f && dot(v, v) + 0.04f * dot(w, w) < 0.09f) {
                part.velocity *= 1.0f - std::min(6.0f * h, 0.9f);
                part.angularVelocity *= 1.0f - std::min(8.0f * h, 0.9f);
            }
            break;
        }

        if (r.waterClock >= 0) {
            WaterSample s = waterAt(part.position, r.waterClock);
            if (s.valid) {
                // Submerged fraction over the capsule's thickness plus 6 cm, from the bottom
                // before integration: with radius 0.06 the span is 0.18 m, and water 0.09 m above
                // the bottom gives 0.5.
                float sub = clamp((s.height - (p.y - radius)) / (2.0f * radius + 0.06f), 0.0f, 1.0f);
                if (sub > 0) {
                    // The trunk holds the air of the lungs; limbs sink.
                    float b = (i >= Abdomen && i <= UpperChest) ? 1.38f : ((i == Pelvis || i == Head) ? 1.06f : 0.94f);
                    // Buoyancy scales with density over 1000 and the submerged fraction; velocity
                    // is then pulled toward the water's at a rate of 3.6 × sub per second.
                    part.velocity.y += b * 9.81f * (s.density * 0.001f) * sub * h;
                    float k = 1.0f - std::exp(-3.6f * sub * h);
                    part.velocity = part.velocity * (1.0f - k) + s.velocity * k;
                    part.angularVelocity *= 1.0f - 0.8f * k;
                }
            }
        }

        part.position += part.velocity * h;
        {
            const Vec3 w = part.angularVelocity;
            Quat dq = Quat{w.x, w.y, w.z, 0.0f} * q;
            const float k = 0.5f * h;
            part.orientation = normalizeQuat({q.x + k * dq.x, q.y + k * dq.y, q.z + k * dq.z, q.w + k * dq.w});
        }

        // Sweeps of the three spheres against the world and the vehicle, so
        // that a fast part cannot pass through a thin wall or a car body.
        const Vec3 e0 = capsuleHalfSegment(dims, q);
        Vec3 e1 = capsuleHalfSegment(dims, part.orientation);
        float best = 1;
        int bestK = 0, bestShape = -1;
        Vec3 bestNormal;
        // Sweeps run only when translation plus the change of end offset exceeds 0.7 radius;
        // smaller moves are left to the overlap tests.
        if (length(part.position - p) + length(e1 - e0) > 0.7f * radius) {
            for (int k = -1; k <= 1; ++k) {
                Vec3 nrm;
                float f = world.castSegmentWithNormal(p + e0 * float(k), part.position + e1 * float(k), radius, nrm);
                if (f < best) {
                    best = f;
                    bestK = k;
                    bestNormal = nrm;
                    bestShape = -1;
                }
            }
        }
        for (int k = -1; shapeCount > 0 && k <= 1; ++k) {
            const Vec3 from = p + e0 * float(k), to = part.position + e1 * float(k);
            // Start point in the vehicle's start frame, end point in its end frame, so b - a is
            // the motion relative to the moving vehicle; under 0.6 radius the sweep is skipped.
            const Vec3 a = conjugate(start.orientation) * (from - start.base);
            const Vec3 b = conjugate(end.orientation) * (to - end.base);
            if (dot(b - a, b - a) < 0.36f * radius * radius) continue;
            for (int j = 0; j < shapeCount; ++j) {
                const VehicleShape& s = shapes[size_t(j)];
                Vec3 nrm;
                float t = sweepSphereBox(conjugate(s.rotation) * (a - s.offset), conjugate(s.rotation) * (b - s.offset),
                                         radius, shapeBox(s), nrm);
                if (t < best) {
                    best = t;
                    bestK = k;
                    bestNormal = nrm;
                    bestShape = j;
                }
            }
        }
        if (best < 1) {
            // Moves back to 0.004 of the step short of the earliest hit, position and orientation
            // alike, and recomputes the end offset.
            const float t = std::max(best - 0.004f, 0.0f);
            part.position = p + (part.position - p) * t;
            part.orientation = slerp(q, part.orientation, t);
            e1 = capsuleHalfSegment(dims, part.orientation);
        }

        // Out of the ground, a little at a time so a buried part does not shoot out.
        float ground[3];
        float lift = 0;
        for (int e = 0; e < 3; ++e) {
            const Vec3 c = part.position + e1 * float(e - 1);
            ground[e] = groundHeight(c);
            // Each sphere may sit up to 3.7 cm in the ground before it is lifted, and the lift is
            // capped at 9.5 cm a substep: a sphere 20 cm under rises 9.5 cm now and the rest
            // later.
            lift = std::max(lift, ground[e] + radius - c.y - 0.037f);
        }
        part.position.y += std::min(lift, 0.095f);
        // Refreshed after the final orientation of this substep, before any contact or joint reads
        // it.
        updateWorldInverseInertia(part);

        if (best < 1) {
            // A swept hit becomes a contact with a fixed 6 mm depth, keyed by which sphere hit.
            ContactInput in;
            in.centre = part.position + e1 * float(bestK);
            in.depth = 0.006f;
            in.swept = true;
            if (bestShape < 0) {
                in.normal = bestNormal;
                in.featureId = sweptWorldFeature + bestK;
            } else {
                const VehicleShape& s = shapes[size_t(bestShape)];
                // For a vehicle hit, normal and surface velocity come from the vehicle pose at the
                // moment of the hit; the velocity is linear plus spin across the contact point's
                // offset from the pivot, the point lying one radius along the normal from the
                // sphere centre.
                const VehicleBoxPose at = vehicleBoxPoseAt(box, (1.0f - best) * h + remaining);
                in.normal = shapeNormalToWorld(at, s, bestNormal);
                in.obstacleVelocity =
                    box.velocity + cross(at.angularVelocity, in.centre - in.normal * radius - at.pivot);
                in.friction = s.friction;
                in.featureId = vehicleFeatureBase + 1 + bestShape * vehicleFeatureStride + bestK;
            }
            addManifoldContact(manifold, r, i, h, in);
        }

        for (int e = 0; e < 3; ++e) {
            ContactInput in;
            in.centre = part.position + e1 * float(e - 1);
            in.normal = surfaceUpVector(in.centre);
            // Depth along the surface normal is the vertical overlap times its y; spheres up to
            // 1.5 mm above the ground still get a contact, so a resting part keeps one each
            // substep.
            in.depth = (radius + ground[e] - in.centre.y) * in.normal.y;
            if (!(in.depth > -0.0015f)) continue;
            in.featureId = e;
            in.friction = 0.95f;
            addManifoldContact(manifold, r, i, h, in);
        }

        for (int e = 0; e < 3; ++e) {
            const Vec3 c = part.position + e1 * float(e - 1);
            for (int j = 0; j < shapeCount; ++j) {
                // Skips the sphere and shape already in contact through the sweep, so that pair is
                // not added twice.
                if (best < 1 && bestShape == j && bestK == e - 1) continue;
                const VehicleShape& s = shapes[size_t(j)];
                ContactInput in;
                Vec3 nrm;
                if (!sphereBoxContact(toShapeFrame(end, s, c), radius, shapeBox(s), nrm, in.depth)) continue;
                in.centre = c;
                in.normal = shapeNormalToWorld(end, s, nrm);
                in.featureId = vehicleFeatureBase + j * vehicleFeatureStride + e;
                in.friction = s.friction;
                in.obstacleVelocity = box.velocity + cross(end.angularVelocity, c - in.normal * radius - end.pivot);
                addManifoldContact(manifold, r, i, h, in);
            }
        }

        const Vec3 extent{std::fabs(e1.x) + radius, 0.0f, std::fabs(e1.z) + radius};
        addWorldBoxContacts(world, {part.position.x - extent.x, part.position.z - extent.z},
                            {part.position.x + extent.x, part.position.z + extent.z}, r, i, h, manifold);
    }

    // How much the body curls and resists: strongest in the first half second
    // after a hit, then slack except for the brace reflex.
    const float t = r.clock, b = r.braceAmount;
    // w rises from 0 at t = 0.025 s to 1 at 0.16 s and falls back to 0 from 0.36 to 0.85 s, but
    // never below 0.72 times the brace.
    const float w = std::max((1.0f - smooth01((t - 0.36f) / 0.49f)) * smooth01((t - 0.025f) / 0.135f), 0.72f * b);
    // Stiffness starts at half, rises toward full with a 1/12 s time constant, fades to 0 between
    // 0.5 and 1.45 s, shrinks with limpness and gains 0.15 times the brace: at t = 0 with no
    // limpness it is 0.43.
    const float stiffness = (1.0f - 0.5f * std::exp(-12.0f * t)) * (1.0f - smooth01((t - 0.5f) / 0.95f)) *
                                (0.86f - 0.67f * r.limpness) +
                            0.15f * b;
    // Lean from the launch impulse's local z, 5 giving full lean; a local z of -3 gives 0.6, and
    // anything under 0.2 in size falls back to 0.45.
    float lean = clamp(-r.launchImpulseLocal.z / 5.0f, -1.0f, 1.0f);
    if (std::fabs(lean) < 0.2f) lean = 0.45f;

    std::array<JointRow, ragdollJointCount> rows;
    for (int c = 1; c < ragdollPartCount; ++c) {
        const RagdollPartLayout& dims = ragdollPartLayout[size_t(c)];
        RagdollPart& parent = r.parts[size_t(dims.parent)];
        RagdollPart& child = r.parts[size_t(c)];
        RagdollJoint& joint = r.joints[size_t(c - 1)];
        JointRow& row = rows[size_t(c - 1)];
        const JointLimits limits = jointLimits(dims.jointKind);
        row.rp = parent.orientation * joint.anchorInParent;
        row.rc = child.orientation * joint.anchorInChild;
        // How far the two world anchor points have drifted apart.
        const Vec3 err = (child.position + row.rc) - (parent.position + row.rp);
        const float el = length(err);
        // Bias corrects 32% of the drift beyond a 4 mm slop per substep, capped at 6 m/s: 14 mm of
        // drift at h = 1/240 s gives 0.768 m/s.
        row.bias = el > 0.004f ? clampLength(err * ((el - 0.004f) / el * 0.32f / h), 6.0f) : Vec3{};
        for (int a = 0; a < 3; ++a) {
            const Vec3 axis = unitAxis(a);
            row.rpAxis[a] = cross(row.rp, axis);
            row.rcAxis[a] = cross(row.rc, axis);
            row.ipRpAxis[a] = mulMat3(parent.worldInverseInertia, row.rpAxis[a]);
            row.icRcAxis[a] = mulMat3(child.worldInverseInertia, row.rcAxis[a]);
            row.pointMass[a] = 1.0f / (parent.inverseMass + child.inverseMass + dot(row.rpAxis[a], row.ipRpAxis[a]) +
                                       dot(row.rcAxis[a], row.icRcAxis[a]));
            row.axes[a] = parent.orientation * axis;
            row.ipAxis[a] = mulMat3(parent.worldInverseInertia, row.axes[a]);
            row.icAxis[a] = mulMat3(child.worldInverseInertia, row.axes[a]);
            row.angularMass[a] = 1.0f / dot(row.axes[a], row.ipAxis[a] + row.icAxis[a]);
            row.limitImpulse[a] = row.motorImpulse[a] = 0;
        }
        // Angles are measured once here and used by every pass; left or right comes from which
        // side of the body the part rests on.
        row.angles = jointAngles(conjugate(parent.orientation) * child.orientation, limits);
        row.clamped = clampJointAngles(row.angles, limits);
        row.target = poseTarget(dims.jointKind, dims.restCentre.x < 0, w, b, lean, r.braceDirection);
        // Warm start: last substep's joint impulse, decayed to 70% and capped at 60, is applied
        // before the passes and keeps accumulating in them.
        joint.impulse = clampLength(joint.impulse * 0.7f, 60.0f);
        applyPartImpulse(parent, row.rp, -joint.impulse);
        applyPartImpulse(child, row.rc, joint.impulse);
    }

    for (int i = 0; i < ragdollPartCount; ++i) {
        const ContactManifold& m = manifolds[size_t(i)];
        for (int k = 0; k < m.count; ++k) {
            const ManifoldContact& c = m.contacts[size_t(k)];
            applyPartImpulse(r.parts[size_t(i)], c.leverArm, c.normal * c.normalImpulse + c.tangentImpulse);
        }
    }

    for (int iteration = 0; iteration < solverIterations; ++iteration) {
        for (int c = 1; c < ragdollPartCount; ++c) {
            const RagdollPartLayout& dims = ragdollPartLayout[size_t(c)];
            RagdollPart& parent = r.parts[size_t(dims.parent)];
            RagdollPart& child = r.parts[size_t(c)];
            RagdollJoint& joint = r.joints[size_t(c - 1)];
            JointRow& row = rows[size_t(c - 1)];
            for (int a = 0; a < 3; ++a) {
                const Vec3 axis = unitAxis(a);
                const float vrel = dot((child.velocity + cross(child.angularVelocity, row.rc)) -
                                           (parent.velocity + cross(parent.angularVelocity, row.rp)),
                                       axis);
                // Drives the anchors' relative speed along this axis to minus the bias; the point
                // rows are not clamped.
                const float lambda = -(vrel + axisValue(row.bias, a)) * row.pointMass[a];
                joint.impulse += axis * lambda;
                parent.velocity -= axis * (lambda * parent.inverseMass);
                parent.angularVelocity -= row.ipRpAxis[a] * lambda;
                child.velocity += axis * (lambda * child.inverseMass);
                child.angularVelocity += row.icRcAxis[a] * lambda;
            }
            for (int a = 0; a < 3; ++a) {
                const float angle = axisValue(row.angles, a), limit = axisValue(row.clamped, a);
                if (std::fabs(angle - limit) > 0.008f) {
                    // Beyond 0.008 rad of overshoot, pushes back at 25% of it per substep, at most
                    // 15 rad/s: 0.1 rad over at h = 1/240 s asks for 6 rad/s. The running total
                    // may only push back toward the limit.
                    const float rate = clamp(-0.25f * (angle - limit) / h, -15.0f, 15.0f);
                    const float wrel = dot(child.angularVelocity - parent.angularVelocity, row.axes[a]);
                    float next = row.limitImpulse[a] + (rate - wrel) * row.angularMass[a];
                    next = angle > limit ? std::min(next, 0.0f) : std::max(next, 0.0f);
                    applyAngular(parent, child, row.ipAxis[a], row.icAxis[a], next - row.limitImpulse[a]);
                    row.limitImpulse[a] = next;
                }
                if (stiffness >= 0.005f) {
                    // Aims for 9.2 times the angle error within ±9 rad/s, less 0.86 of the
                    // relative spin, with the running impulse bounded by (6·mass + 3)·stiffness·h:
                    // a 2 kg part at stiffness 0.43 and h = 1/240 s gets about 0.027.
                    const float drive = clamp((axisValue(row.target, a) - angle) * 9.2f, -9.0f, 9.0f);
                    const float most = (6.0f * dims.mass + 3.0f) * stiffness * h;
                    const float wrel = dot(child.angularVelocity - parent.angularVelocity, row.axes[a]);
                    const float next =
                        clamp(row.motorImpulse[a] + (drive - 0.86f * wrel) * row.angularMass[a], -most, most);
                    applyAngular(parent, child, row.ipAxis[a], row.icAxis[a], next - row.motorImpulse[a]);
                    row.motorImpulse[a] = next;
                }
            }
        }
        for (int i = 0; i < ragdollPartCount; ++i) {
            RagdollPart& part = r.parts[size_t(i)];
            ContactManifold& m = manifolds[size_t(i)];
            for (int k = 0; k < m.count; ++k) {
                ManifoldContact& c = m.contacts[size_t(k)];
                const float vn = dot(c.normal, part.velocity + cross(part.angularVelocity, c.leverArm) - c.otherVelocity);
                // The normal impulse accumulates toward the contact's target velocity and never
                // pulls.
                const float next = std::max(c.normalImpulse + (c.targetVelocity - vn) * c.normalMass, 0.0f);
                applyPartImpulse(part, c.leverArm, c.normal * (next - c.normalImpulse));
                c.normalImpulse = next;

                const Vec3 vrel = part.velocity + cross(part.angularVelocity, c.leverArm) - c.otherVelocity;
                const Vec3 vt = vrel - c.normal * dot(vrel, c.normal);
                const float vt2 = dot(vt, vt);
                if (!(vt2 > 1e-9f)) continue;
                const float speed = std::sqrt(vt2);
                const Vec3 dir = vt / speed;
                // Slow sliding sticks a little better than fast.
                const float mu = speed < 0.22f ? c.friction * 1.2f : c.friction;
                const Vec3 rt = cross(c.leverArm, dir);
                const float tangentMass = 1.0f / (part.inverseMass + dot(rt, mulMat3(part.worldInverseInertia, rt)));
                // Removes the tangential velocity in one step and keeps the running total within
                // mu times the normal impulse.
                const Vec3 tangent = clampLength(c.tangentImpulse - vt * tangentMass, mu * c.normalImpulse);
                applyPartImpulse(part, c.leverArm, tangent - c.tangentImpulse);
                c.tangentImpulse = tangent;
            }
        }
    }

    // Joints the solver could not hold are put back to within 0.05 rad of their limits.
    for (int c = 1; c < ragdollPartCount; ++c) {
        const RagdollPartLayout& dims = ragdollPartLayout[size_t(c)];
        const JointLimits limits = jointLimits(dims.jointKind);
        if (limits.cone <= 0 && !limits.hinge) continue;
        RagdollPart& parent = r.parts[size_t(dims.parent)];
        RagdollPart& child = r.parts[size_t(c)];
        const Vec3 angles = jointAngles(conjugate(parent.orientation) * child.orientation, limits);
        const Vec3 clamped = clampJointAngles(angles, limits);
        const Vec3 excess = angles - clamped;
        const float most = std::max({std::fabs(excess.x), std::fabs(excess.y), std::fabs(excess.z)});
        if (!(most > 0.05f)) continue;
        // The overshoot is scaled to 0.05 rad on its largest axis: 0.3 rad over becomes 0.05 over.
        const Vec3 a = clamped + excess * (0.05f / most);
        const Quat relative = limits.hinge
                                  ? quatFromRotationVector({a.x, 0, 0}) * quatFromRotationVector({0, a.y, a.z})
                                  : quatFromRotationVector({a.x, 0, a.z}) * quatFromRotationVector({0, a.y, 0});
        const Quat turn = normalizeQuat((parent.orientation * relative) * conjugate(child.orientation));
        const Vec3 anchor = parent.position + parent.orientation * r.joints[size_t(c - 1)].anchorInParent;
        // The child and all its descendants turn rigidly about the joint anchor; the descendant
        // test relies on parents having lower indices than children.
        bool inTree[ragdollPartCount] = {};
        for (int j = c; j < ragdollPartCount; ++j) {
            inTree[j] = j == c || (ragdollPartLayout[size_t(j)].parent >= c && inTree[ragdollPartLayout[size_t(j)].parent]);
            if (!inTree[j]) continue;
            RagdollPart& moved = r.parts[size_t(j)];
            moved.position = anchor + turn * (moved.position - anchor);
            moved.orientation = normalizeQuat(turn * moved.orientation);
        }
        child.angularVelocity = parent.angularVelocity + (child.angularVelocity - parent.angularVelocity) * 0.5f;
    }

    for (int i = 0; i < ragdollPartCount; ++i) {
        const ContactManifold& m = manifolds[size_t(i)];
        for (int k = 0; k < ragdollContactsPerPart; ++k) {
            RagdollContact& cached = r.contacts[size_t(i * ragdollContactsPerPart + k)];
            // Every slot is cleared first, so unused slots carry no impulse into the next substep.
            cached = RagdollContact{};
            if (k >= m.count) continue;
            const ManifoldContact& c = m.contacts[size_t(k)];
            cached.point = c.point;
            cached.normal = c.normal;
            cached.tangentImpulse = c.tangentImpulse;
            cached.normalImpulse = c.normalImpulse;
            cached.featureId = c.featureId;
            // Only contacts that pushed more than 0.01 count: vehicle ids feed the vehicle speed,
            // and normals within 60° of straight up feed the ground speed, keeping the largest
            // over the tick's substeps.
            if (!(c.normalImpulse > 0.01f)) continue;
            if (c.featureId >= vehicleFeatureBase && c.featureId <= 0x52FFFFFF)
                r.vehicleImpactSpeed = std::max(r.vehicleImpactSpeed, c.approachSpeed);
            if (c.normal.y > 0.5f) r.groundImpactSpeed = std::max(r.groundImpactSpeed, c.approachSpeed);
        }
    }
}

}
