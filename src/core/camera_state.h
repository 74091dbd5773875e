#pragma once
// The persistent state of the camera rig, owned by the main loop. Scene
// restarts write its framing preset, so it lives with the simulation and
// builds without the renderer.
#include <cstdint>

#include "core/math.h"

namespace dv {

enum CameraMode : int32_t { cameraNear = 0, cameraFar = 1, cameraFirstPerson = 2 };

struct CameraState {
    float yaw = 0.22f;       // rad; chase and first-person yaw
    float pitch = 0.22f;     // rad; positive puts the eye above the focus
    float distance = 5.0f;   // m, smoothed boom length
    float lookHold = 0;      // s the chase camera keeps its yaw after look input
    Vec3 focus;              // smoothed focus point
    uint8_t focusValid = 0;
    int32_t mode = cameraNear;
    int32_t followedAircraft = -1; // aircraft slot the aircraft camera last followed
    float aircraftYaw = 0;   // rad, smoothed yaw of the aircraft chase camera
    float lookYaw = 0;       // rad, look offset while piloting
    float lookPitch = 0;     // rad
};

inline void initCameraState(CameraState& state) { state = CameraState{}; }

}
