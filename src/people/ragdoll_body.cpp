// Building and throwing a ragdoll, the hits it takes, and the rigid-body and
// geometry helpers its solver is made of.
#include <algorithm>
#include <cmath>

#include "core/world_grid.h"
#include "people/ragdoll.h"

namespace dv {

namespace {

// Any axis other than 0 or 1 is taken as z.
Vec3 axisOf(int axis) { return axis == 0 ? Vec3{1, 0, 0} : (axis == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1}); }

// Any axis other than 0 or 1 reads z.
float component(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

} // namespace

// A body already in the slot is replaced. All parts have inverseMass 0, so applyRagdollHit ignores
// the body until launchRagdoll.
RagdollBody& emplaceRagdollBody(std::optional<RagdollBody>& slot) {
    RagdollBody& body = slot.emplace();
    body.getUpTimer = -1;
    return body;
}

Vec3 mulMat3(const Mat3& m, Vec3 v) {
    // The matrix is column-major: m[0..2] is the first column.
    return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
            m[2] * v.x + m[5] * v.y + m[8] * v.z};
}

void applyPartImpulse(RagdollPart& part, Vec3 leverArm, Vec3 impulse) {
    // A linear change of impulse / mass and an angular change of I^-1 (r x J). This needs
    // worldInverseInertia to match the part's current orientation.
    part.velocity += impulse * part.inverseMass;
    part.angularVelocity += mulMat3(part.worldInverseInertia, cross(leverArm, impulse));
}

void updateWorldInverseInertia(RagdollPart& part) {
    Mat3 r = toMat3(part.orientation);
    const float l[3] = {part.localInverseInertia.x, part.localInverseInertia.y, part.localInverseInertia.z};
    Mat3& w = part.worldInverseInertia;
    // Builds R diag(l) R^T. r[3 * k + row] is element (row, k) of the column-major rotation. It
    // must run again after every change of orientation.
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) {
            float s = 0;
            for (int k = 0; k < 3; ++k) s += r[3 * k + row] * l[k] * r[3 * k + c];
            w[3 * c + row] = s;
        }
}

Vec3 clampLength(Vec3 v, float max) {
    float l2 = dot(v, v);
    // Squared lengths are compared, so a square root is taken only when clamping. (3,4,0) with max
    // 2.5 gives (1.5,2,0).
    return l2 > max * max ? v * (max / std::sqrt(l2)) : v;
}

Vec3 capsuleHalfSegment(const RagdollPartLayout& dims, Quat orientation) {
    // Half the box along the long axis minus the capsule radius, floored at 0. For the head, 0.139
    // - 0.111 = 0.028 m; for the pelvis along x, 0.17 - 0.104 = 0.066 m.
    float half = std::max(component(dims.size, dims.axis) * 0.5f - dims.radius, 0.0f);
    return orientation * (axisOf(dims.axis) * half);
}

Quat quatFromRotationVector(Vec3 v) {
    float a = length(v);
    // Angles below 1e-7 give the identity. A NaN length fails the comparison and also gives the
    // identity.
    if (!(a > 1e-7f)) return Quat{};
    return axisRotation(v / a, a);
}

Vec3 rotationVector(Quat q) {
    // Flipping to w >= 0 picks the shorter rotation, so the angle 2 * atan2(s, w) stays within
    // 0..pi. Near zero, 2v is used as the small-angle value.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    Vec3 v{q.x, q.y, q.z};
    float s = length(v);
    if (s < 1e-6f) return v * 2.0f;
    return v * (2.0f * std::atan2(s, q.w) / s);
}

