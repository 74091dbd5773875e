// The knocked-down people of the world, once per tick: every lying body is
// stepped against the one vehicle nearest it (on the job workers from four
// bodies up), then, on the main thread, late vehicle hits, fall damage, water,
// death, getting up and removal, with the pedestrian slots kept on the bodies.
#include "people/ragdoll_world.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "core/step_trace.h"
#include "people/people.h"
#include "vehicles/vehicle_slots.h"
#include "vehicles/wheel_contacts.h"
#include "water/splashes.h"
#include "water/water.h"

namespace dv {

namespace {

// The player's owner index sits one past the last pedestrian slot, so checks such as owner >=
// playerOwner or j < playerOwner tell the player apart from every pedestrian.
constexpr int playerOwner = pedestrianSlotCount; // 96

// One body stepped this tick. The job fills chosen, and the late-hit pass reads it afterwards.
struct ActiveEntry {
    RagdollBody* body = nullptr;
    int owner = 0;
    const RagdollVehicleBox* chosen = nullptr;
};

// The support a person lying at p could stand on: the ground or a static box
// top no higher than 0.06 m above p, at most 1.1 m below; -infinity for none.
float supportUnder(const StaticWorld& world, Vec3 p) {
    return groundHeightWithRoofs(world, p + Vec3{0.0f, 0.06f, 0.0f}, 1.1f);
}

// Fills the boxes in a fixed order. If the player's car is missing, index 0 is still taken by
// bumping count without filling it, so index 0 always means the player's car; chooseRagdollBox and
// the byPlayer test in stepRagdolls rely on this. Vehicles past maxVehicleProxies are dropped
// without notice.
void vehicleSnapshot(const Game& game, RagdollPhase& phase) {
    auto add = [&](const Transform& t, const Vehicle& v, bool moving) {
        if (phase.count >= maxVehicleProxies) return;
        // Velocity is one step's displacement over phase.dt, so stepRagdolls sets dt before this
        // runs. A still vehicle gets zero velocity and no roll or yaw rates.
        Vec3 velocity = moving ? (t.position - t.previousPosition) / phase.dt : Vec3{};
        vehicleBoxForRagdolls(phase, phase.count++, t, v, velocity, moving);
    };
    const Transform* carPose = game.entities.transform(game.entities.playerVehicleId);
    const Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId);
    if (carPose && car)
        add(*carPose, *car, true);
    else
        ++phase.count;
    // A traffic car moves on its own only while it coasts after a push.
    for (const TrafficCar& t : game.trafficCars) add(t.transform, t.vehicle, t.vehicle.stunTimer > 0);
    for (const PoliceUnit& u : game.policeUnits)
        if (u.active) add(u.transform, u.vehicle, true);
    for (const PathVehicle& p : game.pathVehicles)
        if (p.active) add(p.transform, p.vehicle, true);
}

} // namespace

// The score is the squared distance from the pelvis to the box widened by half a step of its
// travel, plus 0.008 of the squared distance to its centre. The centre term orders boxes that all
// touch the pelvis. Boxes whose centre is more than 6 m away (36 = 6²) are culled.
const RagdollVehicleBox* chooseRagdollBox(const RagdollPhase& phase, const RagdollBody& body, int owner) {
    const Vec3 pelvis = pelvisPosition(body.ragdoll);
    // The player just thrown out of the own car is not pushed by it.
    const int first = (owner == playerOwner && body.ragdoll.clock < 0.15f) ? 1 : 0;
    const RagdollVehicleBox* best = nullptr;
    // A box wins only with a score under 9, which means roughly within 3 m of its widened faces.
    float bestScore = 9.0f;
    for (int i = first; i < phase.count; ++i) {
        const RagdollVehicleBox& box = phase.boxes[size_t(i)];
        // Adding half a step of velocity measures r from the middle of the box's last step rather
        // than from where it ended.
        const Vec3 r = pelvis - box.position + box.velocity * (0.5f * phase.dt);
        if (dot(r, r) > 36.0f) continue;
        const VehicleProxy& proxy = phase.proxies[size_t(i)];
        const Vec3 f = yawDirection(box.heading);
        // The side axis is the heading turned a quarter turn in the horizontal plane.
        const Vec3 s{-f.z, 0.0f, f.x};
        const float halfH = 0.5f * proxy.height;
        const float along = dot(r, f), across = dot(r, s), up = r.y - halfH;
        // Each axis gives its distance outside the face, zero when inside. For example, halfWidth
        // 0.9, no sideways speed and across 1.5 give cx = 0.6.
        const float cx = std::max(0.0f, std::fabs(across) - (std::fabs(dot(box.velocity, s)) * phase.dt * 0.5f + proxy.halfWidth));
        const float cy = std::max(0.0f, std::fabs(up) - halfH);
        const float cz = std::max(0.0f, std::fabs(along) - (std::fabs(dot(box.velocity, f)) * phase.dt * 0.5f + box.halfLength));
        const float score = cx * cx + cy * cy + cz * cz + 0.008f * (up * up + across * across + along * along);
        if (score < bestScore) {
            bestScore = score;
            best = &box;
        }
    }
    return best;
}

