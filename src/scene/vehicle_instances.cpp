// One road or water vehicle as instances: the cockpit seen from the driver's
// seat, a box model, or a car put together from the pack's 13 parts and
// fitted to the simulated body.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "scene/model_catalog.h"
#include "scene/scene_drawing.h"
#include "scene/vehicle_models.h"
#include "vehicles/body_pose.h"
#include "vehicles/vehicle_model.h"
#include "vehicles/vehicles.h"

namespace dv {

namespace {

constexpr Vec3 xAxis{1.0f, 0.0f, 0.0f};
constexpr Vec3 yAxis{0.0f, 1.0f, 0.0f};
constexpr Vec3 zAxis{0.0f, 0.0f, 1.0f};
constexpr Vec3 cabinDark{0.047f, 0.059f, 0.066f};
constexpr float packDoorSwing = 1.28f; // rad at full opening

// Reads elements 12–14, the translation column of a column-major matrix.
Vec3 translation(const Mat4& m) { return {m[12], m[13], m[14]}; }

// The mesh slot is narrowed to uint8_t, so mesh must lie in 0..255.
Instance packInstance(const Mat4& model, Vec4 tint, int mesh) {
    Instance instance;
    instance.model = model;
    instance.tint = tint;
    instance.meshSlot = uint8_t(mesh);
    return instance;
}

// The dashboard and steering wheel in front of the first-person eye.
void emitCockpit(InstanceList& list, const Mat4& body, const Vehicle& v) {
    // The dash spans the cab centred on x = 0. The gauge, the column and the wheel follow the
    // seat's x.
    Vec3 s = driverSeatOffset(v);
    emitPart(list, body, {0.0f, s.y - 0.4f, s.z - 0.68f}, {1.72f, 0.22f, 0.48f}, cabinDark, 4, 1);
    emitPart(list, body, {s.x, s.y - 0.305f, s.z - 0.85f}, {0.45f, 0.067f, 0.17f}, {0.25f, 0.62f, 0.53f}, 3, 0);
    emitPart(list, body, {s.x, s.y - 0.33f, s.z - 0.47f}, {0.39f, 0.046f, 0.32f}, cabinDark, 7, 0);
    Mat4 wheel = translate(body, {s.x, s.y - 0.3f, s.z - 0.49f});
    // The rim is 12 small boxes 30° (pi/6) apart about z, each 0.18 m out from the hub.
    for (int j = 0; j < 12; ++j)
        emitPart(list, rotate(wheel, float(j) * pi / 6.0f, zAxis), {0.0f, 0.18f, 0.0f}, {0.096f, 0.036f, 0.041f},
                 cabinDark, 7, 0);
}

bool isBraking(const Game& game, const Vehicle& v, int slot, const PathVehicle* path) {
    if (path) return path->driveState != DriveState::Cruising && v.speed > path->targetSpeed;
    return slot == 0 && game.isPlayerInVehicle() && v.accelG < -0.18f;
}

// A pack car fitted to the simulated wheels and body.
struct PackCar {
    // Held by reference, so a PackCar must not outlive the list it fills.
    InstanceList& list;
    const PackCarInfo& row;
    Mat4 placed;      // model units onto the body, unscaled
    Vec3 scale;       // model units to metres
    Vec4 bodyTint;

