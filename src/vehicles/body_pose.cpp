/*
 * Builds a vehicle body's drawn world matrix in stages and the local pose of each detachable part.
 * The base matrix places and turns the vehicle; bodyTiltMatrix adds terrain alignment, ride
 * height, water attitude and rollover; bodySway adds crash shake and body lean. Part poses come
 * from bodyShape, halfLength, the type's wheelbase and the four dent values (0 front, 1 rear, 2
 * left, 3 right), which move parts inward, shrink them and turn them. Boxy and dump trucks take
 * fixed numbers, while every other type is scaled from its body shape.
 */
#include "vehicles/body_pose.h"

#include <algorithm>
#include <cmath>

#include "vehicles/car_dynamics.h"

namespace dv {

namespace {

// Unit axes for the rotate calls in the tilt and sway matrices.
constexpr Vec3 xAxis{1.0f, 0.0f, 0.0f};
constexpr Vec3 yAxis{0.0f, 1.0f, 0.0f};
constexpr Vec3 zAxis{0.0f, 0.0f, 1.0f};
// A floating hull pitches and rolls about a point this high above its base, m.
constexpr float waterPivot = 0.58f;

// Unit quaternions from the half angle, with w as the last component.
Quat aboutX(float angle) { return {std::sin(0.5f * angle), 0.0f, 0.0f, std::cos(0.5f * angle)}; }
Quat aboutY(float angle) { return {0.0f, std::sin(0.5f * angle), 0.0f, std::cos(0.5f * angle)}; }

bool isTruck(int type) { return isBoxOrDumpTruck(type); }

// Left parts (s = -1) take the left dent, right ones the right dent.
float sideDent(const Vehicle& v, float s) { return s < 0.0f ? v.dents[2] : v.dents[3]; }

// On cars the door stands at half the mean of the front and rear widths, moved 0.15 m inward per
// unit of side dent and turned 0.16 rad per unit about y. For example, frontWidth 1.7 and
// rearWidth 1.8 give x = 0.875 - 0.015 = 0.86 m. Its centre sits halfway between 0.44 m and the
// belt height.
PartPose doorPose(const Vehicle& v, float s) {
    const BodyShape& bs = bodyShape(v.type);
    float d = sideDent(v, s);
    float co = cabinOffset(vehicleType(v.type), v.type);
    if (isTruck(v.type))
        return {{s * (1.062f - 0.15f * d), 1.22f - 0.02f * d, co}, {0.105f, 0.59f, 1.06f}, aboutY(s * 0.13f * d)};
    return {{s * ((bs.rearWidth + bs.frontWidth) * 0.25f - 0.015f - 0.15f * d),
             (bs.beltHeight - 0.44f) * 0.5f + 0.44f - 0.027f * d, co},
            {0.12f, bs.beltHeight - 0.4f, 1.13f},
            aboutY(s * 0.16f * d)};
}

// A mirror rides on its door: the door's pose moved by the door's rotation.
PartPose mirrorPose(const Vehicle& v, float s) {
    // The offset is turned by the door's rotation before it is added, so a dented door carries its
    // mirror with it.
    PartPose door = doorPose(v, s);
    if (isTruck(v.type))
        return {door.position + door.orientation * Vec3{s * 0.155f, door.size.y * 0.5f + 0.11f, -0.43f},
                {0.225f, 0.12f, 0.19f}, door.orientation};
    return {door.position + door.orientation * Vec3{s * 0.22f, 0.54f, -0.35f}, {0.14f, 0.31f, 0.15f},
            door.orientation};
}

// Each dent unit pushes a bumper toward the body centre and tilts it about x. A car bumper stands
// at least 2.05 m out: halfLength 2.0 gives 1.9, which is raised to 2.05.
PartPose bumperPose(const Vehicle& v, bool front) {
    const BodyShape& bs = bodyShape(v.type);
    float hl = halfLength(v.type);
    float dF = v.dents[0], dR = v.dents[1];
    if (isTruck(v.type)) {
        Vec3 size{2.22f, 0.26f, 0.23f};
        if (front) return {{0.0f, 0.71f, -(hl - 0.12f) + 0.21f * dF}, size, aboutX(0.12f * dF)};
        return {{0.0f, 0.71f, (hl - 0.12f) - 0.18f * dR}, size, aboutX(-0.12f * dR)};
    }
    float e = std::max(hl - 0.1f, 2.05f);
    if (front) return {{0.0f, 0.43f, -e + 0.26f * dF}, {bs.frontWidth * 0.99f, 0.235f, 0.27f}, aboutX(0.14f * dF)};
    return {{0.0f, 0.43f, e - 0.21f * dR}, {bs.rearWidth * 0.99f, 0.235f, 0.27f}, aboutX(-0.12f * dR)};
}

// The rear dent pulls the lid forward and turns it further about x; a car's lid also grows shorter
// by 0.2 m per dent unit.
PartPose bootLidPose(const Vehicle& v) {
    const BodyShape& bs = bodyShape(v.type);
    float dR = v.dents[1];
    if (isTruck(v.type))
        return {{0.0f, 1.38f, halfLength(v.type) - 0.17f - 0.14f * dR}, {2.1f, 0.55f, 0.1f}, aboutX(-0.18f * dR)};
    // An open bed has a tailgate where a car has a boot lid.
    if (bs.openBed)
        return {{0.0f, bs.beltHeight + 0.11f, 2.045f - 0.18f * dR}, {bs.rearWidth * 0.95f, 0.3f, 0.095f},
                aboutX(-0.22f * dR)};
    return {{0.0f, bs.beltHeight - 0.018f + 0.07f * dR, 1.62f - 0.17f * dR},
            {bs.rearWidth * 0.92f, 0.115f, 1.04f - 0.2f * dR},
            aboutX(-0.07f - 0.28f * dR)};
}

// Car lamps sit at least 2.085 m from the centre and are inset from the body edge. Width 1.8 with
// lampWidth 0.3 gives x = 0.9 - 0.153 - 0.035 = 0.712 m. Front and rear lamps toe in opposite
// directions.
PartPose lampPose(const Vehicle& v, bool front, float s) {
    const BodyShape& bs = bodyShape(v.type);
    float hl = halfLength(v.type);
    float dF = v.dents[0], dR = v.dents[1];
    if (isTruck(v.type)) {
        if (front)
            return {{s * 0.79f, 1.01f, 0.068f - hl + 0.2f * dF}, {bs.lampWidth, bs.lampHeight, 0.08f},
                    aboutY(s * 0.06f)};
        return {{s * 0.79f, 0.73f, hl - 0.022f - 0.18f * dR}, {bs.lampWidth, 0.115f, 0.08f}, aboutY(s * -0.06f)};
    }
    float e = std::max(hl - 0.065f, 2.085f);
    float w = front ? bs.frontWidth : bs.rearWidth;
    float x = s * (w * 0.5f - bs.lampWidth * 0.51f - 0.035f);
    float z = front ? -e + 0.25f * dF : e - 0.18f * dR;
    return {{x, bs.beltHeight - 0.153f, z}, {bs.lampWidth, bs.lampHeight, 0.13f}, aboutY(front ? s * 0.12f : s * -0.12f)};
}

// A front dent lifts the bonnet, moves it back, shortens it by 0.42 m per unit and tilts it up.
PartPose bonnetPose(const Vehicle& v) {
    const BodyShape& bs = bodyShape(v.type);
    float dF = v.dents[0];
    if (isTruck(v.type))
        return {{0.0f, 1.25f, 0.38f - halfLength(v.type) + 0.18f * dF}, {1.98f, 0.2f, 0.58f - 0.13f * dF},
                aboutX(0.15f + 0.32f * dF)};
    return {{0.0f, bs.beltHeight + 0.016f + 0.12f * dF, -1.17f + 0.23f * dF},
            {bs.frontWidth * 0.91f, 0.115f, 1.6f - 0.42f * dF},
            aboutX(0.045f + 0.37f * dF)};
}

// Wings sit at the front axle, half a wheelbase ahead of the centre, pushed back by the front
// dent.
PartPose wingPose(const Vehicle& v, float s) {
    const BodyShape& bs = bodyShape(v.type);
    float dF = v.dents[0];
    float d = sideDent(v, s);
    float z = 0.09f * dF - vehicleType(v.type).wheelbase / 2.0f;
    if (isTruck(v.type)) return {{s * (1.03f - 0.065f * d), 0.96f, z}, {0.23f, 0.23f, 1.17f}, aboutY(s * 0.1f * d)};
    return {{s * (bs.frontWidth * 0.5f - 0.115f - 0.06f * d), bs.beltHeight - 0.145f, z},
            {0.25f, 0.27f, 1.04f - 0.14f * dF},
            aboutY(s * 0.1f * d)};
}

// Wheel i: 0 front left, 1 rear left, 2 front right, 3 rear right.
PartPose wheelPose(const Vehicle& v, int i) {
    const BodyShape& bs = bodyShape(v.type);
    bool left = i < 2;
    bool front = i == 0 || i == 2;
    float x = (left ? -1.0f : 1.0f) * drawnHalfTrack(v.type);
    float z = (front ? -0.5f : 0.5f) * vehicleType(v.type).wheelbase;
    // Body roll raises or lowers a wheel by its x position and pitch by its z position, on top of
    // the wheel radius and its own suspension value. For example, x = -0.8 with bodyRoll 0.05
    // gives -0.018 m.
    float y = x * v.bodyRoll * 0.45f - z * v.bodyPitch * 0.42f + bs.wheelRadius + 0.018f + v.suspension[i];
    float steer = front ? wheelSteerAngle(v, left) : 0.0f;
    float width = isTruck(v.type) ? 0.336f : 0.287f;
    // The lathe's axis is the axle: the wheel steers about y, then rolls about it.
    return {{x, y, z}, {width, 2.0f * bs.wheelRadius, 2.0f * bs.wheelRadius}, aboutY(-steer) * aboutX(v.wheelAngle)};
}

}

// The translation comes first, so the heading turns the body about its own position; the angle is
// negated to turn heading into the matrix rotation.
Mat4 vehicleBaseMatrix(Vec3 position, float heading) {
    return rotate(translate(Mat4(1.0f), position), -heading, yAxis);
}

// Blends position and heading between the previous and current tick; lerpAngle handles the
// heading.
Mat4 vehicleBaseMatrix(const Transform& pose, float alpha) {
    return vehicleBaseMatrix(lerpTickPosition(pose, alpha), lerpAngle(pose.previousHeading, pose.heading, alpha));
}

Mat4 bodyTiltMatrix(const Mat4& base, const Vehicle& v, float rollAngle, float alpha) {
    Mat4 m = base;
    // Tiny terrain angles are skipped so a level vehicle gets no rotation.
    if (std::abs(v.terrainPitch) + std::abs(v.terrainRoll) > 0.0005f)
        m = rotate(rotate(m, v.terrainPitch, xAxis), v.terrainRoll, zAxis);
    // The suspension lift fades out as the body rolls past a quarter turn.
    float upright = std::max(std::cos(rollAngle), 0.0f);
    float ride = (1.0f - alpha) * v.prevRideHeight + alpha * v.rideHeight;
    m = translate(m, {0.0f, upright * upright * ride, 0.0f});
    if (std::abs(v.waterPitch) + std::abs(v.waterRoll) > 0.001f) {
        // The hull is moved up to the pivot, rotated, then moved back, so pitch and roll turn
        // about a point 0.58 m above the base rather than about the base itself.
        m = translate(m, {0.0f, waterPivot, 0.0f});
        m = rotate(rotate(m, v.waterPitch, xAxis), v.waterRoll, zAxis);
        m = translate(m, {0.0f, -waterPivot, 0.0f});
    }
    // std::remainder maps a roll of 2π to 0, so a full turn counts as upright and skips the roll
    // steps.
    if (std::abs(std::remainder(rollAngle, twoPi)) < 0.0001f) return m;
    // A rolled body turns about its own centre, raised to the half height the
    // rolled box has, so it rests on its side or roof instead of sinking in.
    m = translate(m, {0.0f, rolledHalfHeight(v, rollAngle), 0.0f});
    // The roll is applied between the raise and a drop of halfHeight, so the body turns about its
    // centre and that centre lands at the rolled half height.
    m = rotate(m, rollAngle, zAxis);
    return translate(m, {0.0f, -halfHeight(v), 0.0f});
}

Mat4 bodySway(const Mat4& tilted, const Vehicle& v) {
    // Two waves of incommensurate rates, so the shake never looks periodic.
    float o = std::sin(v.shakePhase) * v.shake;
    float r = std::sin(0.64f * v.shakePhase + 0.57f) * v.shake;
    Mat4 m = translate(tilted, {0.025f * r, 0.026f * o, 0.0f});
    // The lean uses only part of bodyPitch and bodyRoll, with the shake waves added on top.
    m = rotate(m, 0.57f * v.bodyPitch + 0.071f * o, xAxis);
    return rotate(m, 0.52f * v.bodyRoll + 0.136f * r, zAxis);
}

// Uses alpha 1 and the current roll, so this matrix is the one for the latest tick; boarding
// builds its door paths from it.
Mat4 vehicleMatrix(const Transform& pose, const Vehicle& v) {
    return bodySway(bodyTiltMatrix(vehicleBaseMatrix(pose.position, pose.heading), v, v.roll, 1.0f), v);
}

// Each VehiclePart bit is mapped to its pose builder with its side; left parts pass -1.
PartPose vehiclePartPose(const Vehicle& v, uint32_t bit) {
    switch (bit) {
    case DoorLeft: return doorPose(v, -1.0f);
    case DoorRight: return doorPose(v, 1.0f);
    case BumperFront: return bumperPose(v, true);
    case BumperRear: return bumperPose(v, false);
    case WheelFrontLeft: return wheelPose(v, 0);
    case WheelRearLeft: return wheelPose(v, 1);
    case WheelFrontRight: return wheelPose(v, 2);
    case WheelRearRight: return wheelPose(v, 3);
    case MirrorLeft: return mirrorPose(v, -1.0f);
    case MirrorRight: return mirrorPose(v, 1.0f);
    case BootLid: return bootLidPose(v);
    case HeadlampLeft: return lampPose(v, true, -1.0f);
    case HeadlampRight: return lampPose(v, true, 1.0f);
    case TailLampLeft: return lampPose(v, false, -1.0f);
    case TailLampRight: return lampPose(v, false, 1.0f);
    case Bonnet: return bonnetPose(v);
    case WingLeft: return wingPose(v, -1.0f);
    case WingRight: return wingPose(v, 1.0f);
    default: return {{}, {1.0f, 1.0f, 1.0f}, {}};
    }
}

// Only position and orientation are applied here; the pose's size is left to the caller.
Mat4 partPoseMatrix(const Mat4& parent, const PartPose& pose) {
    return translate(parent, pose.position) * toMat4(pose.orientation);
}

// Listed type numbers have fixed seats; 16 is the value boarding.cpp names busType. Any other type
// takes its seat from the roof height and sits 0.32 m ahead of the cabin position, on the left.
Vec3 driverSeatOffset(const Vehicle& v) {
    const VehicleType& row = vehicleType(v.type);
    switch (v.type) {
    case 12: return {0.0f, 1.58f, 0.36f};
    case 13:
    case 14: return {-0.43f, 2.01f, row.cabinPosition};
    case 15: return {0.27f, 2.48f, 0.16f};
    case 16: return {-0.59f, 2.5f, -3.1f};
    case 17:
    case 20: return {-0.45f, 1.92f, row.cabinPosition};
    case 18:
    case 19: return {-0.45f, 2.3f, row.cabinPosition};
    default: return {-0.32f, 1.12f * row.roofHeight - 0.12f, row.cabinPosition - 0.32f};
    }
}

}
