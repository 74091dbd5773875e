// Armed officers and guards on foot: a shot at the player on foot, a shot at
// a tyre of the player's car. Their randomness hashes the shot counts and the
// officer's serial, so a replayed game shoots alike.
#include <cmath>

#include "core/game.h"
#include "people/combat_steps.h"
#include "people/people.h"
#include "people/police_local.h"
#include "vehicles/body_pose.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_slots.h"

namespace dv {

namespace {

Vec3 rightOf(Vec3 u) { return {-u.z, 0, u.x}; }

// The distance from point to the segment a..b.
float segmentDistance(Vec3 a, Vec3 b, Vec3 point) {
    const Vec3 ab = b - a;
    const float l2 = dot(ab, ab);
    const float t = l2 > 0.0f ? clamp(dot(point - a, ab) / l2, 0.0f, 1.0f) : 0.0f;
    return distance(a + ab * t, point);
}

// Another pedestrian near the line of fire: the pelvis of a lying body, else
// a point at the given height above the feet.
bool bystanderNear(const Game& game, int shooter, Vec3 a, Vec3 b, float standingHeight, float radius) {
    for (int j = 0; j < pedestrianSlotCount; ++j) {
        const Pedestrian& p = game.pedestrians.slots[size_t(j)];
        if (j == shooter || !p.active || p.riding) continue;
        const std::optional<RagdollBody>& body = game.pedRagdolls[size_t(j)];
        const Vec3 point = body ? pelvisPosition(body->ragdoll) : p.position + Vec3{0, standingHeight, 0};
        if (segmentDistance(a, b, point) < radius) return true;
    }
    return false;
}

// The key of an officer's next shot, taken before the counts grow.
uint32_t shotKey(const Game& game, const OfficerPursuit& pursuit, const Pedestrian& officer) {
    return 97u * uint32_t(game.counters[Counter::policeShots]) + 747796405u * uint32_t(officer.serial) -
           1403630843u * uint32_t(pursuit.shotsFired);
}

// The tracer, the shot's event and the alarm that every officer's shot leaves.
void recordShot(Game& game, Vec3 muzzle, Vec3 end, bool hitPerson) {
    LastShot& shot = game.lastShot;
    game.combatEvents[size_t(shot.combatEventCursor++ % combatEventCount)] =
        CombatEvent{muzzle, end, 0.0f, uint8_t(hitPerson ? 1 : 0)};
    shot.serial += 1;
    shot.muzzle = muzzle;
    shot.suppressed = 0;
    game.pedestrians.alarmNear(muzzle, 0.75f);
}

float nextShotDelay(const OfficerPursuit& pursuit, const Pedestrian& officer, float base, float spread) {
    return base + spread * hashUnit(uint32_t(pursuit.shotsFired) * 40503u + uint32_t(officer.serial));
}

// Where a unit ray first enters a wheel: a cylinder about the wheel's local x
// axis, half as wide as the tyre on each side; -1 when it misses.
float rayTyre(const PartPose& wheel, const Mat4& worldToBody, Vec3 origin, Vec3 direction, float length) {
    const Vec3 o = toBodyFrame(wheel, worldToBody, origin);
    const Vec3 d = toBodyFrame(wheel, worldToBody, origin + direction * length) - o;
    const float halfWidth = 0.5f * wheel.size.x, radius = 0.5f * wheel.size.y;
    float enter = 0.0f, leave = 1.0f;
    if (std::abs(d.x) < 1e-9f) {
        if (std::abs(o.x) > halfWidth) return -1.0f;
    } else {
        float t0 = (-halfWidth - o.x) / d.x, t1 = (halfWidth - o.x) / d.x;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    const float a = d.y * d.y + d.z * d.z;
    const float b = 2.0f * (o.y * d.y + o.z * d.z);
    const float c = o.y * o.y + o.z * o.z - radius * radius;
    if (a < 1e-12f) {
        if (c > 0.0f) return -1.0f;
    } else {
        const float disc = b * b - 4.0f * a * c;
        if (disc < 0.0f) return -1.0f;
        const float root = std::sqrt(disc);
        enter = std::max(enter, (-b - root) / (2.0f * a));
        leave = std::min(leave, (-b + root) / (2.0f * a));
    }
    if (enter > leave) return -1.0f;
    return enter * length;
}

// Where a unit ray enters the box of another vehicle (half width across,
// 0.1 m up to its height, 2.12 m either way along); -1 when it does not.
float rayVehicleBox(const VehicleProxy& proxy, Vec3 origin, Vec3 direction, float length) {
    const Vec3 f = headingForward(proxy.heading), r = headingRight(proxy.heading);
    const Vec3 o = origin - proxy.position;
    const float lo[3] = {-proxy.halfWidth, 0.1f, -2.12f}, hi[3] = {proxy.halfWidth, proxy.height, 2.12f};
    const float os[3] = {dot(o, r), o.y, dot(o, f)}, ds[3] = {dot(direction, r), direction.y, dot(direction, f)};
    float enter = 0.0f, leave = length;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(ds[k]) < 1e-9f) {
            if (os[k] < lo[k] || os[k] > hi[k]) return -1.0f;
            continue;
        }
        float t0 = (lo[k] - os[k]) / ds[k], t1 = (hi[k] - os[k]) / ds[k];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return -1.0f;
    }
    return enter;
}

struct TyreAim {
    int wheel = -1;
    Vec3 point;
    Vec3 muzzle;
    float reach = 0; // m, horizontally from the officer
};

}

