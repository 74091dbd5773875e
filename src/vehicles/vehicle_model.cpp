/*
 * Builds a box-instance model of the box truck and the dump truck into an InstanceList.
 * describeTruck measures one truck once: it shifts the front and rear faces by the dents and
 * places the load bed behind the cab. emitProceduralVehicle then passes that Truck to the cab, the
 * bed or cargo box, both sides with their doors, the lamps and trim, and the wheels, in that
 * order. Body pieces hang on the body matrix and the wheels on the tilted one.
 */
#include "vehicles/vehicle_model.h"

#include <algorithm>

#include "props/destruction.h"
#include "scene/scene_drawing.h"
#include "vehicles/body_pose.h"

namespace dv {

namespace {

constexpr Vec3 yAxis{0.0f, 1.0f, 0.0f};
constexpr Vec3 zAxis{0.0f, 0.0f, 1.0f};

constexpr Vec3 dark{0.042f, 0.047f, 0.055f};
constexpr Vec3 grey{0.14f, 0.17f, 0.19f};
constexpr Vec3 steel{0.46f, 0.5f, 0.53f};
constexpr Vec3 glass{0.063f, 0.143f, 0.176f};
constexpr Vec3 burnt{0.035f, 0.032f, 0.03f};
constexpr float doorSwing = 1.26f; // rad at full opening

// What every piece of one truck shares.
struct Truck {
    // These members are references, so a Truck must not outlive the list, the vehicle or the
    // matrix it was made from; emitProceduralVehicle keeps it within one call.
    InstanceList& list;
    const Vehicle& v;
    const Mat4& body;
    bool detail;
    bool intact;
    bool dump;
    // These are body-space values along z, with the front at negative z. For the undented box
    // truck, hl and zr are 2.85, zb is -0.76, bedLength is 2.85 + 0.76 - 0.17 = 3.44 and bedCentre
    // is 0.96.
    float hl, zf, zr, yt, cabin, zb, bedLength, bedCentre;
    Vec3 paint, second;