namespace {

// Assumes the player character has a transform.
Transform& playerPose(Game& game) { return *game.entities.transform(game.entities.playerCharacterId); }

// Where a lying pedestrian's slot stands, and whether it blocks others.
void followBody(Game& game, int j, const RagdollBody& body) {
    const bool gettingUp = body.getUpTimer >= 0;
    Vec3 p = gettingUp ? body.getUpPosition : pelvisPosition(body.ragdoll);
    // A get-up spot already stands on its support, which may be a roof.
    const float g = gettingUp ? body.getUpPosition.y : groundHeight(p);
    const bool solid = gettingUp || p.y - g < 0.78f;
    if (solid) p.y = g;
    placePed(game.pedestrians, j, p, solid);
}

// Writes previous values too, so the pose jumps to the spot instead of sweeping to it. A face-up
// body turns a half turn. The character is reset to defaults except health and breath. Swimming
// follows the 1.5 s float rule of ragdollPostStep's water branch.
void endPlayerRagdoll(Game& game, const RagdollBody& body) {
    Transform& t = playerPose(game);
    t.position = t.previousPosition = body.getUpPosition;
    t.heading = t.previousHeading = body.heading + (body.faceDown ? 0.0f : pi);
    Character* c = game.entities.character(game.entities.playerCharacterId);
    if (c) {
        Character fresh;
        fresh.health = c->health;
        fresh.breath = c->breath;
        fresh.swimming = body.floatTime >= 1.5f ? 1 : 0;
        *c = fresh;
    }
}

} // namespace

// Rates are wrapped by remainder into a half turn either way before being divided by dt. For
// example, a heading from 3.1 to -3.1 gives about +0.083 rad per step, not -6.2.
void vehicleBoxForRagdolls(RagdollPhase& phase, int i, const Transform& t, const Vehicle& v, Vec3 velocity,
                           bool withRates) {
    phase.proxies[size_t(i)] = makeVehicleProxy(t, v);
    RagdollVehicleBox& b = phase.boxes[size_t(i)];
    const VehicleType& row = vehicleType(v.type);
    b.position = t.position;
    b.velocity = velocity;
    b.heading = t.heading;
    b.roll = v.roll;
    b.rollRate = withRates ? std::remainder(v.roll - v.prevRoll, twoPi) / phase.dt : 0.0f;
    b.rolledHalfHeight = rolledHalfHeight(v, v.roll);
    b.halfHeight = halfHeight(v);
    // Types 13 and 14 get fixed roof heights. Every other type scales its table roof by 1.12 and
    // adds 6 cm.
    b.roofHeight = v.type == 13 ? 2.34f : (v.type == 14 ? 2.42f : row.roofHeight * 1.12f + 0.06f);
    b.cabinStart = row.cabinPosition - 0.5f * row.cabinLength;
    // The cabin's far end is capped at 1.9.
    b.cabinEnd = std::min(row.cabinPosition + 0.5f * row.cabinLength, 1.9f);
    b.halfWidth = halfWidth(v.type);
    b.halfLength = halfLength(v.type);
    b.yawRate = withRates ? std::remainder(t.heading - t.previousHeading, twoPi) / phase.dt : 0.0f;
    // Type 12 has no windscreen, and neither has a vehicle whose windscreen is broken.
    b.hasWindscreen = (v.type == 12 || v.windscreenBroken) ? 0 : 1;
}

