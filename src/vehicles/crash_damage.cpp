// What an impact does to a vehicle's body: damage, health, a dent in the zone
// that was hit, shake, and the parts that come off above speed and dent
// thresholds. Lamps shatter into glass chips; every other part becomes a free
// body in the car-part ring.
#include <algorithm>
#include <bit>
#include <cmath>

#include "core/game.h"
#include "vehicles/body_pose.h"
#include "vehicles/vehicles.h"

namespace dv {

namespace {

// Knocks below this return before any change; the negated comparison also drops NaN speeds.
constexpr float minCrashSpeed = 1.45f; // m/s; slower knocks leave no mark
constexpr float maxHealthLoss = 62.0f; // per impact, reached near 31.4 m/s
// Health-loss multiplier for the player's own vehicle while ironSkin is positive.
constexpr float ironSkinFactor = 0.4f;
constexpr int glassChipsPerLamp = 9;

// Values index v.dents.
enum Zone { Front = 0, Rear = 1, Left = 2, Right = 3 };

constexpr Vec3 wheelColour{0.045f, 0.051f, 0.056f};
constexpr Vec3 headlampGlass{0.8f, 0.84f, 0.78f};
constexpr Vec3 tailLampGlass{0.65f, 0.05f, 0.03f};

// Drawing and contact shape of a torn part.
constexpr int32_t partKindPanel = 3;
// Stored in CarPart.material to choose a part's drawing and contact shape.
constexpr int32_t partKindBumper = 4;
constexpr int32_t partKindWheel = 7;

// Lamps never become free bodies; detachVehiclePart turns them into glass chips.
bool isLamp(uint32_t part) { return part == HeadlampLeft || part == HeadlampRight || part == TailLampLeft || part == TailLampRight; }
bool isWheel(uint32_t part) {
    return part == WheelFrontLeft || part == WheelRearLeft || part == WheelFrontRight || part == WheelRearRight;
}
bool isBumper(uint32_t part) { return part == BumperFront || part == BumperRear; }

// kg
float partMass(uint32_t part) {
    // Wheels are checked before the switch, and unlisted parts weigh 5 kg.
    if (isWheel(part)) return 24.0f;
    switch (part) {
    case DoorLeft:
    case DoorRight: return 22.0f;
    case MirrorLeft:
    case MirrorRight: return 1.2f;
    case BumperFront:
    case BumperRear: return 8.0f;
    case WingLeft:
    case WingRight: return 5.0f;
    case BootLid: return 11.0f;
    case Bonnet: return 13.0f;
    default: return 5.0f;
    }
}

uint32_t wheelBit(bool front, bool left) {
    if (front) return left ? WheelFrontLeft : WheelFrontRight;
    return left ? WheelRearLeft : WheelRearRight;
}

// A value in lo..hi drawn from the chip's ring cursor and a channel number.
float chipValue(uint64_t cursor, uint32_t channel, float lo, float hi) {
    // The same cursor and channel always give the same value, so a chip's look follows from its
    // ring slot number. Each channel gives a separate value.
    uint32_t h = mixHash32(uint32_t(cursor) * 0x9e3779b9U + mixHash32(channel + 0x51ed27U) + uint32_t(cursor >> 32));
    // Keeps 24 hash bits and scales by 2^-24 into [0, 1): a hash of 0x80000000 lands at the middle
    // of lo..hi.
    return lo + (hi - lo) * float(h >> 8) * (1.0f / 16777216.0f);
}

// Zero gives 0, so a part on the centre line gets no extra tumble.
float signOf(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }

void shatterLamp(Game& game, uint32_t part, Vec3 centre, Vec3 velocity, Vec3 normal) {
    const bool head = part == HeadlampLeft || part == HeadlampRight;
    for (int i = 0; i < glassChipsPerLamp; ++i) {
        // Ring slots are reused modulo sparkRingSize, overwriting the oldest sparks.
        const uint64_t cursor = game.ringNext.sparks++;
        Spark& s = game.sparks[size_t(cursor % sparkRingSize)];
        // Cleared first so no field of the overwritten spark survives.
        s = Spark{};
        s.kind = sparkKindLampGlass;
        s.position = s.previousPosition = centre;
        s.size = {chipValue(cursor, 0, 0.05f, 0.1f), 0.012f, chipValue(cursor, 1, 0.04f, 0.08f)};
        s.life = chipValue(cursor, 2, 0.8f, 1.7f);
        s.spin = chipValue(cursor, 3, 6.0f, 18.0f);
        s.colour = head ? headlampGlass : tailLampGlass;
        const float push = chipValue(cursor, 4, 1.2f, 3.7f);
        const Vec3 scatter{chipValue(cursor, 5, -1.0f, 1.0f), chipValue(cursor, 6, 1.6f, 4.8f),
                           chipValue(cursor, 7, -1.0f, 1.0f)};
        // Chips leave along the impact normal with 30% of the car's velocity, plus a mostly upward
        // scatter of 1.6..4.8 m/s.
        s.velocity = normal * push + velocity * 0.3f + scatter;
    }
    // One sound per lamp: the serial bump announces it at the lamp's position.
    game.glassSound.glass.position = centre;
    ++game.glassSound.glass.serial;
}

void throwPart(Game& game, Vehicle& v, const Transform& pose, uint32_t part, const PartPose& local, const Mat4& tilt,
               const Mat4& sway, Vec3 velocity, Vec3 normal, float k) {
    const bool wheel = isWheel(part);
    // Wheels hang on the tilted body, panels on the swaying one.
    const Mat4& m = wheel ? tilt : sway;
    // Takes the next ring slot, overwriting whatever part was there.
    CarPart& c = game.carParts[size_t(game.ringNext.carParts++ % carPartRingSize)];
    c = CarPart{};
    c.position = c.previousPosition = transformPoint(m, local.position);
    c.size = local.size;
    Quat q = toQuat(m) * local.orientation;
    // Renormalised after composing; a zero-length result falls back to the default Quat.
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    q = n > 0.0f ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat{};
    c.orientation = c.previousOrientation = q;
    c.colour = wheel ? wheelColour : (isBumper(part) ? v.paint * 0.8f : v.paint);
    c.mass = partMass(part);
    c.material = wheel ? partKindWheel : (isBumper(part) ? partKindBumper : partKindPanel);
    c.partBit = int32_t(part);
    c.active = 1;

    const Vec3 f = headingForward(pose.heading);
    // Offset from a point 0.55 m above the car's origin.
    const Vec3 r = c.position - (pose.position + Vec3{0.0f, 0.55f, 0.0f});
    // Adding 0.25² keeps d at 0.25 or more, so a part straight above that point still gets a
    // finite outward push.
    const float d = std::sqrt(r.x * r.x + r.z * r.z + 0.0625f);
    const Vec3 outward{r.x / d, 0.25f / d, r.z / d};
    // The body's own turning: roll about its long axis and yaw.
    const Vec3 omega{v.rollRate * f.x, -(v.yawRate + v.spinRate), v.rollRate * f.z};
    // The bonnet rises more than other parts; both lifts grow with tearing strength.
    const float lift = (part == Bonnet ? 3.8f : 2.2f) * k + 0.65f;
    c.velocity = cross(omega, r) + velocity * 0.67f + normal * (1.7f * k + 0.9f) + outward * (2.6f * k + 1.0f) +
                 Vec3{0.0f, lift, 0.0f};
    if (wheel) {
        // A wheel keeps rolling as it leaves.
        const float roll = clamp(v.speed / (local.size.y * 0.5f), -34.0f, 34.0f) + 6.0f * v.wheelSpin;
        c.angularVelocity = omega + headingRight(pose.heading) * roll;
    } else {
        c.angularVelocity =
            omega + cross(outward, normal + Vec3{0.0f, 1.0f, 0.0f}) * ((5.0f * k + 2.0f) * signOf(local.position.x));
    }
}

void tearIf(Game& game, Vehicle& v, const Transform& pose, uint32_t part, bool condition, Vec3 velocity, Vec3 normal,
            float k) {
    if (condition) detachVehiclePart(game, v, pose, part, velocity, normal, k);
}

// Impact data shared by the two tearing passes; dent already includes this impact.
struct Hit {
    float s = 0;      // impact speed, m/s
    float along = 0;  // contact point along the body, m, positive ahead
    float side = 0;   // across, m, positive right
    float dent = 0;   // the hit zone's dent after this impact
    float k = 0;      // tearing strength
    float wheelbase = 0;
    Vec3 velocity;
    Vec3 normal;
};

void tearSideParts(Game& game, Vehicle& v, const Transform& pose, const Hit& h, bool leftSide) {
    const bool frontHalf = h.along > 0.0f;
    const float s = h.s;
    auto tear = [&](uint32_t part, bool condition) { tearIf(game, v, pose, part, condition, h.velocity, h.normal, h.k); };
    const uint32_t lamp = frontHalf ? (leftSide ? HeadlampLeft : HeadlampRight) : (leftSide ? TailLampLeft : TailLampRight);
    // A side hit shatters a lamp only when contact is more than 1.55 m from the centre along the
    // car.
    tear(lamp, s >= 8.0f && std::abs(h.along) > 1.55f);
    tear(leftSide ? MirrorLeft : MirrorRight, s >= 6.0f && h.along > -0.9f);
    tear(leftSide ? DoorLeft : DoorRight, s >= 14.0f || h.dent > 0.7f);
    // The struck side's wing always goes. The other wing also goes when the contact lies within
    // 0.43 m of the centre line.
    if (frontHalf && ((s >= 18.0f && h.along > 0.65f) || s >= 32.0f)) {
        tear(leftSide ? WingLeft : WingRight, true);
        tear(leftSide ? WingRight : WingLeft, std::abs(h.side) < 0.43f);
    }
    // The nearer wheel goes at 22 m/s when contact lies beyond 20% of the wheelbase from the
    // centre, and at 36 m/s anywhere.
    tear(wheelBit(frontHalf, leftSide), (std::abs(h.along) > 0.2f * h.wheelbase && s >= 22.0f) || s >= 36.0f);
}

void tearEndParts(Game& game, Vehicle& v, const Transform& pose, const Hit& h, bool front) {
    const float s = h.s;
    const float side = h.side;
    // Contact within 0.42 m of the centre line takes both lamps at 5 m/s.
    const bool central = std::abs(side) < 0.42f;
    const bool leftContact = side < 0.0f;
    auto tear = [&](uint32_t part, bool condition) { tearIf(game, v, pose, part, condition, h.velocity, h.normal, h.k); };
    tear(front ? HeadlampLeft : TailLampLeft, s >= 5.0f && (central || side < 0.0f));
    tear(front ? HeadlampRight : TailLampRight, s >= 5.0f && (central || side > 0.0f));
    if (front) tear(leftContact ? MirrorLeft : MirrorRight, s >= 11.0f && std::abs(side) > 0.62f);
    // Repeated small hits also tear it: each 8 m/s knock adds 8 / 46 ≈ 0.17 dent, so the fourth
    // one passes 0.62.
    tear(front ? BumperFront : BumperRear, s > 12.5f || h.dent > 0.62f);
    if (front) {
        tear(Bonnet, s >= 19.0f || (h.dent > 0.85f && s >= 9.0f));
        // Off-centre hits tear the wing on the contact side at 22 m/s; at 32 m/s, or near the
        // centre, both go.
        const bool wings = (s >= 22.0f && std::abs(side) > 0.43f) || s >= 32.0f;
        const bool bothWings = std::abs(side) < 0.43f;
        tear(WingLeft, wings && (side < 0.0f || bothWings));
        tear(WingRight, wings && (side >= 0.0f || bothWings));
    } else {
        tear(BootLid, s >= 14.0f || (h.dent > 0.66f && s >= 6.0f));
    }
    // The wheel on the contact side goes at 27 m/s for contact more than 0.55 m off centre, and at
    // 36 m/s always.
    tear(wheelBit(front, leftContact), (std::abs(side) > 0.55f && s >= 27.0f) || s >= 36.0f);
}

}

void applyCrashDamage(Game& game, Vehicle& v, const Transform& pose, Vec3 velocity, Vec3 normal, Vec3 contactPoint,
                      float s) {
    if (!(s >= minCrashSpeed)) return;
    const Vec3 f = headingForward(pose.heading);
    const Vec3 right = headingRight(pose.heading);
    // Share of the normal across the car; above 0.63 in size, the hit counts as a side hit.
    const float lat = dot(normal, right);
    Hit h;
    h.s = s;
    h.along = dot(contactPoint - pose.position, f);
    h.side = dot(contactPoint - pose.position, right);
    h.velocity = velocity;
    h.normal = normal;
    h.wheelbase = vehicleType(v.type).wheelbase;
    const bool sideHit = std::abs(lat) > 0.63f;
    // Pushed to the right means struck on the left.
    const Zone zone = sideHit ? (lat > 0.0f ? Left : Right) : (dot(normal, f) < 0.0f ? Front : Rear);

    // 72 m/s fills damage at once; an 18 m/s hit adds 0.25.
    v.damage = std::min(v.damage + s / 72.0f, 1.0f);
    if (!v.destroyed) {
        // Shielding applies only to the player's vehicle while ironSkin is active.
        const bool shielded = &v == game.entities.vehicle(game.entities.playerVehicleId) && game.powerUps.ironSkin > 0.0f;
        // At 10 m/s the loss is 5 + 4 = 9, or 3.6 when shielded.
        const float loss = std::min(0.05f * s * s + 0.4f * s, maxHealthLoss) * (shielded ? ironSkinFactor : 1.0f);
        // The boat keeps one point, so a crash alone never sinks it; a floor
        // never raises health that is already below it.
        const float floor = std::min(v.health, v.type == speedboatType ? 1.0f : 0.0f);
        v.health = std::max(v.health - loss, floor);
    }
    // Dents fill at 46 m/s, while parts start tearing by speed and by the dent thresholds in the
    // tear passes.
    v.dents[zone] = std::min(v.dents[zone] + s / 46.0f, 1.0f);
    v.shake = std::min(v.shake + 0.038f * s + 0.14f, 1.65f);
    v.rideVelocity += std::min(0.023f * s, 1.0f);
    // Boats get damage, health, dents and shake but lose no parts.
    if (v.type == speedboatType) return;

    // Strength grows linearly to 1 at 39 m/s, with a floor of 0.06.
    h.k = clamp(s / 39.0f, 0.06f, 1.0f);
    h.dent = v.dents[zone];
    if (sideHit) {
        tearSideParts(game, v, pose, h, zone == Left);
    } else {
        tearEndParts(game, v, pose, h, zone == Front);
    }
}

void detachVehiclePart(Game& game, Vehicle& v, const Transform& pose, uint32_t part, Vec3 velocity, Vec3 normal,
                       float strength) {
    // Rejects a value that is not a single bit, is above WingRight, or is already off, so a repeat
    // call for the same part does nothing.
    if (!std::has_single_bit(part) || part > WingRight || isPartDetached(v, part)) return;
    // Marked before anything is spawned, so a later tear of the same part in this impact is
    // ignored.
    v.detachedParts |= part;
    game.counters.add(Counter::detachedParts);

    // Poses come from the body's current tilt and sway, so a torn part starts where it was drawn.
    const Mat4 tilt = bodyTiltMatrix(vehicleBaseMatrix(pose.position, pose.heading), v, v.roll, 1.0f);
    const Mat4 sway = bodySway(tilt, v);
    const PartPose local = vehiclePartPose(v, part);
    if (isLamp(part)) {
        shatterLamp(game, part, transformPoint(sway, local.position), velocity, normal);
        return;
    }
    if (part == DoorLeft || part == DoorRight) {
        // The lost door's side is taken from the sign of the part's local x.
        v.doorLost = 1;
        v.lostDoorSide = local.position.x < 0.0f ? -1.0f : 1.0f;
    }
    if (part == Bonnet) v.bonnetLost = 1;
    // Clamped to the same 0.06..1 range applyCrashDamage gives its tearing strength.
    throwPart(game, v, pose, part, local, tilt, sway, velocity, normal, clamp(strength, 0.06f, 1.0f));
}

}
