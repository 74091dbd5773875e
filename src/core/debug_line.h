#pragma once
// One segment of the collision debug overlay; the overlay is a list of them
// rebuilt every frame by its owner.
#include "core/math.h"

namespace dv {

struct DebugLine {
    Vec3 a;
    Vec3 b;
    Vec4 colour;
};

}