// Checks, in order: the world capsule, the other pedestrians except j, and every vehicle proxy
// with a slightly wider 0.35 m radius. For a pedestrian only, the standing player is then checked
// too.
bool isGetUpSpotFree(const Game& game, const RagdollPhase& phase, Vec3 p, int j) {
    // Lifted 1 cm: a spot on a roof touches the roof's box, and rounding
    // must not turn that touch into an overlap.
    if (game.world.overlapsCapsule(p + Vec3{0.0f, 0.01f, 0.0f}, 0.32f, 1.77f, true)) return false;
    if (overlapsPedestrian(game.pedestrians, p, 0.32f, j, 1.77f)) return false;
    for (int i = 0; i < phase.count; ++i)
        if (phase.proxies[size_t(i)].overlapsCylinder(p, 0.35f, 1.77f)) return false;
    if (j == playerOwner) return true;
    // A player in a vehicle, or lying down, is not counted as an obstacle, and neither is a
    // missing player transform.
    if (game.isPlayerInVehicle() || game.playerRagdoll) return true;
    const Transform* player = game.entities.transform(game.entities.playerCharacterId);
    if (!player || std::fabs(p.y - player->position.y) >= 1.65f) return true;
    const float dx = p.x - player->position.x, dz = p.z - player->position.z;
    // The player blocks within 0.62 m horizontally (0.3844 = 0.62²) and less than 1.65 m apart
    // vertically.
    return dx * dx + dz * dz >= 0.3844f;
}

// pendingVehicleHit selects the shorter lying times in ragdollPostStep (0.85 s and 2.4 s, against
// 1.3 s and 5.5 s). The late-hit pass skips the player, so the flag never turns into a hit on the
// player.
RagdollBody& emplacePlayerRagdoll(Game& game, float heading) {
    RagdollBody& body = emplaceRagdollBody(game.playerRagdoll);
    body.heading = heading;
    // The player gets control back soon after any throw, as a person struck
    // by a car does.
    body.pendingVehicleHit = 1;
    return body;
}

// The cases are checked in order: a dead body only ages, a body getting up advances its timer, a
// body in water floats, and any other body may search for a get-up spot.
bool ragdollPostStep(Game& game, const RagdollPhase& phase, RagdollBody& b, int j) {
    const float dt = phase.dt;
    const Vec3 p = pelvisPosition(b.ragdoll);
    if (b.dead) {
        b.deadTime += dt;
        return false;
    }
    if (b.getUpTimer >= 0) {
        if (isGetUpSpotFree(game, phase, b.getUpPosition, j)) {
            b.getUpTimer += dt;
            // The person stands once the spot has stayed free for 1.02 s, which is about 62 ticks
            // at 60 Hz. If the spot gets blocked, the get-up is dropped and a search is retried
            // after 0.12 s.
            return b.getUpTimer >= 1.02f;
        }
        b.getUpTimer = -1;
        b.getUpRetryDelay = 0.12f;
        return false;
    }
    const WaterSample water = waterAt(p, game.clock);
    // Deep water means the surface is more than 0.96 m above the ground and the pelvis is below
    // 0.45 m over the surface.
    if (water.valid && water.height - groundHeight(p) > 0.96f && p.y < water.height + 0.45f) {
        if (!b.splashed) {
            b.splashed = 1;
            spawnSplash(game, p, pelvisVelocity(b.ragdoll), 0.6f);
        }
        game.counters.add(Counter::floatingBodies);
        // A pedestrian in water only collects float time and never stands up here. stepRagdolls
        // despawns it after 18 s if it is far from the player.
        if (j < playerOwner) {
            b.floatTime += dt;
            return false;
        }
        // The player's float time grows only while the pelvis is within 0.65 m under the surface;
        // sinking deeper restarts it. After 1.5 s the player comes up 0.95 m below the surface.
        if (p.y > water.height - 0.65f)
            b.floatTime += dt;
        else
            b.floatTime = 0;
        if (b.floatTime < 1.5f) return false;
        b.getUpPosition = {p.x, water.height - 0.95f, p.z};
        return true;
    }
    // Leaving the water clears the float time.
    b.floatTime = 0;
    const bool quick = b.pendingVehicleHit != 0;
    // For example, a quick body that is still awake at clock 1.0 passes the first test and fails
    // the second until it sleeps or reaches 2.4 s.
    if (b.ragdoll.clock < b.minLyingTime || b.ragdoll.clock < (quick ? 0.85f : 1.3f)) return false;
    if (!b.ragdoll.asleep && b.ragdoll.clock < (quick ? 2.4f : 5.5f)) return false;
    b.getUpRetryDelay -= dt;
    if (b.getUpRetryDelay > 0) return false;
    // Lying high on something that is not the world (a car roof) waits.
    if (!(p.y <= supportUnder(game.world, p) + 1.04f)) return false;
    b.faceDown = isFaceDown(b.ragdoll) ? 1 : 0;
    // 33 candidates in all: the centre, then 8 directions 45° apart on each of four rings. The
    // first free one wins, so nearer spots come first.
    static constexpr float radii[5] = {0.0f, 0.58f, 1.18f, 1.85f, 2.5f};
    for (float radius : radii) {
        const int spots = radius > 0 ? 8 : 1;
        for (int k = 0; k < spots; ++k) {
            const Vec3 d = yawDirection(float(k) * pi / 4.0f) * radius;
            Vec3 spot{p.x + d.x, p.y, p.z + d.z};
            const float support = supportUnder(game.world, spot);
            if (!std::isfinite(support)) continue;
            spot.y = support;
            if (!isGetUpSpotFree(game, phase, spot, j)) continue;
            // Ring spots also need a clear 0.13 m swept path from the pelvis to 0.45 m above the
            // spot, so no one stands up through a wall. The centre spot is exempt.
            if (radius > 0 && game.world.castSegment(p, spot + Vec3{0.0f, 0.45f, 0.0f}, 0.13f) < 0.999f) continue;
            b.getUpPosition = spot;
            // This only starts the get-up. The stand-up itself comes from the getUpTimer branch
            // after 1.02 s.
            b.getUpTimer = 0;
            return false;
        }
    }
    // No spot is free, so the search waits 0.14 s.
    b.getUpRetryDelay = 0.14f;
    return false;
}

