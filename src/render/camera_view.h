#pragma once
// The view a frame is drawn from.
#include <cstdint>

#include "core/math.h"

namespace dv {

struct CameraView {
    Vec3 eye;
    Vec3 target;
    float fovY = 1.0f; // Vertical field of view, radians
    Vec3 up{0.0f, 1.0f, 0.0f};
    uint8_t firstPerson = 0; // First-person and cockpit views
    uint8_t valid = 0;       // Set by the sequence camera when its view replaces the rig's
};

}
