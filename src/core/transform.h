#pragma once
#include "core/math.h"

namespace dv {

// The pose of every moving thing, with the pose at the end of the previous tick
// so that drawing can interpolate between the last two simulation steps.
struct Transform {
    Vec3 position;
    Vec3 previousPosition;
    float heading = 0;
    float previousHeading = 0;
};

// alpha * current + (1 - alpha) * previous; records that begin with a Transform
// pass that leading member.
inline Vec3 lerpTickPosition(const Transform& t, float alpha) {
    return t.position * alpha + t.previousPosition * (1.0f - alpha);
}

}