Quat normalizeQuat(Quat q) {
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A zero or NaN norm gives the identity.
    if (!(n > 0)) return Quat{};
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Quat conjugate(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }

Vec3 jointAngles(Quat q, const JointLimits& limits) {
    // Hinge joints split off the twist about x, and its angle becomes x; y and z come from the
    // swing that is left over. Joints without a cone use the plain rotation vector. Cone joints
    // split off the twist about y, which becomes y, with x and z from the swing.
    if (limits.hinge) {
        if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
        Quat twist = q.x * q.x + q.w * q.w <= 1e-7f ? Quat{} : normalizeQuat({q.x, 0, 0, q.w});
        Vec3 swing = rotationVector(conjugate(twist) * q);
        return {rotationVector(twist).x, swing.y, swing.z};
    }
    if (limits.cone == 0) return rotationVector(q);
    Quat twist = q.y * q.y + q.w * q.w <= 1e-7f ? Quat{} : normalizeQuat({0, q.y, 0, q.w});
    Vec3 swing = rotationVector(q * conjugate(twist));
    return {swing.x, rotationVector(twist).y, swing.z};
}

Vec3 clampJointAngles(Vec3 a, const JointLimits& limits) {
    // Each angle is first clamped to its range. A cone then scales x and z together. For a spine
    // joint with x = 0.33 and z = 0.34, the swing is 0.474 > 0.42, so both are scaled by 0.886 to
    // 0.292 and 0.301.
    Vec3 c{clamp(a.x, limits.min.x, limits.max.x), clamp(a.y, limits.min.y, limits.max.y),
           clamp(a.z, limits.min.z, limits.max.z)};
    if (limits.cone > 0) {
        float swing = std::sqrt(c.x * c.x + c.z * c.z);
        if (swing > limits.cone) {
            float k = limits.cone / swing;
            c.x *= k;
            c.z *= k;
        }
    }
    return c;
}

bool sphereBoxContact(Vec3 p, float radius, const ColliderBox& box, Vec3& normal, float& depth) {
    // The closest point of the box is found by clamping. Outside the box, the normal runs from
    // that point to the centre and depth = radius - distance.
    Vec3 c{clamp(p.x, box.min.x, box.max.x), clamp(p.y, box.min.y, box.max.y), clamp(p.z, box.min.z, box.max.z)};
    Vec3 d = p - c;
    float d2 = dot(d, d);
    if (d2 >= radius * radius) return false;
    if (d2 > 1e-9f) {
        float l = std::sqrt(d2);
        normal = d / l;
        depth = radius - l;
        return true;
    }
    // The centre is inside: leave through the nearest face, the first of equals.
    float best = 1e9f;
    const float lo[3] = {p.x - box.min.x, p.y - box.min.y, p.z - box.min.z};
    const float hi[3] = {box.max.x - p.x, box.max.y - p.y, box.max.z - p.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (lo[axis] < best) {
            best = lo[axis];
            normal = axisOf(axis) * -1.0f;
        }
        if (hi[axis] < best) {
            best = hi[axis];
            normal = axisOf(axis);
        }
    }
    // The depth adds the centre's distance to the face, because the sphere must leave the box
    // entirely.
    depth = radius + best;
    return true;
}

float sweepSphereBox(Vec3 a, Vec3 b, float radius, const ColliderBox& box, Vec3& normal) {
    const Vec3 move = b - a;
    float t = 0;
    // Conservative advancement: at each step t moves forward by the gap divided by the closing
    // speed along the current normal. It returns the first t whose gap is within 2.5e-4. It
    // returns 1 when the sphere moves away, passes t = 1, or finds no contact in 8 steps. normal
    // is written only on a hit.
    for (int it = 0; it < 8; ++it) {
        Vec3 p = a + move * t;
        Vec3 c{clamp(p.x, box.min.x, box.max.x), clamp(p.y, box.min.y, box.max.y), clamp(p.z, box.min.z, box.max.z)};
        float v = length(p - c);
        // A sphere that starts inside is left to the contacts.
        if (it == 0 && v < radius - 1e-4f) return 1;
        Vec3 n = (p - c) / std::max(v, 1e-4f);
        float w = -dot(n, move);
        if (w <= 1e-5f) return 1;
        if (v <= radius + 2.5e-4f) {
            normal = n;
            return t;
        }
        t += (v - radius) / w;
        if (t >= 1) return 1;
    }
    return 1;
}

VehicleBoxPose vehicleBoxPoseAt(const RagdollVehicleBox& box, float s) {
    VehicleBoxPose pose;
    // Yaw, roll and position are run back linearly at their current rates.
    float yaw = box.heading - s * box.yawRate;
    float roll = box.roll - s * box.rollRate;
    pose.orientation = axisRotation({0, 1, 0}, -yaw) * axisRotation({0, 0, 1}, roll);
    // The pivot sits rolledHalfHeight above the recorded position. base is found by going
    // halfHeight back down the rolled up axis.
    pose.pivot = box.position - box.velocity * s + Vec3{0.0f, box.rolledHalfHeight, 0.0f};
    pose.base = pose.pivot - pose.orientation * Vec3{0.0f, box.halfHeight, 0.0f};
    // Roll turns about the box's own z axis. Yaw enters negated in the orientation, so its rate is
    // subtracted about world y.
    pose.angularVelocity = pose.orientation * Vec3{0.0f, 0.0f, box.rollRate} - Vec3{0.0f, box.yawRate, 0.0f};
    return pose;
}

int vehicleShapes(const RagdollVehicleBox& box, std::array<VehicleShape, 3>& shapes) {
    const float hw = box.halfWidth;
    // With the default halfHeight 0.66 and roof 1.32: max(0.9, 0.66) = 0.9, then min(1.22, 0.9) =
    // 0.9. The lower body therefore runs from 0.24 to 0.9 m, and the cabin from 0.88 to 1.32 m at
    // 85% of the width.
    const float lowerTop = std::min(box.roofHeight - 0.1f, std::max(0.9f * box.halfHeight / 0.66f, 0.66f));
    shapes[0] = {{-hw, 0.24f, -box.halfLength}, {hw, lowerTop, box.halfLength}, {}, {}, 0.38f};
    shapes[1] = {{-0.85f * hw, lowerTop - 0.02f, box.cabinStart}, {0.85f * hw, box.roofHeight, box.cabinEnd}, {}, {},
                 0.42f};
    if (!box.hasWindscreen) return 2;
    // A thin plate from the bonnet line up to the front of the roof.
    const float h = box.roofHeight - lowerTop;
    // With the defaults, h = 0.42 and l is about 0.749 m. theta = atan2(0.42, 0.62) is about 34
    // degrees, the tilt of the 0.18 m thick plate.
    const float l = std::sqrt(h * h + 0.62f * 0.62f);
    const float theta = std::atan2(h / l, 0.62f / l);
    shapes[2] = {{-0.85f * hw, -0.09f, -0.5f * l},
                 {0.85f * hw, 0.09f, 0.5f * l},
                 {0.0f, 0.5f * (lowerTop + box.roofHeight) - 0.09f * 0.62f / l, box.cabinStart - 0.31f + 0.09f * h / l},
                 axisRotation({1, 0, 0}, -theta),
                 0.3f};
    return 3;
}

// The result is masked to 28 bits, so world keys stay below 0x10000000, well under
// vehicleFeatureBase and sweptWorldFeature.
int32_t worldBoxFeatureKey(uint32_t key) { return int32_t(((key * 0x9E3779B1u) >> 8) & 0x0FFFFFFFu); }

void launchRagdoll(Ragdoll& r, Vec3 position, float heading, Vec3 velocity, Vec3 impulse, Vec3 impulsePoint,
                   float limpness, float pitch) {
    r.clock = 0;
    r.limpness = clamp(limpness, 0.0f, 1.0f);
    r.restTimer = 0;
    r.asleep = 0;
    // Contacts and joint impulses are cleared so no warm start carries over from a previous fall.
    r.vehicleImpactSpeed = r.groundImpactSpeed = 0;
    r.braceDirection = {};
    r.braceAmount = 0;
    for (RagdollContact& c : r.contacts) c = RagdollContact{};
    for (RagdollJoint& j : r.joints) j.impulse = {};
    const Quat qy = axisRotation({0, 1, 0}, -heading);
    const Quat q = qy * axisRotation({1, 0, 0}, pitch);
    // The impulse is stored in the heading frame, before pitch is applied.
    r.launchImpulseLocal = conjugate(qy) * impulse;
    velocity = clampLength(velocity, 34.0f);
    for (int j = 0; j < ragdollPartCount; ++j) {
        const RagdollPartLayout& dims = ragdollPartLayout[size_t(j)];
        RagdollPart& part = r.parts[size_t(j)];
        part.position = part.previousPosition = position + q * dims.restCentre;
        part.velocity = velocity;
        part.angularVelocity = {};
        part.orientation = part.previousOrientation = q;
        part.inverseMass = 1.0f / dims.mass;
        const Vec3 s = dims.size;
        const float k = 12.0f / dims.mass;
        // This is the inverse of a solid box's inertia, m(b^2 + c^2)/12. For the pelvis (11 kg), x
        // gives 12 / 11 / 0.0976, about 11.2.
        part.localInverseInertia = {k / (s.y * s.y + s.z * s.z), k / (s.x * s.x + s.z * s.z),
                                    k / (s.x * s.x + s.y * s.y)};
        updateWorldInverseInertia(part);
        if (j >= 1) {
            RagdollJoint& joint = r.joints[size_t(j - 1)];
            // The joint of part j is kept at j - 1, with anchors relative to the parent's and the
            // child's rest centres.
            joint.anchorInParent = dims.jointAnchor - ragdollPartLayout[size_t(dims.parent)].restCentre;
            joint.anchorInChild = dims.jointAnchor - dims.restCentre;
        }
    }
    // This runs after every inverseMass is set, so the hit is not ignored.
    applyRagdollHit(r, impulse, impulsePoint);
}

void applyRagdollHit(Ragdoll& r, Vec3 dv, Vec3 point) {
    // A body that was never launched still has pelvis inverseMass 0, and the hit is dropped.
    if (r.parts[Pelvis].inverseMass == 0) return;
    r.asleep = 0;
    r.restTimer = 0;
    dv = clampLength(dv, 35.0f);
    int nearest = 0;
    float nearestD2 = 0;
    for (int i = 0; i < ragdollPartCount; ++i) {
        RagdollPart& part = r.parts[size_t(i)];
        Vec3 d = point - part.position;
        float d2 = dot(d, d);
        // Every part gets part of the hit, with weight 0.6 + 0.42 * exp(-d^2 / 0.2888). That is
        // 1.02 at the point and about 0.613 at 1 m.
        float w = std::exp(-d2 / 0.2888f) * 0.42f + 0.6f;
        part.velocity = clampLength(part.velocity + dv * w, 36.0f);
        if (i == 0 || d2 < nearestD2) {
            nearest = i;
            nearestD2 = d2;
        }
    }
    RagdollPart& n = r.parts[size_t(nearest)];
    // The nearest part also takes a direct blow at a lever arm of at most 0.33 m, then is capped
    // at 40 m/s and 24 rad/s.
    const Vec3 blow = dv * (0.92f * ragdollPartLayout[size_t(nearest)].mass);
    applyPartImpulse(n, clampLength(point - n.position, 0.33f), blow);
    n.velocity = clampLength(n.velocity, 40.0f);
    n.angularVelocity = clampLength(n.angularVelocity, 24.0f);
    // The whole body turns about the pelvis as one.
    const Vec3 pelvis = r.parts[Pelvis].position;
    const Vec3 spin = clampLength(cross(clampLength(point - pelvis, 0.7f), dv) * 1.37f, 12.0f);
    for (RagdollPart& part : r.parts) {
        part.angularVelocity += spin;
        // Adding cross(spin, offset) to each velocity makes every part move as one rigid rotation
        // about the pelvis.
        part.velocity += cross(spin, part.position - pelvis);
    }
}

Vec3 partPosition(const Ragdoll& r, int part) { return r.parts[size_t(clamp(part, 0, ragdollPartCount - 1))].position; }

// The upper chest's rest-pose front, -z, points below the horizontal.
bool isFaceDown(const Ragdoll& r) { return (r.parts[UpperChest].orientation * Vec3{0, 0, -1}).y < 0; }

void translateRagdoll(Ragdoll& r, Vec3 offset) {
    for (RagdollPart& part : r.parts) {
        part.position += offset;
        // The previous positions move too, so the jump does not show as motion between steps.
        part.previousPosition += offset;
    }
}

void addManifoldContact(ContactManifold& m, const Ragdoll& r, int partIndex, float h, const ContactInput& in) {
    const RagdollPart& part = r.parts[size_t(partIndex)];
    const float radius = ragdollPartLayout[size_t(partIndex)].radius;
    const Vec3 n = in.normal;
    ManifoldContact c;
    // The contact point is on the sphere's surface, on the side facing the obstacle.
    c.point = in.centre - n * radius;
    c.leverArm = c.point - part.position;
    const float vn = dot(n, part.velocity + cross(part.angularVelocity, c.leverArm) - in.obstacleVelocity);
    c.approachSpeed = std::max(-vn, 0.0f);
    const Vec3 rn = cross(c.leverArm, n);
    c.inertiaTerm = mulMat3(part.worldInverseInertia, rn);
    // Effective mass along the normal: 1 / (1/m + (r x n) . I^-1 (r x n)).
    c.normalMass = 1.0f / (dot(rn, c.inertiaTerm) + part.inverseMass);
    const float bounce = vn < -1.85f ? -0.16f * vn : 0.0f;
    const float bias = clamp((in.depth - 0.005f) * 0.21f / h, 0.0f, 3.4f);
    // A bounce of 16% of the approach speed is used above 1.85 m/s. Otherwise depth beyond 5 mm is
    // pushed out, capped at 3.4 m/s. With h = 1/240 and 15 mm depth, the push is 0.504 m/s.
    c.targetVelocity = std::max(bias, bounce);
    c.priority = 0.01f * c.approachSpeed + std::max(in.depth, 0.0f) + (in.swept ? 1.0f : 0.0f);
    c.normal = n;
    c.otherVelocity = in.obstacleVelocity;
    c.friction = in.friction;
    c.featureId = in.featureId;

    int slot = -1;
    for (int i = 0; i < m.count; ++i) {
        const ManifoldContact& o = m.contacts[size_t(i)];
        Vec3 dp = c.point - o.point, du = in.obstacleVelocity - o.otherVelocity;
        // A contact with nearly the same normal, within 5 mm and with obstacle speeds within 0.2
        // m/s, counts as a duplicate. Only the higher priority of the two is kept.
        if (dot(o.normal, n) > 0.985f && dot(dp, dp) < 2.5e-5f && dot(du, du) < 0.04f) {
            if (o.priority >= c.priority) return;
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        if (m.count < int(m.contacts.size())) {
            slot = m.count++;
        } else {
            int lowest = 0;
            for (int i = 1; i < m.count; ++i)
                if (m.contacts[size_t(i)].priority < m.contacts[size_t(lowest)].priority) lowest = i;
            // When all 8 places are full, the new contact replaces the lowest-priority one only if
            // it outranks it.
            if (m.contacts[size_t(lowest)].priority >= c.priority) return;
            slot = lowest;
        }
    }
    // Warm start from the same feature pair of the last substep.
    for (int k = 0; k < ragdollContactsPerPart; ++k) {
        const RagdollContact& old = r.contacts[size_t(partIndex * ragdollContactsPerPart + k)];
        Vec3 dp = c.point - old.point;
        // The cached contact must come from the same feature, have a normal within acos(0.93) and
        // lie within 0.3 m. The contact then inherits 80% of its impulses, with the tangent
        // impulse projected onto the new tangent plane.
        if (old.featureId == c.featureId && dot(old.normal, n) >= 0.93f && dot(dp, dp) <= 0.09f) {
            c.tangentImpulse = (old.tangentImpulse - n * dot(old.tangentImpulse, n)) * 0.8f;
            c.normalImpulse = 0.8f * old.normalImpulse;
            break;
        }
    }
    m.contacts[size_t(slot)] = c;
}

}