bool officerShootsAtPlayer(Game& game, int officer, Vec3 target, float playerSpeed) {
    if (officer < 0 || officer >= pedestrianSlotCount || game.isPlayerInVehicle()) return false;
    const Pedestrian& p = game.pedestrians.slots[size_t(officer)];
    OfficerPursuit& pursuit = game.pursuits[size_t(officer)];
    const float d = flatDistance(p.position, target);
    if (d < 0.3f) return false;
    const Vec3 u = horizontalUnit(p.position, target, {0, 0, -1});
    const Vec3 muzzle = p.position + u * 0.62f + rightOf(u) * 0.12f + Vec3{0, 1.4f, 0};
    if (game.world.castSegment(muzzle, target, 0.02f) < 0.999f) return false;
    // Nobody fires past a bystander, nor at one standing just behind the player.
    if (bystanderNear(game, officer, muzzle, muzzle + (target - muzzle) * 1.6f, 1.0f, 1.1f)) return false;

    const float chance = clamp(1.05f - 0.022f * d - 0.05f * playerSpeed, 0.15f, 0.9f);
    const float r = hashUnit(shotKey(game, pursuit, p));
    game.counters.add(Counter::policeShots);
    pursuit.shotsFired += 1;
    const bool hit = r < chance;
    Vec3 end = target;
    if (hit) {
        game.counters.add(Counter::policeHitsOnPlayer);
        damagePlayer(game, 15.0f, p.position, false);
        Character& c = *game.entities.character(game.entities.playerCharacterId);
        c.kick = std::max(c.kick, 0.8f);
        c.velocity = c.velocity + u * 0.9f;
    } else {
        const float m = hashUnit(uint32_t(game.counters[Counter::policeShots]) * 0x9E3779B1u);
        const float s = 2.0f * m - 1.0f;
        const float offset = std::copysign(0.55f, s) + 0.6f * s;
        const Vec3 aim = target + rightOf(u) * offset + Vec3{0, (r - 0.5f) * 0.8f, 0};
        const float reach = d + 28.0f;
        const Vec3 far = muzzle + normalize(aim - muzzle) * reach;
        end = mix(muzzle, far, game.world.castSegment(muzzle, far, 0.01f));
    }
    recordShot(game, muzzle, end, hit);
    pursuit.fireCooldown = nextShotDelay(pursuit, p, 1.05f, 0.35f);
    return true;
}

