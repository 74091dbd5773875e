// The box car: every ordinary road type drawn from boxes when no pack car is
// used (classic cars, a type without a pack car, or a burnt-out wreck).
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "props/destruction.h"
#include "scene/scene_drawing.h"
#include "scene/vehicle_models.h"
#include "vehicles/body_pose.h"
#include "vehicles/vehicle_model.h"

namespace dv {

namespace {

constexpr Vec3 xAxis{1.0f, 0.0f, 0.0f};
constexpr Vec3 yAxis{0.0f, 1.0f, 0.0f};
constexpr Vec3 dark{0.044f, 0.052f, 0.056f};
constexpr Vec3 chrome{0.29f, 0.33f, 0.35f};
constexpr Vec3 glass{0.052f, 0.119f, 0.145f};
// Multiplied by the opening fraction in side(). An opening of 0.5 swings the door 0.64 rad.
constexpr float doorSwing = 1.28f; // rad at full opening

// What every box of one car shares.
struct BoxCar {
    // These fields are references into the caller's input and the vehicle, so a BoxCar must not
    // outlive the BoxModelInput it was built from.
    const BoxModelInput& in;
    const Vehicle& v;
    const VehicleType& row;
    const BodyShape& bs;
    // Front and rear dent amounts, copied from v.dents[0] and v.dents[1]. Each one shortens and
    // shifts the boxes at its end. For example, dF = 0.5 cuts the front section length from 1.65
    // to 1.455.
    float dF, dR;
    Vec3 trim;  // a burnt-out car is all this colour
    Vec3 paint; // body colour
    RoofBox roof;
    // pillarFoot sits just above the belt line and pillarTop sits 0.0895 below the roof. cabinRear
    // is the cabin's +z end (half its length past cabinPosition). halfWidth is half the wider of
    // the front and rear widths.
    float pillarFoot, pillarTop, cabinRear, halfWidth;
    // False once the vehicle is destroyed. Most glass, lamps, trim and stripes are drawn only
    // while this holds.
    bool intact;

