#include "props/oriented_box.h"

#include <limits>

namespace dv {

namespace {

// A point entering a face slower than this (m/s) is treated as resting.
constexpr float entrySpeed = 0.35f;
// A face crossed longer ago than this (s) no longer counts as the way in.
constexpr float entryWindow = 0.3f;

float component(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

Vec3 axisVector(int axis, float sign) {
    return {axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f};
}

}

ContactFace pickContactFace(Vec3 p, Vec3 q, Vec3 r, bool allowBottom) {
    constexpr float none = std::numeric_limits<float>::max();
    ContactFace nearest;
    ContactFace entered;
    float nearestDepth = none;
    float earliest = none;
    bool hasEntry = false;
    for (int axis = 0; axis < 3; ++axis) {
        // A point exactly on the middle plane counts as on the plus side.
        float s = component(p, axis) < 0 ? -1.0f : 1.0f;
        if (axis == 1 && s < 0 && !allowBottom) continue;
        float pen = component(q, axis) - std::fabs(component(p, axis));
        if (pen < nearestDepth) {
            nearestDepth = pen;
            nearest = {axisVector(axis, s), pen};
        }
        float inward = -s * component(r, axis);
        if (inward > entrySpeed) {
            // How long ago the point crossed this face.
            float t = pen / inward;
            if (t < earliest && t < entryWindow) {
                earliest = t;
                entered = {axisVector(axis, s), pen};
                hasEntry = true;
            }
        }
    }
    return hasEntry ? entered : nearest;
}

}
