// The windscreen pane of a vehicle, and a body thrown through it in a crash.
#include "core/game.h"
#include "props/debris_steps.h"
#include "props/destruction.h"
#include "vehicles/body_pose.h"

namespace dv {

namespace {

// The two heavy trucks have an upright flat pane high on their cab.
bool hasTruckCab(int type) { return isBoxOrDumpTruck(type); }

// The thrown body starts this far behind the glass (m) and reaches this far (m).
constexpr float seatDepth = 0.27f;
constexpr float throwReach = 1.42f;
constexpr float shoulderHeight = 0.07f; // m above the pane's centre line
constexpr int windscreenShards = 54;

// The shards of a windscreen: a 9 x 6 grid over the pane, each cell jittered,
// thrown along the crash and away from where the body went through.
void throwWindscreenShards(Game& game, const Mat4& pane, const Vehicle& vehicle, Vec3 direction, float severity,
                           PaneCrossing hit) {
    const float halfWidth = windscreenHalfWidth(vehicle.type);
    const float height = windscreenHeight(vehicle);
    const Vec3 across{pane[0], pane[1], pane[2]};
    const Vec3 up{pane[4], pane[5], pane[6]};
    const Vec3 normal{pane[8], pane[9], pane[10]};
    LcgStream random{uint32_t(game.glassSound.glass.serial) * 271941787u + 107u};
    for (int i = 0; i < windscreenShards; ++i) {
        GlassShard& s = game.glassShards[size_t(game.ringNext.glassShards++ % glassShardRingSize)];
        s = GlassShard{};
        float u[14];
        for (int k = 1; k <= 13; ++k) u[k] = random.next();
        const float x = ((float(i % 9) + u[1]) / 9 * 2 - 1) * (halfWidth - 0.025f);
        const float y = ((float(i / 9) + u[2]) / 6 - 0.5f) * height;
        s.position = s.previousPosition = transformPoint(pane, {x, y, 0});
        s.normal = normalize(Vec3{u[5] - 0.5f, u[4] + 0.35f, u[3] - 0.5f});
        s.lifetime = 0.58f + 1.12f * u[6];
        s.size = 0.046f + 0.118f * u[7];
        s.spinAngle = twoPi * u[8];
        s.spinRate = 34 * (u[9] - 0.5f);
        const float upward = 4 * u[10] + 8 * (y - hit.y);
        const float sideways = 6 * (u[11] - 0.5f) + 5.8f * (x - hit.x);
        const float outward = 0.6f + 2.3f * u[12];
        const float along = 3 + 7 * severity + 4 * u[13];
        s.velocity = across * sideways + up * upward + direction * along - normal * outward;
    }
}

}

float windscreenHeight(const Vehicle& vehicle) {
    if (hasTruckCab(vehicle.type)) return 0.61f;
    return 0.43f * vehicleType(vehicle.type).roofHeight;
}

float windscreenHalfWidth(int type) { return hasTruckCab(type) ? 0.94f : 0.84f; }

Mat4 windscreenTransform(const Mat4& body, const Vehicle& vehicle) {
    const VehicleType& row = vehicleType(vehicle.type);
    const Vec3 xAxis{1.0f, 0.0f, 0.0f};
    if (hasTruckCab(vehicle.type)) {
        float roof = vehicle.type == 13 ? 2.34f : 2.42f;
        return rotate(translate(body, {0.0f, roof - 0.446f, row.cabinPosition - 0.733f}), 0.12f, xAxis);
    }
    return rotate(translate(body, {0.0f, 0.92f * row.roofHeight, row.cabinPosition - row.cabinLength / 2.0f - 0.145f}),
                  0.67f, xAxis);
}

PaneCrossing windscreenCrossing(Vec3 e, float seat, float halfWidth, float paneHeight) {
    const float zEnd = seatDepth + throwReach * e.z;
    // The path must end beyond the glass and head into it.
    if (!(zEnd < 0 && e.z < -0.01f)) return {};
    const float t = seatDepth / (seatDepth - zEnd);
    PaneCrossing c{seat + throwReach * t * e.x, shoulderHeight + throwReach * t * e.y, false};
    c.hit = std::fabs(c.x) <= halfWidth && std::fabs(c.y) <= paneHeight / 2 + 0.03f;
    return c;
}

WindscreenHit shatterWindscreen(Game& game, Vehicle& vehicle, const Transform& pose, Vec3 direction, float severity,
                                float seatOffset) {
    if (vehicle.windscreenBroken) return {};
    if (dot(direction, headingForward(pose.heading)) < 0.65f) return {};
    const Mat4 body = bodySway(bodyTiltMatrix(vehicleBaseMatrix(pose.position, pose.heading), vehicle, vehicle.roll, 1),
                               vehicle);
    const Mat4 pane = windscreenTransform(body, vehicle);
    const Vec4 local = inverse(pane) * Vec4{direction, 0};
    const PaneCrossing c = windscreenCrossing({local.x, local.y, local.z}, seatOffset,
                                              windscreenHalfWidth(vehicle.type), windscreenHeight(vehicle));
    if (!c.hit) return {};
    WindscreenHit hit{transformPoint(pane, {c.x, c.y, 0}), 1};
    game.glassSound.glass.position = hit.point;
    vehicle.windscreenBroken = 1;
    ++game.glassSound.glass.serial;
    game.counters.add(Counter::glassBreaks);
    throwWindscreenShards(game, pane, vehicle, direction, severity, c);
    return hit;
}

}