    // Places a box at a body-space position. Material and mesh pass through to emitPart unchanged.
    void box(Vec3 position, Vec3 size, Vec3 colour, int material, uint8_t mesh) const {
        emitPart(in.list, in.body, position, size, colour, material, mesh);
    }
    // Like box, but takes a full matrix with a zero offset, for parts that need their own
    // rotation.
    void scaled(const Mat4& m, Vec3 size, Vec3 colour, int material, uint8_t mesh) const {
        emitPart(in.list, m, {}, size, colour, material, mesh);
    }
    // A slanted post between two points (y, z) of the side plane x.
    void pillar(float x, float y0, float z0, float y1, float z1) const {
        // Centres the post between its ends, tilts it about x by the slope angle, and stretches it
        // to the segment length. For example, ends at (0.9, 0) and (1.3, 0.3) give a length of
        // 0.5.
        Mat4 m = translate(in.body, {x, (y0 + y1) / 2.0f, (z0 + z1) / 2.0f});
        m = rotate(m, std::atan2(z1 - z0, y1 - y0), xAxis);
        scaled(m, {0.073f, std::hypot(y1 - y0, z1 - z0), 0.084f}, paint, 4, 1);
    }
    // The bonnet counts as missing when it is flagged lost or when its part bit is detached.
    // bootLidOn checks only the detached bit.
    bool bonnetOn() const { return !v.bonnetLost && !isPartDetached(v, Bonnet); }
    bool bootLidOn() const { return !isPartDetached(v, BootLid); }
    // Used for the low-detail roof, the roof load and the police bar; it sits 12 percent above the
    // type's roofHeight.
    float roofLine() const { return 1.12f * row.roofHeight; }
};

// Gathers the per-car values once, so every drawing step reads the same colours and sizes.
BoxCar describe(const BoxModelInput& in) {
    const Vehicle& v = in.v;
    // Near-black trim tinted slightly toward the paint; a destroyed car uses it in place of the
    // paint.
    Vec3 trim = mix(Vec3{0.03f, 0.027f, 0.025f}, v.paint * 0.08f, 0.35f);
    // Front dents darken the paint. For example, dents[0] = 0.5 scales it by 0.87.
    Vec3 paint = v.destroyed ? trim : v.paint * (1.0f - 0.26f * v.dents[0]);
    const VehicleType& row = vehicleType(v.type);
    const BodyShape& bs = bodyShape(v.type);
    RoofBox roof = roofBox(v);
    // Aggregate initialisation, so the order of these values must match the field order of BoxCar.
    return {in, v, row, bs, v.dents[0], v.dents[1], trim, paint, roof, bs.beltHeight + 0.004f,
            roof.height - 0.0895f, row.cabinLength / 2.0f + row.cabinPosition,
            std::max(bs.frontWidth, bs.rearWidth) / 2.0f, v.destroyed == 0};
}

// The coarse car used when detail is off: one body slab, a glass cabin, a roof plate, tail lamps,
// wheels and a single police block.
void lowDetail(const BoxCar& car) {
    const Vehicle& v = car.v;
    float roofY = car.roofLine();
    // Body length shrinks with both dents. For example, dF + dR = 1 gives 3.82 instead of 4.18.
    car.box({0.0f, car.bs.beltHeight - 0.27f, 0.0f}, {2.0f * car.halfWidth, 0.52f, 4.18f - 0.36f * (car.dF + car.dR)},
            car.paint, 3, 1);
    // Cabin glass fills the space from the belt line to the roof line. A wreck keeps only the roof
    // plate over an open cabin.
    if (car.intact)
        car.box({0.0f, (roofY + car.bs.beltHeight) / 2.0f, car.row.cabinPosition},
                {car.bs.roofWidth, roofY - car.bs.beltHeight, car.row.cabinLength}, glass, 5, 1);
    car.box({0.0f, roofY, car.row.cabinPosition}, {car.bs.roofWidth, 0.11f, car.row.cabinLength - 0.18f}, car.paint, 3,
            1);
    if (car.intact) {
        drawVehiclePart(car.in.list, car.in.body, v, TailLampLeft, {0.89f, 0.047f, 0.028f}, 6, 0);
        drawVehiclePart(car.in.list, car.in.body, v, TailLampRight, {0.89f, 0.047f, 0.028f}, 6, 0);
    }
    // Detached wheels are skipped. A flat tyre shrinks height and length to 77 percent. Wheels use
    // the tilted matrix, not the body matrix.
    for (int i = 0; i < 4; ++i) {
        if (isPartDetached(v, wheelPartBit(i))) continue;
        PartPose p = vehiclePartPose(v, wheelPartBit(i));
        float f = isTyreFlat(v, i) ? 0.77f : 1.0f;
        emitPart(car.in.list, partPoseMatrix(car.in.tilted, p), {}, {p.size.x, f * p.size.y, f * p.size.z}, dark, 7,
                 4);
    }
    // One blue block stands in for the full light bar.
    if (v.isPolice && car.intact)
        car.box({0.0f, roofY + 0.12f, car.row.cabinPosition}, {1.44f, 0.13f, 0.22f}, {0.16f, 0.2f, 0.58f}, 6, 1);
}

void lowerBody(const BoxCar& car) {
    float belt = car.bs.beltHeight;
    float dF = car.dF, dR = car.dR;
    // Dark underside slab, shortened by both dents.
    car.box({0.0f, 0.34f, 0.0f}, {1.64f, 0.23f, 3.85f - 0.32f * (dF + dR)}, dark, 4, 1);
    // The front section moves rearward and shortens as dF grows. dF = 1 moves its centre from -1.2
    // to -0.97 and its length from 1.65 to 1.26.
    car.box({0.0f, belt - 0.255f, 0.23f * dF - 1.2f}, {0.77f * car.bs.frontWidth, 0.45f, 1.65f - 0.39f * dF},
            car.paint, 3, 2);
    // The rear section moves forward as dR grows. dR = 1 gives centre 1.11 and length 1.29.
    car.box({0.0f, belt - 0.258f, 1.27f - 0.16f * dR}, {0.95f * car.bs.rearWidth, 0.45f, 1.56f - 0.27f * dR},
            car.paint, 3, 3);
    if (car.bonnetOn()) {
        drawVehiclePart(car.in.list, car.in.body, car.v, Bonnet, car.paint, 3, 2);
    } else {
        // The open engine bay.
        car.box({0.0f, belt - 0.1f, 0.15f * dF - 1.19f}, {1.28f, 0.12f, 1.03f}, dark, 4, 1);
        car.box({0.0f, belt - 0.047f, 0.15f * dF - 1.14f}, {0.64f, 0.15f, 0.68f}, chrome * 0.57f, 4, 1);
        for (float x : {-0.41f, 0.41f})
            car.box({x, belt - 0.041f, 0.15f * dF - 1.19f}, {0.15f, 0.12f, 0.73f}, dark, 4, 1);
    }
    const RoofBox& r = car.roof;
    // The centre lies 0.0615 below r.height with a size of 0.123, so the slab's top sits exactly
    // at r.height. It spans roofBox front to back plus 0.09.
    car.box({0.0f, r.height - 0.0615f, (r.front + r.back) / 2.0f}, {car.bs.roofWidth, 0.123f, r.back - r.front + 0.09f},
            car.paint, 3, 1);
}

// Pillars, wing, seat, door with its window and mirror, on one side.
void side(const BoxCar& car, float s, float opening) {
    // s is -1 for the left side and 1 for the right. It picks the part bits and mirrors every x
    // offset.
    const Vehicle& v = car.v;
    const RoofBox& r = car.roof;
    float ya = car.pillarFoot, yp = car.pillarTop;
    // Side glass and pillars sit 0.022 inside the roof edge.
    float x = s * (car.bs.roofWidth / 2.0f - 0.022f);
    PartPose door = vehiclePartPose(v, s < 0.0f ? DoorLeft : DoorRight);
    // zd is the rear end of the door glass: 0.42 of the door's z size past its centre.
    float zd = door.position.z + 0.42f * door.size.z;
    // The front post leans from the belt ahead of the roof front. The rear post runs from the
    // cabin end to just before the roof back.
    car.pillar(x, ya, r.front - 0.13f, yp, r.front + 0.01f);
    car.pillar(x, ya, car.cabinRear + 0.01f, yp, r.back - 0.035f);
    // A quarter window and its post appear only when the roof reaches more than 0.09 past zd.
    if (r.back - 0.09f > zd) {
        if (car.intact) car.box({x, (yp + ya) / 2.0f, (zd + r.back) / 2.0f}, {0.045f, yp - ya, r.back - zd}, glass, 5, 1);
        car.pillar(x, ya, zd, yp, zd - 0.025f);
    }
    uint32_t wingBit = s < 0.0f ? WingLeft : WingRight;
    PartPose wing = vehiclePartPose(v, wingBit);
    // A detached wing leaves a dark stub at 85 percent of its x, slightly inboard.
    if (isPartDetached(v, wingBit)) {
        car.box({0.85f * wing.position.x, wing.position.y - 0.065f, wing.position.z}, {0.09f, 0.19f, 0.92f}, dark, 4,
                1);
    } else {
        Mat4 mw = partPoseMatrix(car.in.body, wing);
        emitPart(car.in.list, mw, {}, wing.size, car.paint, 3, 2);
        if (car.intact)
            emitPart(car.in.list, mw, {0.105f * s, 0.006f, -0.13f}, {0.033f, 0.052f, 0.46f}, chrome * 0.38f, 4, 1);
    }
    // A door is gone when its part bit is detached, or when the lost-door flag names this side.
    bool gone = isPartDetached(v, s < 0.0f ? DoorLeft : DoorRight) || (v.doorLost && v.lostDoorSide == s);
    // The seat shows once the door is open past 0.18 or gone.
    if (gone || opening > 0.18f) {
        float belt = car.bs.beltHeight;
        car.box({0.43f * s, belt - 0.193f, door.position.z + 0.23f}, {0.43f, 0.15f, 0.45f}, dark, 8, 1);
        car.box({0.43f * s, belt + 0.021f, door.position.z + 0.36f}, {0.4f, 0.42f, 0.125f}, dark, 8, 1);
    }
    // Nothing that rides on the door, including glass, handle and mirror, is drawn past this point
    // for a missing door.
    if (gone) return;
    // The door swings outward about its front edge.
    float half = door.size.z / 2.0f;
    // The hinge sits half a length toward -z from the door centre. Rotating there before shifting
    // back by half makes the front edge the pivot. Swapping the order would spin the door about
    // its middle.
    Mat4 md = translate(car.in.body, door.position - Vec3{0.0f, 0.0f, half});
    md = translate(rotate(md, s * opening * doorSwing, yAxis), {0.0f, 0.0f, half}) * toMat4(door.orientation);
    emitPart(car.in.list, md, {}, door.size, car.paint * 0.92f, 3, 1);
    // A burnt-out door has lost its stripe with its paint.
    if (car.intact && (v.isPolice || v.type == 7)) {
        Vec3 stripe = v.isPolice ? Vec3{0.68f, 0.71f, 0.73f} : dark;
        emitPart(car.in.list, md, {0.06f * s, 0.02f, 0.0f}, {0.015f, 0.082f, 1.02f}, stripe, 3, 1);
    }
    // Door handle, a third of the way up the door.
    emitPart(car.in.list, md, {0.066f * s, 0.33f * door.size.y, 0.33f}, {0.034f, 0.047f, 0.16f}, chrome, 4, 1);
    if (!car.intact) return;
    // The door window runs from just behind the roof front to the nearer of zd and the roof back.
    // A window shorter than 0.1 is skipped.
    float m = std::min(r.back - 0.045f, zd);
    float f = r.front + 0.05f;
    if (m > f + 0.1f)
        emitPart(car.in.list, md,
                 {x - door.position.x, (yp + ya) / 2.0f - door.position.y, (m + f) / 2.0f - door.position.z},
                 {0.041f, yp - ya, m - f}, glass, 5, 1);
    uint32_t mirrorBit = s < 0.0f ? MirrorLeft : MirrorRight;
    if (isPartDetached(v, mirrorBit)) return;
    // The mirror swings with the door.
    PartPose mirror = vehiclePartPose(v, mirrorBit);
    // Undoes the door orientation on the mirror's offset from the door centre, to get the mirror's
    // place in the door's frame.
    Vec3 m0 = inverse(door.orientation) * (mirror.position - door.position);
    emitPart(car.in.list, md, m0, mirror.size, car.paint * 0.86f, 3, 1);
    // The mirror glass sits on the mirror's +z face.
    emitPart(car.in.list, md, m0 + Vec3{0.0f, 0.0f, 0.46f * mirror.size.z}, {0.71f * mirror.size.x, 0.073f, 0.023f},
             chrome, 5, 1);
}

void glassAndScreen(const BoxCar& car) {
    // A wreck returns here, so it draws neither the rear screen nor the windscreen.
    if (!car.intact) return;
    const RoofBox& r = car.roof;
    float ya = car.pillarFoot, yp = car.pillarTop, ze = car.cabinRear;
    // The rear screen runs from the pillar foot at cabinRear to the pillar top at the roof back,
    // tilted and sized the same way pillar() does it.
    Mat4 rear = translate(car.in.body, {0.0f, (yp + ya) / 2.0f, (ze + r.back) / 2.0f});
    rear = rotate(rear, std::atan2(r.back - ze, yp - ya), xAxis);
    car.scaled(rear, {0.97f * car.bs.roofWidth, std::hypot(yp - ya, r.back - ze), 0.032f}, glass, 5, 1);
    Mat4 w = windscreenTransform(car.in.body, car.v);
    float h = windscreenHeight(car.v);
    float width = car.bs.roofWidth;
    // An unbroken screen is one glass slab, 0.06 wider than the roof.
    if (!car.v.windscreenBroken) {
        car.scaled(w, {width + 0.06f, h, 0.028f}, glass, 5, 1);
        return;
    }
    // A shattered screen leaves its frame and two shards at the corners.
    for (float s : {-1.0f, 1.0f}) {
        // Frame posts sit at ±0.49 of the width. The shards sit low at the corners and use
        // material 12.
        emitPart(car.in.list, w, {0.49f * s * width, 0.0f, 0.0f}, {0.032f, h, 0.036f}, dark, 4, 0);
        emitPart(car.in.list, w, {0.41f * s * width, -0.37f * h, 0.0f}, {0.23f, 0.11f, 0.022f}, {0.35f, 0.57f, 0.62f},
                 12, 0);
    }
    // Bottom rail of the frame, in paint colour.
    emitPart(car.in.list, w, {0.0f, -h / 2.0f, 0.0f}, {width, 0.033f, 0.04f}, car.paint, 4, 0);
}

void typeExtras(const BoxCar& car) {
    // Per-type bodywork chosen by the numeric type. The branches are independent, so a type can
    // match several. For example, type 5 gets roof rails, side skirts and bonnet vents.
    const int t = car.v.type;
    const Vec3 c = car.paint;
    float roofY = car.roofLine();
    if (t == 2) {
        // A load box behind the cabin, with five posts 0.25 apart along each side.
        car.box({0.0f, 1.0f, 1.42f}, {1.82f, 0.84f, 1.28f}, {0.49f, 0.52f, 0.48f}, 4, 0);
        for (float x : {-0.94f, 0.94f})
            for (int k = 0; k < 5; ++k)
                car.scaled(translate(car.in.body, {x, 1.05f, 0.86f + 0.25f * float(k)}), {0.055f, 0.55f, 0.055f},
                           {0.2088f, 0.2376f, 0.252f}, 4, 1);
    }
    if (t == 6) {
        // A raised rear box with two rear windows and handles.
        car.box({0.0f, 1.06f, 1.01f}, {1.69f, 1.21f, 1.91f}, c, 3, 3);
        for (float x : {-0.42f, 0.42f}) {
            car.box({x, 1.36f, 1.938f}, {0.66f, 0.36f, 0.07f}, glass, 5, 1);
            car.box({x, 0.92f, 1.978f}, {0.46f, 0.048f, 0.034f}, dark, 4, 1);
        }
    }
    if (t == 0 && car.bootLidOn()) {
        // A rear spoiler made of two posts and a blade, drawn only while the boot lid is on.
        for (float x : {-0.58f, 0.58f}) car.box({x, 0.92f, 1.76f}, {0.11f, 0.18f, 0.13f}, c, 3, 0);
        car.box({0.0f, 1.02f, 1.76f}, {1.74f, 0.08f, 0.27f}, c, 3, 0);
    }
    // Roof rails.
    if (t == 4 || t == 5)
        for (float x : {-0.61f, 0.61f})
            car.box({x, roofY + 0.1f, 0.61f}, {0.07f, 0.08f, 1.63f}, {0.095f, 0.11f, 0.12f}, 4, 0);
    if (t == 5)
        for (float x : {-0.91f, 0.91f}) car.box({x, 0.36f, 0.0f}, {0.13f, 0.18f, 2.6f}, {0.11f, 0.13f, 0.13f}, 4, 0);
    if (t == 7)
        car.box({0.0f, roofY + 0.15f, car.row.cabinPosition}, {0.64f, 0.17f, 0.26f}, {1.45f, 1.12f, 0.62f}, 6, 1);
    if (t == 8) {
        for (float x : {-0.89f, 0.89f}) car.box({x, 0.98f, 1.3f}, {0.085f, 0.34f, 1.62f}, c, 3, 0);
        car.box({0.0f, 0.94f, 1.3f}, {1.7f, 0.03f, 1.6f}, {0.07f, 0.075f, 0.08f}, 7, 0);
        for (float x : {-0.89f, 0.89f}) car.box({x, 1.16f, 1.3f}, {0.1f, 0.03f, 1.66f}, {0.2f, 0.22f, 0.23f}, 4, 0);
    }
    // Bonnet details ride on the bonnet's own pose. Type 9 gets a scoop. Types 0 and 5 get a pair
    // of vents splayed ±0.18 rad, each with three slats.
    if ((t == 0 || t == 5 || t == 9) && car.bonnetOn()) {
        Mat4 mh = partPoseMatrix(car.in.body, vehiclePartPose(car.v, Bonnet));
        if (t == 9) {
            emitPart(car.in.list, mh, {0.0f, 0.07f, 0.11f}, {0.54f, 0.12f, 0.57f}, c * 0.73f, 3, 2);
            emitPart(car.in.list, mh, {0.0f, 0.07f, -0.16f}, {0.36f, 0.051f, 0.052f}, dark, 4, 1);
        } else {
            for (float x : {-0.36f, 0.36f}) {
                Mat4 mv = rotate(translate(mh, {x, 0.064f, -0.14f}), x < 0.0f ? -0.18f : 0.18f, yAxis);
                emitPart(car.in.list, mv, {}, {0.16f, 0.018f, 0.39f}, dark, 4, 2);
                for (int k = 0; k < 3; ++k)
                    car.scaled(translate(mv, {0.0f, 0.014f, 0.087f * float(k) - 0.1f}), {0.13f, 0.018f, 0.028f},
                               {0.1421f, 0.1617f, 0.1715f}, 4, 1);
            }
        }
    }
    // Type 9 gets a spoiler with a black blade and black side skirts.
    if (t == 9 && car.bootLidOn()) {
        const Vec3 black{0.05f, 0.055f, 0.06f};
        for (float x : {-0.62f, 0.62f}) car.box({x, 0.95f, 1.8f}, {0.1f, 0.16f, 0.12f}, c * 0.7f, 3, 0);
        car.box({0.0f, 1.04f, 1.8f}, {1.78f, 0.06f, 0.3f}, black, 3, 0);
        for (float x : {-0.94f, 0.94f}) car.box({x, 0.3f, 0.0f}, {0.08f, 0.1f, 2.4f}, black, 3, 0);
    }
}

void load(const BoxCar& car) {
    const Vehicle& v = car.v;
    // The negated test also returns for NaN cargo, not only for zero or negative cargo.
    if (!(v.cargoKg > 0.0f)) return;
    // Fill fraction of capacity, with capacity floored at 1 so the division never divides by zero.
    // For example, 600 kg in an 800 kg type gives 0.75, which still lacks the top crate because
    // that needs more than 0.75.
    float f = v.cargoKg / std::max(car.row.cargoCapacity, 1.0f);
    const Vec3 crate{0.42f, 0.27f, 0.13f};
    const Vec3 topCrate{0.3612f, 0.2322f, 0.1118f};
    if (v.type == 2) {
        for (float x : {-0.44f, 0.44f}) car.box({x, 1.64f, 1.3f}, {0.82f, 0.44f, 0.96f}, crate, 3, 0);
        if (f > 0.75f) car.box({0.0f, 2.06f, 1.42f}, {0.96f, 0.4f, 0.9f}, topCrate, 3, 0);
    } else if (v.type == 8) {
        for (float x : {-0.4f, 0.4f}) car.box({x, 1.16f, 1.25f}, {0.7f, 0.42f, 0.78f}, crate, 3, 0);
        if (f > 0.75f) car.box({0.0f, 1.52f, 1.3f}, {0.8f, 0.32f, 0.7f}, topCrate, 3, 0);
    } else {
        // Other types carry a roof bundle that grows with fill. At f = 1 it is 0.34 tall, centred
        // 0.24 above the roof line.
        car.box({0.0f, car.roofLine() + 0.13f + 0.11f * f, car.row.cabinPosition + 0.12f}, {1.22f, 0.12f + 0.22f * f, 1.5f},
                {0.085f, 0.095f, 0.1f}, 8, 0);
    }
}

// A double flash within each half of the cycle.
bool flashWindow(float t) { return (t >= 0.0f && t < 0.09f) || (t >= 0.14f && t < 0.23f); }

void policeBar(const BoxCar& car) {
    if (!car.v.isPolice || !car.intact) return;
    const Game& game = car.in.game;
    // Red flashes when p is in [0, 0.23). Blue tests p - 0.5, so it flashes half a cycle later.
    float p = flashPhase(car.in.base[12], car.in.base[14], 0.37f, 0.23f, 2.6f, game.clock);
    // Without at least one wanted star, all four lamps stay dim.
    bool wanted = game.wanted.stars >= 1;
    bool red = wanted && flashWindow(p);
    bool blue = wanted && flashWindow(p - 0.5f);
    // White tests the inner lamps at offsets 0.27 and 0.77, between the red and blue bursts.
    bool white = wanted && (flashWindow(p - 0.27f) || flashWindow(p - 0.77f));
    float y = car.roofLine() + 0.14f, z = car.row.cabinPosition;
    Vec3 lamp{0.36f, 0.15f, 0.21f};
    // Outer lamps are pure red or pure blue. Each inner lamp shows white first, then its own
    // colour.
    car.box({-0.62f, y, z}, lamp, red ? Vec3{5.5f, 0.05f, 0.03f} : Vec3{0.34f, 0.045f, 0.04f}, 6, 0);
    car.box({-0.22f, y, z}, lamp,
            white ? Vec3{1.52f, 0.576f, 0.48f} : red ? Vec3{3.8f, 0.18f, 0.12f} : Vec3{0.3f, 0.05f, 0.05f}, 6, 0);
    car.box({0.22f, y, z}, lamp,
            white ? Vec3{0.4f, 0.48f, 1.68f} : blue ? Vec3{0.1f, 0.3f, 4.2f} : Vec3{0.05f, 0.06f, 0.3f}, 6, 0);
    car.box({0.62f, y, z}, lamp, blue ? Vec3{0.04f, 0.3f, 6.0f} : Vec3{0.045f, 0.06f, 0.34f}, 6, 0);
    // A roof glow and a grille flasher follow whichever colour is lit. Red takes priority when
    // both are.
    if (!red && !blue) return;
    float x = red ? -1.0f : 1.0f;
    car.box({0.45f * x, car.roofLine() + 0.16f, z}, {0.95f, 0.3f, 0.55f},
            red ? Vec3{1.3f, 0.02f, 0.015f} : Vec3{0.015f, 0.08f, 1.5f}, 6, 0);
    car.box({0.4f * x, 0.62f, -2.16f}, {0.26f, 0.08f, 0.04f}, red ? Vec3{4.0f, 0.05f, 0.03f} : Vec3{0.04f, 0.25f, 4.5f},
            6, 0);
}

void decoration(const BoxCar& car) {
    const Vehicle& v = car.v;
    // Only intact, non-police cars get trim strips, stripes and underglow.
    if (!car.intact || v.isPolice) return;
    const Vec3 c = car.paint;
    float hw = car.halfWidth;
    // Rec. 709 luminance picks the stripe contrast. Paint above 0.45 gets dark stripes; darker
    // paint gets light ones.
    float luminance = 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
    Vec3 stripe = luminance > 0.45f ? Vec3{0.07f, 0.075f, 0.085f} : Vec3{0.86f, 0.86f, 0.83f};
    for (float s : {-1.0f, 1.0f}) {
        // A chrome line at the belt, shortened by both dents like the body.
        car.box({s * (hw + 0.004f), car.bs.beltHeight - 0.035f, 0.0f}, {0.018f, 0.03f, 3.3f - 0.3f * (car.dF + car.dR)},
                {0.78f, 0.8f, 0.83f}, 4, 1);
        car.box({s * (hw - 0.02f), 0.47f, 0.05f}, {0.035f, 0.13f, 2.55f}, stripe, 3, 1);
        car.box({s * (hw - 0.012f), 0.545f, 0.05f}, {0.03f, 0.018f, 2.56f}, {0.702f, 0.72f, 0.747f}, 4, 1);
    }
    // k picks the underglow colour. For non-sporty types it also decides whether underglow
    // appears: only when k % 4 == 0.
    int k = 7 * v.type + paintHash(c);
    bool sporty = v.type == 0 || v.type == 3 || v.type == 9;
    // Twin stripes run along the bonnet and across the roof.
    if (sporty && car.bonnetOn()) {
        PartPose bonnet = vehiclePartPose(v, Bonnet);
        Mat4 mh = partPoseMatrix(car.in.body, bonnet);
        const RoofBox& r = car.roof;
        for (float x : {-0.13f, 0.13f}) {
            emitPart(car.in.list, mh, {x, 0.5f * bonnet.size.y + 0.004f, 0.0f}, {0.11f, 0.008f, 0.98f * bonnet.size.z},
                     stripe, 3, 1);
            car.box({x, r.height + 0.0045f, (r.front + r.back) / 2.0f}, {0.11f, 0.008f, r.back - r.front}, stripe, 3, 1);
        }
    }
    // Sporty types always get underglow; others only when k is a multiple of 4.
    if (!sporty && k % 4 != 0) return;
    Vec3 glow = underglowColour(k);
    car.box({0.0f, 0.16f, 0.0f}, {1.7f * hw, 0.02f, 3.3f}, glow * 0.55f, 6, 1);
    for (float s : {-1.0f, 1.0f}) car.box({s * (hw - 0.12f), 0.205f, 0.0f}, {0.04f, 0.03f, 3.0f}, glow, 6, 1);
}

void bootLid(const BoxCar& car) {
    // A missing lid leaves a dark opening, unless the body has an open bed.
    if (car.bootLidOn())
        drawVehiclePart(car.in.list, car.in.body, car.v, BootLid, car.paint, 3, 3);
    else if (!car.bs.openBed)
        car.box({0.0f, car.bs.beltHeight - 0.098f, 1.59f - 0.13f * car.dR}, {1.55f, 0.042f, 0.87f}, dark, 4, 1);
}

// Rear lens colours of a path vehicle: brighter while braking, the indicator
// blinking on the side it turns to.
Vec3 rearLens(const BoxCar& car, float n) {
    // Without a path vehicle the lens stays at its base red.
    Vec3 lens{0.79f, 0.03f, 0.02f};
    const PathVehicle* path = car.in.path;
    if (!path) return lens;
    // Brake light: brighter when not cruising and still more than 0.1 above the target speed.
    if (path->driveState != DriveState::Cruising && car.v.speed > path->targetSpeed + 0.1f)
        lens = {1.975f, 0.075f, 0.05f};
    bool turning = path->driveState == DriveState::Turning && path->nextDirection != path->direction;
    // Blinks with a 0.72 period, lit for the first 0.36 of it.
    if (turning && std::fmod(car.in.game.clock, 0.72f) < 0.36f) {
        // Directions step through four values, and a difference of +1 modulo 4 is a right turn.
        // The extra +4 keeps the result non-negative: 0 - 3 gives -3 % 4 = -3, then (-3 + 4) % 4 =
        // 1.
        bool right = ((path->nextDirection - path->direction) % 4 + 4) % 4 == 1;
        // n > 0 is the right lamp. Only the lamp on the turning side turns amber.
        if ((n > 0.0f) == right) lens = {2.4f, 0.75f, 0.05f};
    }
    return lens;
}

void bumperEnd(const BoxCar& car, bool front) {
    const Vehicle& v = car.v;
    // e is -1 at the front and 1 at the rear, pushing face details outward along z.
    float e = front ? -1.0f : 1.0f;
    uint32_t bit = front ? BumperFront : BumperRear;
    PartPose pb = vehiclePartPose(v, bit);
    // A detached bumper leaves a grey bar at 92 percent of its z.
    if (isPartDetached(v, bit)) {
        car.box({0.0f, pb.position.y, 0.92f * pb.position.z}, {1.32f, 0.13f, 0.13f}, {0.1363f, 0.1551f, 0.1645f}, 4, 1);
    } else {
        Mat4 mb = partPoseMatrix(car.in.body, pb);
        emitPart(car.in.list, mb, {}, pb.size, car.paint * 0.83f, 3, front ? 2 : 3);
        // Type 5 gets a lighter front grille.
        float g = front && v.type == 5 ? 0.19f : 0.064f;
        emitPart(car.in.list, mb, {0.0f, 0.005f, 0.122f * e}, {(front ? 0.56f : 0.6f) * pb.size.x, 0.088f, 0.031f},
                 {g, g, g}, 4, 1);
        if (car.intact) {
            emitPart(car.in.list, mb, {0.0f, 0.009f, 0.146f * e}, {0.3f, 0.082f, 0.022f}, {0.77f, 0.75f, 0.64f}, 3, 1);
            emitPart(car.in.list, mb, {0.0f, 0.009f, 0.158f * e}, {0.22f, 0.024f, 0.006f}, dark, 4, 0);
            // Five chrome grille bars, 0.122 apart.
            if (front && (v.type == 2 || v.type == 5 || v.type == 6))
                for (int j = -2; j <= 2; ++j)
                    car.scaled(translate(mb, {0.122f * float(j), 0.012f, 0.145f * e}), {0.025f, 0.085f, 0.009f}, chrome,
                               4, 0);
        }
    }
    for (float n : {-1.0f, 1.0f}) {
        uint32_t lampBit = front ? (n < 0.0f ? HeadlampLeft : HeadlampRight) : (n < 0.0f ? TailLampLeft : TailLampRight);
        PartPose pl = vehiclePartPose(v, lampBit);
        Mat4 ml = partPoseMatrix(car.in.body, pl);
        // The dark housing is drawn even on a wreck or for a detached lamp.
        car.scaled(ml, {1.12f * pl.size.x, 1.17f * pl.size.y, pl.size.z}, dark, 4, 1);
        if (!car.intact || isPartDetached(v, lampBit)) continue;
        // Front lenses are a fixed warm white. Rear lenses come from rearLens.
        Vec3 lens = front ? Vec3{1.05f, 0.91f, 0.69f} : rearLens(car, n);
        car.scaled(translate(ml, {0.0f, 0.0f, 0.047f * e}), Vec3{0.9f, 0.75f, 0.45f} * pl.size, lens, 6, 1);
        // Indicator toward the lamp's outer side: amber at the front, a dimmer copy of the lens at
        // the rear.
        car.scaled(translate(ml, {0.33f * n * pl.size.x, 0.0f, 0.056f * e}), {0.14f * pl.size.x, 0.56f * pl.size.y, 0.039f},
                   front ? Vec3{0.69f, 0.25f, 0.055f} : lens * 0.62f, 6, 1);
    }
}

void exhausts(const BoxCar& car) {
    if (!car.intact) return;
    const int t = car.v.type;
    // The pipes sit 0.11 behind the rear bumper's pose.
    float z = vehiclePartPose(car.v, BumperRear).position.z + 0.11f;
    // Types 0, 9 and 11 get twin wider pipes. All others get one on the right.
    if (t == 0 || t == 9 || t == 11) {
        emitExhaustPipe(car.in.list, car.in.body, {0.63f, 0.28f, z}, 0.145f, false);
        emitExhaustPipe(car.in.list, car.in.body, {-0.63f, 0.28f, z}, 0.145f, false);
    } else {
        emitExhaustPipe(car.in.list, car.in.body, {0.63f, 0.28f, z}, 0.11f, false);
    }
}

void wheels(const BoxCar& car) {
    const Vehicle& v = car.v;
    const int t = v.type;
    for (int i = 0; i < 4; ++i) {
        PartPose p = vehiclePartPose(v, wheelPartBit(i));
        Mat4 mw = partPoseMatrix(car.in.tilted, p);
        // sigma is the side sign from the wheel's x, so every face offset points outward.
        float sigma = p.position.x < 0.0f ? -1.0f : 1.0f;
        float e0 = 0.502f * sigma * p.size.x; // the outer face
        // A detached wheel leaves a hub stub: grey while intact, trim-coloured on a wreck.
        if (isPartDetached(v, wheelPartBit(i))) {
            emitPart(car.in.list, mw, {}, {0.22f, 0.255f, 0.255f}, car.intact ? Vec3{0.1595f, 0.1815f, 0.1925f} : car.trim,
                     4, 4);
            continue;
        }
        // A flat tyre is squashed to 82 by 77 by 77 percent of its size.
        if (isTyreFlat(v, i)) {
            emitPart(car.in.list, mw, {}, Vec3{0.82f, 0.77f, 0.77f} * p.size, {0.025f, 0.028f, 0.03f}, 7, 4);
            // The flat tyre bulges where it meets the road.
            emitPart(car.in.list, car.in.tilted, {p.position.x, p.position.y - 0.39f * p.size.y, p.position.z},
                     {0.95f * p.size.x, 0.051f, 0.51f * p.size.z}, dark, 7, 1);
        } else {
            emitPart(car.in.list, mw, {}, p.size, {0.038f, 0.042f, 0.045f}, 7, 4);
        }
        // Whitewall for types 1, 4 and 7 while intact.
        if ((t == 1 || t == 4 || t == 7) && car.intact)
            emitPart(car.in.list, mw, {e0 - 0.004f * sigma, 0.0f, 0.0f}, {0.02f, 0.84f * p.size.y, 0.84f * p.size.z},
                     {0.8f, 0.8f, 0.77f}, 7, 4);
        // The rim, centre and hub faces are stepped outward by 0.003, 0.012 and 0.02, so each one
        // shows over the one below.
        Vec3 rim = car.intact ? Vec3{0.7f, 0.72f, 0.75f} : Vec3{0.2233f, 0.2541f, 0.2695f};
        emitPart(car.in.list, mw, {e0 + 0.003f * sigma, 0.0f, 0.0f}, {0.023f, 0.66f * p.size.y, 0.66f * p.size.z}, rim, 4,
                 4);
        emitPart(car.in.list, mw, {e0 + 0.012f * sigma, 0.0f, 0.0f}, {0.015f, 0.49f * p.size.y, 0.49f * p.size.z}, dark,
                 4, 4);
        // Three bars rotated 60 degrees apart about the axle form six spokes.
        if (t == 0 || t == 5 || t == 9)
            for (int k = 0; k < 3; ++k)
                car.scaled(translate(rotate(mw, float(k) * pi / 3.0f, xAxis), {e0 + 0.018f * sigma, 0.0f, 0.0f}),
                           {0.013f, 0.52f * p.size.y, 0.028f}, chrome, 4, 1);
        car.scaled(translate(mw, {e0 + 0.02f * sigma, 0.0f, 0.0f}), {0.025f, 0.115f, 0.115f}, chrome, 4, 4);
    }
}

}

// Builds the shared description, then draws either the low-detail car alone or every detailed step
// in turn. Each step appends its boxes to in.list.
void emitBoxCar(const BoxModelInput& in) {
    BoxCar car = describe(in);
    if (!in.detail) {
        lowDetail(car);
        return;
    }
    lowerBody(car);
    // The left side uses doorOpening[0] and the right side doorOpening[1].
    side(car, -1.0f, in.doorOpening[0]);
    side(car, 1.0f, in.doorOpening[1]);
    glassAndScreen(car);
    typeExtras(car);
    load(car);
    policeBar(car);
    decoration(car);
    bootLid(car);
    bumperEnd(car, true);
    bumperEnd(car, false);
    exhausts(car);
    wheels(car);
}

}