    void box(Vec3 position, Vec3 size, Vec3 colour, int material, uint8_t mesh) const {
        emitPart(list, body, position, size, colour, material, mesh);
    }
};

Truck describeTruck(InstanceList& list, const Vehicle& v, const Mat4& body, bool detail) {
    // Each unit of front dent pulls the front face back 0.19 m and dims the paint by 23 percent.
    // Each unit of rear dent pulls the rear face in 0.16 m, which shortens the bed with it.
    float dF = v.dents[0], dR = v.dents[1];
    bool dump = v.type == 14;
    float hl = halfLength(v.type);
    float zr = hl - 0.16f * dR;
    float zb = dump ? -0.67f : -0.76f;
    float bedLength = zr - zb - 0.17f;
    Vec3 paint = v.paint * (1.0f - 0.23f * dF);
    // The dump truck's bed colour is a darkened share of its paint plus a fixed tint, while the
    // box truck's cargo box is near white. A destroyed truck turns both colours burnt.
    Vec3 second = dump ? paint * 0.41f + Vec3{0.0826f, 0.1003f, 0.1121f} : Vec3{0.74f, 0.75f, 0.73f};
    if (v.destroyed) paint = second = burnt;
    // The braced values follow Truck's field order, so reordering the float fields would swap them
    // without a compile error.
    return {list, v, body, detail, v.destroyed == 0, dump, hl, 0.19f * dF - hl, zr, dump ? 2.42f : 2.34f,
            vehicleType(v.type).cabinPosition, zb, bedLength, zb + bedLength / 2.0f, paint, second};
}

void truckCab(const Truck& t) {
    t.box({0.0f, 0.65f, (t.zr + t.zf) / 2.0f}, {1.66f, 0.28f, t.zr - t.zf - 0.2f}, dark, 4, 1);
    float z1 = t.zf + 0.02f, z2 = t.cabin + 0.69f;
    // The cab body runs from just behind the front face to 0.69 m behind the cab position. It is
    // topped by a roof slab that ends at yt, with a back wall rising from 1.55 m to yt.
    t.box({0.0f, 1.22f, (z1 + z2) / 2.0f}, {2.12f, 0.78f, z2 - z1}, t.paint, 3, 1);
    t.box({0.0f, t.yt - 0.074f, t.cabin}, {2.06f, 0.148f, 1.37f}, t.paint, 3, 1);
    t.box({0.0f, (t.yt + 1.55f) / 2.0f, t.cabin + 0.66f}, {1.96f, t.yt - 1.55f, 0.105f}, t.paint, 3, 1);
    drawVehiclePart(t.list, t.body, t.v, Bonnet, t.paint, 3, 2);
    drawVehiclePart(t.list, t.body, t.v, BumperFront, grey, 4, 1);
    drawVehiclePart(t.list, t.body, t.v, BumperRear, grey, 4, 1);
    // The glass is drawn only when the truck is not destroyed and its windscreen is not broken.
    if (t.intact && !t.v.windscreenBroken) {
        Mat4 w = windscreenTransform(t.body, t.v);
        float h = windscreenHeight(t.v);
        emitPart(t.list, w, {}, {1.89f, h, 0.041f}, glass, 5, 1);
        if (t.detail) emitPart(t.list, w, {0.0f, 0.0f, -0.026f}, {0.039f, h, 0.028f}, dark, 4, 0);
    }
}

void dumpBed(const Truck& t) {
    float D = t.bedLength, E = t.bedCentre;
    t.box({0.0f, 1.01f, E}, {2.1f, 0.18f, D}, grey, 4, 1);
    for (float s : {-1.0f, 1.0f}) {
        t.box({1.024f * s, 1.37f, E}, {0.15f, 0.63f, D}, t.second, 3, 1);
        if (!t.detail) continue;
        t.box({1.094f * s, 1.69f, E}, {0.1f, 0.069f, D}, steel, 4, 0);
        for (float f : {0.17f, 0.39f, 0.61f, 0.83f})
            t.box({1.096f * s, 1.35f, t.zb + D * f}, {0.105f, 0.5f, 0.079f}, t.second * 0.68f, 4, 1);
    }
    t.box({0.0f, 1.47f, t.zb + 0.06f}, {2.08f, 0.86f, 0.17f}, t.second, 3, 1);
    drawVehiclePart(t.list, t.body, t.v, BootLid, t.second, 3, 1);
    // The load shows only above 30 kg on an intact truck. Its fill f raises both the heap's height
    // and its centre. With cargoCapacity 2000 and cargoKg 1000, f is 0.5, so the heap is 0.455 m
    // tall and centred at 1.27 m. The max keeps a zero capacity from dividing by zero.
    if (t.v.cargoKg > 30.0f && t.intact) {
        float f = clamp(t.v.cargoKg / std::max(vehicleType(t.v.type).cargoCapacity, 1.0f), 0.0f, 1.0f);
        t.box({0.0f, 1.14f + 0.26f * f, E}, {1.83f, 0.15f + 0.61f * f, D - 0.2f}, {0.32f, 0.25f, 0.17f}, 15, 8);
    }
}

void cargoBox(const Truck& t) {
    float D = t.bedLength, E = t.bedCentre;
    t.box({0.0f, 1.86f, E}, {2.23f, 1.9f, D}, t.second, 3, 1);
    if (!t.detail) return;
    float n = E + 0.495f * D; // the box's rear face
    // The rear panel and its fittings are stacked at growing offsets behind n, so each later piece
    // stands proud of the one before it.
    t.box({0.0f, 1.86f, n + 0.02f}, {2.12f, 1.77f, 0.043f}, t.second * 0.78f, 3, 0);
    t.box({0.0f, 1.86f, n + 0.046f}, {0.026f, 1.73f, 0.019f}, dark, 4, 0);
    for (float s : {-1.0f, 1.0f}) {
        t.box({0.17f * s, 1.83f, n + 0.049f}, {0.026f, 1.54f, 0.031f}, steel, 4, 0);
        t.box({0.28f * s, 1.48f, n + 0.066f}, {0.2f, 0.046f, 0.03f}, dark, 4, 0);
        t.box({1.116f * s, 1.48f, E}, {0.02f, 0.17f, D - 0.44f}, t.paint * 0.66f, 3, 0);
        t.box({1.105f * s, 1.0f, E}, {0.059f, 0.105f, D - 0.13f}, grey, 4, 0);
    }
}

// The door swings about its front edge; its mirror rides on it.
void truckDoor(const Truck& t, float s, float opening) {
    uint32_t bit = s < 0.0f ? DoorLeft : DoorRight;
    // The lost door's side is stored as -1 or 1 and compared with s directly.
    bool tornOff = t.v.doorLost && t.v.lostDoorSide == s;
    if (isPartDetached(t.v, bit) || tornOff) return;
    PartPose pose = vehiclePartPose(t.v, bit);
    Mat4 md = translate(t.body, pose.position - Vec3{0.0f, 0.0f, 0.49f});
    // The door turns on a hinge: move 0.49 m ahead of the door's pose, turn about y by s times
    // opening times doorSwing, move back, then apply the part's own orientation. A fully open left
    // door turns -1.26 rad; a half-open right door turns 0.63 rad.
    md = translate(rotate(md, s * opening * doorSwing, yAxis), {0.0f, 0.0f, 0.49f}) * toMat4(pose.orientation);
    emitPart(t.list, md, {}, pose.size, t.paint, 3, 1);
    // The y offset centres the window between 1.55 m and the roof in body height, turned into door
    // space by subtracting the door's own height.
    if (t.intact)
        emitPart(t.list, md, {-0.034f * s, (t.yt + 1.55f) / 2.0f - pose.position.y, 0.005f},
                 {0.042f, t.yt - 1.62f, 1.01f}, glass, 5, 1);
    if (!t.detail) return;
    emitPart(t.list, md, {0.043f * s, 0.225f, 0.31f}, {0.047f, 0.038f, 0.145f}, dark, 4, 1);
    // The handle is drawn before this check, so a lost mirror still leaves the handle in place.
    if (isPartDetached(t.v, s < 0.0f ? MirrorLeft : MirrorRight)) return;
    emitPart(t.list, md, {0.138f * s, 0.53f, -0.36f}, {0.22f, 0.029f, 0.032f}, grey, 4, 0);
    emitPart(t.list, md, {0.229f * s, 0.53f, -0.36f}, {0.14f, 0.28f, 0.15f}, dark, 4, 1);
}

void truckSide(const Truck& t, float s, float opening) {
    t.box({0.968f * s, (t.yt + 1.58f) / 2.0f, t.cabin - 0.644f}, {0.096f, t.yt - 1.58f, 0.094f}, t.paint, 3, 1);
    drawVehiclePart(t.list, t.body, t.v, s < 0.0f ? WingLeft : WingRight, t.paint, 3, 1);
    truckDoor(t, s, opening);
    if (!t.detail) return;
    t.box({1.04f * s, 0.45f, t.cabin + 0.08f}, {0.23f, 0.08f, 0.74f}, steel, 4, 1);
    t.box({0.83f * s, 0.52f, t.bedCentre - 0.21f}, {0.31f, 0.34f, 0.75f}, grey, 4, 1);
    t.box({0.96f * s, 0.49f, vehicleType(t.v.type).wheelbase / 2.0f + 0.51f}, {0.37f, 0.63f, 0.061f}, dark, 7, 0);
}

void truckLampsAndTrim(const Truck& t, bool braking) {
    if (t.intact) {
        drawVehiclePart(t.list, t.body, t.v, HeadlampLeft, {1.62f, 1.43f, 1.19f}, 6, 1);
        drawVehiclePart(t.list, t.body, t.v, HeadlampRight, {1.62f, 1.43f, 1.19f}, 6, 1);
        // Braking roughly triples the tail lamp's red.
        Vec3 tail = braking ? Vec3{2.9f, 0.12f, 0.034f} : Vec3{1.03f, 0.044f, 0.022f};
        drawVehiclePart(t.list, t.body, t.v, TailLampLeft, tail, 6, 1);
        drawVehiclePart(t.list, t.body, t.v, TailLampRight, tail, 6, 1);
    }
    // The grille, the trim and the marker lamps need both an intact truck and detail.
    if (!t.intact || !t.detail) return;
    t.box({0.0f, 1.06f, t.zf + 0.018f}, {1.13f, 0.37f, 0.046f}, dark, 4, 1);
    for (float y : {0.96f, 1.06f, 1.16f}) t.box({0.0f, y, t.zf - 0.009f}, {1.02f, 0.023f, 0.023f}, steel, 4, 0);
    t.box({0.0f, 0.69f, t.zr + 0.007f}, {0.32f, 0.105f, 0.035f}, {0.72f, 0.74f, 0.7f}, 3, 0);
    for (float s : {-1.0f, 1.0f}) {
        t.box({0.73f * s, t.yt - 0.035f, t.zf + 0.33f}, {0.12f, 0.065f, 0.12f}, {1.28f, 0.58f, 0.075f}, 6, 0);
        t.box({1.122f * s, 1.03f, t.bedCentre + 0.83f}, {0.028f, 0.063f, 0.15f}, {1.1f, 0.51f, 0.06f}, 6, 0);
    }
    if (t.dump) {
        // The dump truck's exhaust is a stack behind the cab, venting upward.
        t.box({0.925f, 1.57f, t.zb + 0.07f}, {0.14f, 1.56f, 0.16f}, steel, 4, 1);
        emitExhaustPipe(t.list, t.body, {0.925f, 2.48f, t.zb + 0.07f}, 0.188f, true);
    } else {
        emitExhaustPipe(t.list, t.body, {-0.69f, 0.47f, t.zr + 0.035f}, 0.155f, false);
    }
}

// The wheels use the tilted matrix, while every other piece uses the body matrix.
void truckWheels(const Truck& t, const Mat4& tilted) {
    for (int i = 0; i < 4; ++i) {
        uint32_t bit = wheelPartBit(i);
        PartPose pose = vehiclePartPose(t.v, bit);
        Mat4 mw = partPoseMatrix(tilted, pose);
        if (isPartDetached(t.v, bit)) {
            emitPart(t.list, mw, {}, {0.22f, 0.25f, 0.25f}, grey, 4, 4);
            continue;
        }
        // A flat tyre keeps its width but loses 23 percent of its diameter.
        float k = isTyreFlat(t.v, i) ? 0.77f : 1.0f;
        Vec3 tyre{pose.size.x, k * pose.size.y, k * pose.size.z};
        emitPart(t.list, mw, {}, tyre, dark, 7, 4);
        if (!t.detail) continue;
        // sigma is +1 for the right-hand wheels and -1 for the left, so the rim and hub offsets
        // point outward and the twin tyre's offset points inward.
        float sigma = pose.position.x < 0.0f ? -1.0f : 1.0f;
        // Rear axles carry twin tyres.
        if (pose.position.z > 0.0f) emitPart(t.list, mw, {-0.24f * sigma, 0.0f, 0.0f}, tyre, dark, 7, 4);
        emitPart(t.list, mw, {0.167f * sigma, 0.0f, 0.0f}, {0.043f, 0.49f, 0.49f}, grey, 4, 4);
        emitPart(t.list, mw, {0.187f * sigma, 0.0f, 0.0f}, {0.049f, 0.24f, 0.24f}, steel, 4, 4);
    }
}

}

void drawVehiclePart(InstanceList& list, const Mat4& parent, const Vehicle& vehicle, uint32_t bit, Vec3 colour,
                     int material, uint8_t mesh) {
    if (isPartDetached(vehicle, bit)) return;
    PartPose pose = vehiclePartPose(vehicle, bit);
    emitPart(list, partPoseMatrix(parent, pose), {}, pose.size, colour, material, mesh);
}

void emitExhaustPipe(InstanceList& list, const Mat4& parent, Vec3 position, float radius, bool vertical) {
    // The lathe's axis is local x: turned up, or turned to point backward.
    Mat4 m = translate(parent, position);
    // Turning +90 degrees about z sends local x up. Turning -90 degrees about y sends it toward
    // +z, which is backward.
    m = vertical ? rotate(m, 0.5f * pi, zAxis) : rotate(m, -0.5f * pi, yAxis);
    float r = radius;
    emitPart(list, m, {-0.73f * r, 0.0f, 0.0f}, {1.65f * r, r, r}, {0.32f, 0.36f, 0.38f}, 4, 4);
    // This dark disc at 0.085 r sits just inside the pipe's end at 0.095 r and forms its opening.
    emitPart(list, m, {0.085f * r, 0.0f, 0.0f}, {0.08f * r, 0.66f * r, 0.66f * r}, {0.022f, 0.024f, 0.026f}, 4, 4);
}

void emitProceduralVehicle(InstanceList& list, const Vehicle& vehicle, const Mat4& tilted, const Mat4& body,
                           std::array<float, 2> doorOpening, bool detail, bool braking) {
    // Any type other than 14 gets the cargo box. doorOpening[0] drives the left door and
    // doorOpening[1] the right.
    Truck t = describeTruck(list, vehicle, body, detail);
    truckCab(t);
    if (t.dump)
        dumpBed(t);
    else
        cargoBox(t);
    truckSide(t, -1.0f, doorOpening[0]);
    truckSide(t, 1.0f, doorOpening[1]);
    truckLampsAndTrim(t, braking);
    truckWheels(t, tilted);
}

}
