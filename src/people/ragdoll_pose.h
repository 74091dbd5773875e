#pragma once
// The fixed poses a ragdoll passes through while the person stands up: seated
// (lying face up) or kneeling (lying face down), then the standing rest pose.
#include <array>

#include "core/math.h"
#include "people/ragdoll.h"

namespace dv {

struct GetUpKeyPose {
    Quat rootRotation;  // the pelvis in the heading frame
    Vec3 rootOffset;    // m, pelvis centre from the stand-up spot, heading frame
    std::array<float, ragdollPartCount> angles; // rad, each joint's bend about local x; part 0 unread
};

// 0.3 rad about +x: sitting back on the seat.
constexpr GetUpKeyPose faceUpGetUpPose = {
    {0.14943813f, 0.0f, 0.0f, 0.98877108f},
    {0.0f, -0.6f, 0.3f},
    {0.0f, -0.18f, -0.16f, -0.12f, -0.1f, -0.55f, -0.25f, 0.0f, -0.55f, -0.25f, 0.0f, 1.55f, -1.75f, 0.25f, 1.35f,
     -1.3f, 0.2f},
};
// -1.05 rad about +x: leaning forward over the knees.
constexpr GetUpKeyPose faceDownGetUpPose = {
    {-0.50121300f, 0.0f, 0.0f, 0.86532394f},
    {0.0f, -0.25f, 0.42f},
    {0.0f, -0.1f, -0.08f, -0.05f, 0.55f, 1.1f, -0.1f, 0.0f, 1.1f, -0.1f, 0.0f, 1.05f, -1.55f, 0.45f, 1.05f, -1.55f,
     0.45f},
};
// The rest pose of the part table.
constexpr GetUpKeyPose standingPose = {{}, {}, {}};

// The world pose of a key pose turned by heading and standing on base.
void poseFromKeyPose(const GetUpKeyPose& pose, Quat heading, Vec3 base, std::array<Vec3, ragdollPartCount>& positions,
                     std::array<Quat, ragdollPartCount>& orientations);

}