// The live-pedestrian counter is updated even when there are no bodies.
void stepRagdolls(Game& game, float dt) {
    int live = 0;
    for (const Pedestrian& p : game.pedestrians.slots) live += p.active ? 1 : 0;
    game.counters[Counter::livePedestrians] = live;
    bool any = game.playerRagdoll.has_value();
    for (int j = 0; j < pedestrianSlotCount && !any; ++j) any = game.pedRagdolls[size_t(j)].has_value();
    if (!any) {
        game.counters[Counter::activeRagdolls] = 0;
        return;
    }

    std::array<ActiveEntry, pedestrianSlotCount + 1> entries;
    int entryCount = 0;
    // Bodies already getting up are neither stepped nor damaged, so their ragdoll pose stays
    // frozen.
    if (game.playerRagdoll && game.playerRagdoll->getUpTimer < 0) entries[size_t(entryCount++)] = {&*game.playerRagdoll, playerOwner};
    for (int j = 0; j < pedestrianSlotCount; ++j) {
        std::optional<RagdollBody>& slot = game.pedRagdolls[size_t(j)];
        if (slot && slot->getUpTimer < 0) entries[size_t(entryCount++)] = {&*slot, j};
    }

    RagdollPhase phase;
    phase.dt = dt;
    vehicleSnapshot(game, phase);

    // Each job reads the game only through this const view and writes only its own entry and body,
    // so entries stepped in parallel stay independent.
    const Game& view = game;
    auto job = [&](int k) {
        ActiveEntry& e = entries[size_t(k)];
        e.chosen = chooseRagdollBox(phase, *e.body, e.owner);
        stepRagdoll(e.body->ragdoll, dt, view.world, e.chosen, view.clock);
    };
    if (entryCount >= 4) {
        traceStep("parallelFor");
        game.jobs->parallelFor(entryCount, job);
    } else {
        for (int k = 0; k < entryCount; ++k) job(k);
    }

    // A pedestrian knocked down by a slow car and then struck hard gets the
    // hit it has not had, once.
    for (int k = 0; k < entryCount; ++k) {
        const ActiveEntry& e = entries[size_t(k)];
        RagdollBody& b = *e.body;
        // Only pedestrians with a pending hit and a chosen box qualify. Clearing the flag makes
        // the hit happen at most once.
        if (e.owner >= playerOwner || !b.pendingVehicleHit || !e.chosen) continue;
        // The impact must be at least 4.5 and the box must move at 4 m/s or more (16 = 4²).
        if (b.ragdoll.vehicleImpactSpeed < 4.5f || dot(e.chosen->velocity, e.chosen->velocity) < 16.0f) continue;
        b.pendingVehicleHit = 0;
        // Box 0 is the player's car even when the player is not in it, hence the second test.
        const bool byPlayer = e.chosen == &phase.boxes[0] && game.isPlayerInVehicle();
        applyPedHit(game, e.owner, pelvisPosition(b.ragdoll), normalize(e.chosen->velocity), b.ragdoll.vehicleImpactSpeed,
                    byPlayer);
    }

    // Zeroed before the ragdollPostStep calls below, each of which adds one per floating body.
    game.counters[Counter::floatingBodies] = 0;
    if (game.playerRagdoll && game.playerRagdoll->getUpTimer < 0)
        applyRagdollImpactDamage(game, *game.playerRagdoll, playerOwner, dt);
    for (int j = 0; j < pedestrianSlotCount; ++j) {
        std::optional<RagdollBody>& slot = game.pedRagdolls[size_t(j)];
        if (slot && slot->getUpTimer < 0) applyRagdollImpactDamage(game, *slot, j, dt);
    }

    int active = 0;
    if (game.playerRagdoll) {
        RagdollBody& b = *game.playerRagdoll;
        const bool stoodUp = ragdollPostStep(game, phase, b, playerOwner);
        Transform& t = playerPose(game);
        if (stoodUp) {
            endPlayerRagdoll(game, b);
            game.playerRagdoll.reset();
        } else {
            const Vec3 pelvis = pelvisPosition(b.ragdoll);
            if (b.getUpTimer >= 0) {
                const float c = clamp(b.getUpTimer, 0.0f, 1.0f);
                // Over the first second of the get-up, the pose slides from the pelvis to 0.83 m
                // above the spot; c = 0.5 is halfway.
                t.position = pelvis * (1.0f - c) + (b.getUpPosition + Vec3{0.0f, 0.83f, 0.0f}) * c;
            } else {
                t.position = pelvis;
            }
            ++active;
        }
    }

    // Read after the player's update, so pedestrians are compared against the new player position.
    // The origin is used when there is none.
    const Transform* player = game.playerTransform();
    const Vec3 playerAt = player ? player->position : Vec3{};
    const Vec3 eye = playerAt + Vec3{0.0f, 1.5f, 0.0f};
    for (int j = 0; j < pedestrianSlotCount; ++j) {
        std::optional<RagdollBody>& slot = game.pedRagdolls[size_t(j)];
        if (!slot) continue;
        RagdollBody& b = *slot;
        if (ragdollPostStep(game, phase, b, j)) {
            game.pedestrians.teleport(j, b.getUpPosition, b.heading + (b.faceDown ? 0.0f : pi));
            slot.reset();
            continue;
        }
        const Vec3 pelvis = pelvisPosition(b.ragdoll);
        // Floating pedestrians are removed after 18 s once they are more than 70 m from the
        // player.
        if (b.floatTime > 18.0f && distance(pelvis, playerAt) > 70.0f) {
            despawnPed(game.pedestrians, j);
            slot.reset();
            continue;
        }
        if (b.dead) {
            const float d = distance(pelvis, eye);
            // A body is unseen when it is beyond 45 m or the line to the eye is blocked. Being
            // seen restarts unseenTime.
            const bool unseen = d > 45.0f || game.world.castSegment(pelvis + Vec3{0.0f, 0.3f, 0.0f}, eye, 0.05f) < 0.999f;
            b.unseenTime = unseen ? b.unseenTime + dt : 0.0f;
            // The body goes after 20 s dead and 3 s continuously unseen, or at once beyond 120 m.
            if ((b.deadTime > 20.0f && b.unseenTime > 3.0f) || d > 120.0f) {
                despawnPed(game.pedestrians, j);
                slot.reset();
                continue;
            }
        }
        followBody(game, j, b);
        ++active;
    }
    game.counters[Counter::activeRagdolls] = active;
}

}