    void part(int p, const Mat4& model, Vec4 tint) const {
        // Pack parts take consecutive model slots from row.firstModel, offset by 10 in the mesh
        // slot.
        list.push_back(packInstance(model, tint, 10 + row.firstModel + p));
    }
    const ModelInfo& info(int p) const { return modelInfo(uint8_t(row.firstModel + p)); }
    // The part turned about a hinge point given in model units.
    void hinged(int p, Vec3 hinge, float angle, Vec3 axis, Vec3 offset) const {
        // The hinge is scaled to metres. The part is moved to hinge + offset, rotated, moved back
        // by −hinge, then scaled. The turn therefore happens about the hinge in metre space, and
        // offset slides the whole panel.
        Vec3 h = hinge * scale;
        Mat4 m = translate(rotate(translate(placed, h + offset), angle, axis), -h);
        part(p, dv::scale(m, scale), bodyTint);
    }
};

void emitPackCar(const VehicleDrawContext& ctx, const Mat4& base, const Mat4& tilted, const Mat4& body,
                 const Vehicle& v, bool detail, int slot, const PathVehicle* path, std::array<float, 2> doors) {
    const Game& game = *ctx.game;
    InstanceList& list = *ctx.list;
    const PackCarInfo& row = packCarInfo(packCarType(v));
    const BodyShape& bs = bodyShape(v.type);
    // Front dents darken the paint by up to 26%: dF = 0.5 gives paint × 0.87.
    float dF = v.dents[0], dR = v.dents[1];
    Vec3 c = v.paint * (1.0f - 0.26f * dF);

    // The simulated wheels sorted into the model's quadrants FL, FR, RL, RR.
    PartPose wheels[4];
    // These defaults stay for any quadrant no wheel lands in. If two wheels share a quadrant, the
    // later one wins.
    int quadrantWheel[4] = {0, 2, 1, 3};
    float ym = 0, zm = 0;
    for (int i = 0; i < 4; ++i) {
        wheels[i] = vehiclePartPose(v, wheelPartBit(i));
        // x < 0 gives 0, else 1; z ≥ 0 adds 2. Quadrant 0 is therefore negative x and negative z.
        int q = (wheels[i].position.x < 0.0f ? 0 : 1) + (wheels[i].position.z < 0.0f ? 0 : 2);
        quadrantWheel[q] = i;
        ym += 0.25f * wheels[i].position.y;
        zm += 0.25f * wheels[i].position.z;
    }
    auto wheelZ = [&](int q) { return wheels[quadrantWheel[q]].position.z; };
    // W is the mean distance in z between the rear pair (quadrants 2, 3) and the front pair (0,
    // 1). Wm is the same for the model's wheel centres. sz = W / Wm stretches the model to the
    // simulated wheelbase: W 2.6 and Wm 2.0 give sz 1.3.
    float W = (wheelZ(2) + wheelZ(3) - wheelZ(0) - wheelZ(1)) / 2.0f;
    const Vec3* wc = row.wheelCentre;
    float Wm = (wc[2].z + wc[3].z - wc[0].z - wc[1].z) / 2.0f;
    // za is the model's mid-wheelbase z, taken from wheel centres 0 and 2. yw is the model's
    // wheel-centre height.
    float za = (wc[0].z + wc[2].z) / 2.0f;
    float yw = wc[0].y;
    // sy fits the model's height above its wheel centres to the roof height above the simulated
    // axles, never below 0.5.
    float sy = std::max((roofBox(v).height - ym) / (row.boundsMax.y - yw), 0.5f);
    float sx = std::max(bs.frontWidth, bs.rearWidth) / (row.boundsMax.x - row.boundsMin.x);
    float sz = W / Wm;
    // placed maps the model's wheel-centre height onto ym and its mid-wheelbase onto zm.
    Mat4 placed = translate(body, {0.0f, ym - sy * yw, zm - za * sz});

    // A dented car is shorter and lower and pushed back from its crushed end.
    float a = 0.11f * dF, b = 0.08f * dR;
    float shift = (a * row.boundsMin.z - b * row.boundsMax.z) * sz;
    Mat4 mb = scale(translate(placed, {0.0f, 0.0f, -shift}),
                    {sx, sy * (1.0f - 0.05f * (dF + dR)), sz * (1.0f - a - b)});
    // One tint serves the body, the hinged panels and the bumpers.
    PackCar car{list, row, placed, {sx, sy, sz}, {-1.0f - c.x, c.y, c.z, 3.0f}};

    car.part(PartBody, mb, car.bodyTint);
    if (!v.windscreenBroken) car.part(PartGlass, mb, {0.052f * 1.4f, 0.119f * 1.4f, 0.145f * 1.4f, 5.0f});
    car.part(PartLamps, mb, {-1.0f, -1.0f, -1.0f, 6.0f});
    // The bonnet opens 0.45 rad and slides 0.12 m per unit of front dent.
    if (!v.bonnetLost && !isPartDetached(v, Bonnet)) {
        const ModelInfo& hood = car.info(PartHood);
        // The bonnet springs up at the front about its rear top edge.
        car.hinged(PartHood, {0.0f, hood.boundsMax.y, hood.boundsMax.z}, 0.45f * dF, xAxis, {0.0f, 0.0f, 0.12f * dF});
    }
    if (!isPartDetached(v, BootLid)) {
        const ModelInfo& trunk = car.info(PartTrunk);
        // The boot hinges on the model's min-z top edge and turns the opposite way to the bonnet.
        car.hinged(PartTrunk, {0.0f, trunk.boundsMax.y, trunk.boundsMin.z}, -0.4f * dR, xAxis,
                   {0.0f, 0.0f, -0.1f * dR});
    }
    for (int side = 0; side < 2; ++side) {
        float s = side == 0 ? -1.0f : 1.0f;
        // lostDoorSide is compared for exact equality with −1 or 1.
        bool tornOff = v.doorLost && v.lostDoorSide == s;
        if (isPartDetached(v, side == 0 ? DoorLeft : DoorRight) || tornOff) continue;
        int p = side == 0 ? PartDoorL : PartDoorR;
        const ModelInfo& door = car.info(p);
        // The door swings outward about its outer front edge.
        Vec3 hinge{side == 0 ? door.boundsMin.x : door.boundsMax.x, 0.0f, door.boundsMin.z};
        // A full opening of 1 swings the door 1.28 rad; s makes the two sides swing in opposite
        // directions.
        car.hinged(p, hinge, s * doors[size_t(side)] * packDoorSwing, yAxis, {});
    }
    if (!isPartDetached(v, BumperFront)) car.part(PartBumperF, translate(mb, {0.0f, 0.0f, 0.1f * dF}), car.bodyTint);
    if (!isPartDetached(v, BumperRear)) car.part(PartBumperR, translate(mb, {0.0f, 0.0f, -0.08f * dR}), car.bodyTint);

    for (int q = 0; q < 4; ++q) {
        int i = quadrantWheel[q];
        const PartPose& P = wheels[i];
        // Wheels hang on the tilted matrix, not on the swaying body.
        Mat4 mw = partPoseMatrix(tilted, P);
        // A flat tyre squashes the wheel's height and length to 80%.
        float f = isTyreFlat(v, i) ? 0.8f : 1.0f;
        if (isPartDetached(v, wheelPartBit(i))) {
            emitPart(list, mw, {}, {0.22f, 0.255f, 0.255f}, {0.1595f, 0.1815f, 0.1925f}, 4, 4);
        } else if (detail) {
            // The pack's wheel meshes stand at the model's wheel centres:
            // taking off their own centre puts the hub on the axle.
            const ModelInfo& wheel = car.info(PartWheelFL + q);
            Vec3 centre = (wheel.boundsMin + wheel.boundsMax) * 0.5f;
            // u scales the pack wheel so that its radius matches half the simulated wheel height.
            // The radius is floored at 0.05 to keep the division bounded. Size.y 0.66 with radius
            // 0.3 gives u = 1.1.
            float u = P.size.y * 0.5f / std::max(row.wheelRadius, 0.05f);
            car.part(PartWheelFL + q, translate(scale(mw, {u, u * f, u * f}), -centre), {-1.0f, -1.0f, -1.0f, 7.0f});
        } else {
            emitPart(list, mw, {}, {P.size.x, f * P.size.y, f * P.size.z}, {0.038f, 0.042f, 0.045f}, 7, 4);
        }
    }

    float hw = std::max(bs.frontWidth, bs.rearWidth) / 2.0f;
    if (detail) {
        // zr and zf put the model's max-z and min-z ends into body space with sz, zm, the dent
        // shortening and the shift, so that the exhaust, plate and grille follow the dented ends.
        float zr = ((row.boundsMax.z - za) * sz + zm) * (1.0f - a - b) - shift;
        float zf = ((row.boundsMin.z - za) * sz + zm) * (1.0f - a - b) - shift;
        // Types 0 and 9 get two wider pipes; the rest get one narrower pipe on the +x side.
        bool sporty = v.type == 0 || v.type == 9;
        if (sporty) {
            emitExhaustPipe(list, body, {-0.64f * hw, 0.26f, zr - 0.06f}, 0.147f, false);
            emitExhaustPipe(list, body, {0.64f * hw, 0.26f, zr - 0.06f}, 0.147f, false);
        } else {
            emitExhaustPipe(list, body, {0.64f * hw, 0.26f, zr - 0.06f}, 0.107f, false);
        }
        if (!isPartDetached(v, BumperRear)) {
            emitPart(list, body, {0.0f, 0.51f, zr + 0.019f}, {0.337f, 0.111f, 0.04f}, {0.12f, 0.14f, 0.16f}, 4, 1);
            emitPart(list, body, {0.0f, 0.51f, zr + 0.044f}, {0.275f, 0.074f, 0.018f}, {0.72f, 0.74f, 0.7f}, 3, 1);
            emitPart(list, body, {0.0f, 0.505f, zr + 0.056f}, {0.155f, 0.013f, 0.008f}, {0.12f, 0.14f, 0.16f}, 3, 0);
        }
        if (!isPartDetached(v, BumperFront))
            emitPart(list, body, {0.0f, 0.43f, zf - 0.014f}, {0.25f, 0.078f, 0.02f}, {0.6336f, 0.6512f, 0.616f}, 3, 1);
        // The side skirts run along 0.88 of the simulated wheelbase, centred on zm.
        if (sporty)
            for (float s : {-1.0f, 1.0f})
                emitPart(list, body, {s * (hw - 0.013f), 0.36f, zm}, {0.045f, 0.065f, 0.88f * W},
                         {0.12f, 0.14f, 0.16f}, 3, 1);
    }

    // Police cars never get an underglow. Types 0, 3 and 9 always do. Any other type gets one when
    // (h − type) % 4 is 0, for example h = 1234 and type 2.
    int h = paintHash(c);
    if (!v.isPolice && (v.type == 0 || v.type == 3 || v.type == 9 || (h - v.type) % 4 == 0))
        emitPart(list, body, {0.0f, 0.16f, 0.0f}, {1.7f * hw, 0.02f, 3.2f}, underglowColour(7 * v.type + h) * 0.55f,
                 6, 1);

    Vec3 at = translation(base);
    // When sy is not clamped this equals roofBox(v).height, the roof used to derive sy.
    float roofTop = (row.boundsMax.y - yw) * sy + ym;
    if (v.isPolice) {
        // The bar is always there; it flashes only while the player is wanted.
        float p = flashPhase(at.x, at.z, 0.37f, 0.23f, 2.6f, game.clock);
        bool wanted = game.wanted.stars >= 1;
        // Over one flash cycle: red for phase 0–0.25 and 0.5–0.62, blue for 0.25–0.5 and
        // 0.62–0.75, both dark for 0.75–1.
        bool red = wanted && (p < 0.25f || (p > 0.5f && p < 0.62f));
        bool blue = wanted && !red && p < 0.75f;
        float yb = roofTop + 0.02f;
        Vec3 lamp{0.45f, 0.16f, 0.3f};
        emitPart(list, body, {-0.3f, yb, 0.0f}, lamp, red ? Vec3{6.0f, 0.05f, 0.03f} : Vec3{0.3f, 0.04f, 0.04f}, 6);
        emitPart(list, body, {0.3f, yb, 0.0f}, lamp, blue ? Vec3{0.04f, 0.3f, 6.5f} : Vec3{0.04f, 0.05f, 0.3f}, 6);
        if (red || blue)
            emitPart(list, body, {red ? -0.3f : 0.3f, yb, 0.0f}, {1.1f, 0.35f, 0.8f},
                     red ? Vec3{1.2f, 0.02f, 0.015f} : Vec3{0.015f, 0.08f, 1.4f}, 6);
    }
    // Types 17 and 18 run their lights on any path, or for the player's own vehicle moving faster
    // than 1 m/s.
    bool siren = v.type == 17 || v.type == 18;
    if (siren && (path || (slot == 0 && game.isPlayerInVehicle() && std::abs(v.speed) > 1.0f))) {
        bool a1 = flashPhase(at.x, at.z, 0.29f, 0.31f, 3.1f, game.clock) < 0.5f;
        Vec3 light = v.type == 17 ? Vec3{4.6f, 4.6f, 4.2f} : Vec3{6.0f, 0.08f, 0.05f};
        float yl = roofTop + 0.03f;
        // The light bar stands 62% of the way from the mid-wheelbase toward the model's min-z end.
        float zl = (row.boundsMin.z - za) * sz * 0.62f + zm;
        Vec3 size{0.5f, 0.17f, 0.32f};
        Vec3 left = a1 ? Vec3{6.0f, 0.08f, 0.05f} : Vec3{0.36f, 0.0048f, 0.003f};
        // The left lamp is always red. The right one is white for type 17 and red for 18. The two
        // alternate at 6% brightness, and a halo marks whichever is lit.
        Vec3 right = a1 ? light * 0.06f : light;
        emitPart(list, body, {-0.42f, yl, zl}, size, left, 6);
        emitPart(list, body, {0.42f, yl, zl}, size, right, 6);
        emitPart(list, body, {a1 ? -0.42f : 0.42f, yl, zl}, {1.2f, 0.4f, 0.9f}, (a1 ? left : right) * 0.2f, 6);
    }
}

}

// Only slot 0 is pulled open. Trucks open the left door by pullOut, and a climb overrides the
// climbed side. With detail, a car opens the climbed side. Its left door takes the same value
// whenever slot 0 is being pulled out, so during a climb it shows climbWeight.
DoorOpenings doorOpenings(const Game& game, int slot, bool detail, float climbWeight) {
    DoorOpenings open;
    // Only the player's car is pulled open, by a thief or an officer.
    float pullOut = slot == 0 ? std::max(game.theft.pullOutBlend, game.surrender.pulledOutBlend) : 0.0f;
    const EnterCandidate& climb = game.climb.candidate;
    bool climbingIn = game.climb.climbing && !climb.ontoRoof && climb.slot == slot;
    // A side of 0 or more counts as the right door.
    size_t climbDoor = climb.side < 0.0f ? 0 : 1;
    open.truck = {pullOut, 0.0f};
    if (climbingIn) open.truck[climbDoor] = climbWeight;
    // The cars open one value: on the climb side during a climb, else on the
    // player's left door while it is pulled open; never without detail.
    if (!detail) return open;
    float o = climbingIn ? climbWeight : pullOut;
    if (climbingIn) open.car[climbDoor] = o;
    if (slot == 0 && pullOut > 0.001f) open.car[0] = o;
    return open;
}

// For paint (0.5, 0.2, 0.1): 126.2 + 488.5 + 31.3 gives 646. Sums of 1e9 or more give 0, and so
// does NaN, because the comparison fails.
int paintHash(Vec3 paint) {
    double h = std::abs(double(paint.y) * 631.0 + double(paint.x) * 977.0 + double(paint.z) * 313.0);
    return h < 1.0e9 ? int(h) : 0;
}

float flashPhase(float x, float z, float kx, float kz, float rate, float clock) {
    // The fractional part of |kx·x + kz·z| offsets each position's cycle. For kx = 0.37 and x = 10
    // that part is 0.7; adding 2.6 s⁻¹ × 1 s and wrapping gives 0.3. The result stays in 0..1 for
    // a non-negative clock.
    return std::fmod(std::fmod(std::abs(kx * x + kz * z), 1.0f) + rate * clock, 1.0f);
}

Vec3 underglowColour(int k) {
    // Maps a negative k into 0..2: k = −4 gives −1, then 2.
    switch (((k % 3) + 3) % 3) {
    case 1: return {0.05f, 1.3f, 1.25f};
    case 2: return {0.65f, 0.15f, 1.6f};
    default: return {1.6f, 0.1f, 0.85f};
    }
}

// Types 17–22 map to 9–14. Types outside 0–9 map to −1. Police cars of types 0–9 map to 15, and
// type 9 otherwise shares 0. Types 10–16 get −1.
int packCarType(const Vehicle& vehicle) {
    int t = vehicle.type;
    if (t >= 17 && t <= 22) return t - 8;
    if (t < 0 || t > 9) return -1;
    if (vehicle.isPolice) return 15;
    return t == 9 ? 0 : t;
}

void emitVehicleInstances(const VehicleDrawContext& ctx, const Mat4& base, const Vehicle& vehicle, bool detail,
                          int slot, const PathVehicle* path) {
    const Game& game = *ctx.game;
    InstanceList& list = *ctx.list;
    const Vehicle& v = vehicle;
    // A burnt-out wreck sits on its rims.
    Mat4 lowered = v.destroyed ? translate(base, {0.0f, -0.27f, 0.0f}) : base;
    // Roll is blended between the previous and current step by ctx.alpha.
    Mat4 tilted = bodyTiltMatrix(lowered, v, lerpAngle(v.prevRoll, v.roll, ctx.alpha), ctx.alpha);
    Mat4 body = bodySway(tilted, v);
    // In first person the player's own vehicle is drawn as the cockpit alone, with no body.
    if (ctx.firstPerson && slot == 0 && game.isPlayerInVehicle()) {
        emitCockpit(list, body, v);
        return;
    }
    DoorOpenings doors = doorOpenings(game, slot, detail, climbPoseWeight(game.climb.candidate, ctx.climbTime));
    BoxModelInput in{game, list, lowered, tilted, body, v, detail, doors.car, path};
    // Speedboats, buses (16), trucks (13, 14) and tanks have their own models. Only the trucks use
    // the truck door rule and the braking test.
    switch (v.type) {
    case speedboatType: emitBoatModel(in, slot == 0 && game.isPlayerInVehicle()); return;
    case 16: emitBusModel(in); return;
    case 13:
    case 14:
        emitProceduralVehicle(list, v, tilted, body, doors.truck, detail, isBraking(game, v, slot, path));
        return;
    case tankType: emitTankModel(in); return;
    default: break;
    }
    // Wrecks and types with no pack mapping fall back to the box car.
    if (game.usePackModels && !v.destroyed && packCarType(v) >= 0)
        emitPackCar(ctx, lowered, tilted, body, v, detail, slot, path, in.doorOpening);
    else
        emitBoxCar(in);
}

}