bool officerShootsTyre(Game& game, int officer) {
    if (officer < 0 || officer >= pedestrianSlotCount || !game.isPlayerInVehicle()) return false;
    const Pedestrian& p = game.pedestrians.slots[size_t(officer)];
    if (!p.active || p.down || p.dead || game.pedRagdolls[size_t(officer)]) return false;
    EntityStore& e = game.entities;
    const Transform& pose = *e.transform(e.playerVehicleId);
    Vehicle& car = *e.vehicle(e.playerVehicleId);
    if (car.type == speedboatType || isOverturned(car) || car.destroyed) return false;
    const float distanceToCar = flatDistance(p.position, pose.position);
    if (distanceToCar < 3.0f || distanceToCar > 24.0f) return false;
    const Vec3 right = headingRight(pose.heading);
    const float across = dot(p.position - pose.position, right);
    if (std::abs(across) < 1.25f) return false;
    const float side = across < 0.0f ? -1.0f : 1.0f;

    const Mat4 body = bodyTiltMatrix(vehicleBaseMatrix(pose.position, pose.heading), car, car.roll, 1.0f);
    const Mat4 worldToBody = inverse(body);
    TyreAim best;
    for (int wheel : side < 0.0f ? std::array<int, 2>{0, 1} : std::array<int, 2>{2, 3}) {
        if ((car.flatTyres & (1u << wheel)) || isPartDetached(car, wheelPartBit(wheel))) continue;
        const PartPose w = vehiclePartPose(car, wheelPartBit(wheel));
        const Vec3 face = transformPoint(partPoseMatrix(body, w), {side * 0.43f * w.size.x, -0.025f, 0});
        const Vec3 u = horizontalUnit(p.position, face, {0, 0, -1});
        const Vec3 muzzle = p.position + u * 0.62f + rightOf(u) * 0.12f + Vec3{0, 1.4f, 0};
        if (!(game.world.castSegment(muzzle, face, 0.018f) > 0.999f)) continue;
        if (bystanderNear(game, officer, muzzle, face, 0.83f, 0.85f)) continue;
        const float reach = flatDistance(face, p.position);
        if (best.wheel < 0 || reach < best.reach) best = {wheel, face, muzzle, reach};
    }
    if (best.wheel < 0) return false;

    OfficerPursuit& pursuit = game.pursuits[size_t(officer)];
    const uint32_t key = shotKey(game, pursuit, p);
    const float spread = 0.018f * std::abs(car.speed) + 0.013f * distanceToCar + 0.09f;
    const float a = 2.0f * hashUnit(key) - 1.0f, b = 2.0f * hashUnit(key ^ 0xA5AC137Du) - 1.0f;
    const Vec3 line = best.point - best.muzzle;
    const Vec3 across2 = horizontalUnit({}, rightOf(line), {1, 0, 0});
    const Vec3 aim = best.point + (across2 * a + Vec3{0, b, 0}) * spread;
    const Vec3 direction = normalize(aim - best.muzzle);
    const float length = distanceToCar + 4.0f;

    const PartPose wheel = vehiclePartPose(car, wheelPartBit(best.wheel));
    const float tyreAt = rayTyre(wheel, worldToBody, best.muzzle, direction, length);
    float stop = game.world.castSegment(best.muzzle, best.muzzle + direction * length, 0.01f) * length;
    bool tyre = false;
    if (tyreAt >= 0.0f && tyreAt < stop) {
        stop = tyreAt;
        tyre = true;
    }
    // With someone in the way the officer holds fire altogether.
    if (bystanderNear(game, officer, best.muzzle, best.muzzle + direction * stop, 0.83f, 0.65f)) return false;
    std::array<VehicleProxy, maxVehicleProxies> proxies;
    const int count = gatherVehicleProxies(game, proxies);
    // Entry 0 is the player's own car, whose tyre is the target.
    for (int k = 1; k < count; ++k) {
        const VehicleProxy& v = proxies[size_t(k)];
        if (segmentDistance(best.muzzle, best.muzzle + direction * stop, v.position + Vec3{0, 0.55f, 0}) > 2.7f) continue;
        const float t = rayVehicleBox(v, best.muzzle, direction, stop);
        if (t >= 0.0f && t < stop) {
            stop = t;
            tyre = false;
        }
    }

    game.counters.add(Counter::policeShots);
    pursuit.shotsFired += 1;
    const Vec3 end = best.muzzle + direction * stop;
    if (tyre) {
        // A shot tyre goes flat; how flat tyres drive is the car's own business.
        car.flatTyres = uint8_t(car.flatTyres | (1u << best.wheel));
        game.counters.add(Counter::tyresShot);
        spawnDebris(game, end, right * side, 0.16f, int(ImpactKind::Vehicle));
    }
    recordShot(game, best.muzzle, end, false);
    pursuit.fireCooldown = nextShotDelay(pursuit, p, 1.15f, 0.45f);
    return true;
}

}
