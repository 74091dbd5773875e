#pragma once
// The box geometry that every loose rigid thing collides with: a box turned
// in space, its corners, and the rule that decides through which face a point
// found inside a box is pushed back out. Contacts are point tests only: the
// corners of one box against the other box.
#include "core/math.h"

namespace dv {

struct OrientedBox {
    Vec3 centre;
    Mat3 axes;        // Columns: the box's local x, y and z axes in world space
    Vec3 halfExtents; // Along the local axes, metres

    // Corner k = 0..7 takes +x when bit 0 of k is set, +y for bit 1, +z for
    // bit 2, else the minus side. Callers always visit them in this order.
    Vec3 corner(int k) const {
        Vec3 local{(k & 1) ? halfExtents.x : -halfExtents.x, (k & 2) ? halfExtents.y : -halfExtents.y,
                   (k & 4) ? halfExtents.z : -halfExtents.z};
        return centre + axes * local;
    }
    Vec3 toLocal(Vec3 point) const { return transposeTimes(axes, point - centre); }
    Vec3 localDirection(Vec3 world) const { return transposeTimes(axes, world); }
    Vec3 worldDirection(Vec3 local) const { return axes * local; }
};

// True when a local point lies strictly inside half extents q on all axes.
inline bool strictlyInside(Vec3 local, Vec3 q) {
    return std::fabs(local.x) < q.x && std::fabs(local.y) < q.y && std::fabs(local.z) < q.z;
}

// The face through which a point inside a box leaves it: the outward unit
// normal of that face in the box's frame, and how deep the point lies below it.
struct ContactFace {
    Vec3 normal;
    float depth = 0;
};

// p is the point in the box's frame, q the half extents, r the point's velocity
// relative to the box in the box's frame. A point that has just come in fast
// through a face is sent back out through that face even when another face is
// nearer, so a thin box hit hard is not pushed through; a resting or slow point
// takes the nearest face. Without allowBottom the bottom face (-y) is never
// chosen, so whatever stands on a box is never pushed down through it.
ContactFace pickContactFace(Vec3 p, Vec3 q, Vec3 r, bool allowBottom);

}
