// Vengeful pedestrians who come back for the player: a glare, a brawl, and
// for a player in a car, the walk round to the driver's door, the pull-out
// and a drive in the stolen car until the thief gets out again.
#include <cmath>
#include <numbers>

#include "core/game.h"
#include "core/ground.h"
#include "people/combat_steps.h"
#include "people/people.h"
#include "people/police_local.h"
#include "vehicles/car_dynamics.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicles.h"

namespace dv {

namespace {

// Each pedestrian slot has its own encounter record. Timers count down by dt, and each state hands
// over to the next, from the glare to the theft.
constexpr float glareTime = 0.55f;       // s
// Set when the glare starts. brawl and approachCar count it down, and a knock-down blow cuts it to
// at most 1.4 s.
constexpr float giveUpTime = 15.0f;
constexpr float swingTime = 0.3f;
// stepEncounter counts this down every tick before the state switch, whatever the state.
constexpr float swingCooldown = 1.05f;
constexpr float doorWaitTime = 0.55f;
constexpr float pullOutTime = 0.65f;
// carChaseReach is measured from the pedestrian to the door, not to the player.
constexpr float brawlReach = 30.0f;      // m; farther and the fight is off
constexpr float carChaseReach = 26.0f;
constexpr float thiefSpotSide = 1.75f;   // m beside the car

bool validSlot(int i) { return i >= 0 && i < pedestrianSlotCount; }

// What every encounter of one tick sees of the player and the car.
struct RevengeScene {
    Game& game;
    float dt;
    Vec3 player;        // the player on foot
    // Taken from game.playerTransform(), or the origin when there is none. player is the character
    // transform itself.
    Vec3 playerPose;    // the pose that stands for the player
    bool inVehicle;
    bool free;          // on foot, not thrown and not climbing
    bool inBoat;
    const Transform& car;
    const Vehicle& vehicle;
    Vec3 forward, right;
    // A point 0.46 m outside the left side, moved back along the car by the cabin offset.
    Vec3 door;
    float carMotion;    // |lateral speed| + |speed|
    float pullOut = 0;  // the pull-out blend's goal
};

// The encounter ends: the record is cleared and the pedestrian stops chasing.
void giveUp(Game& game, int i) {
    game.encounters[size_t(i)] = RevengeEncounter{};
    endPedChase(game.pedestrians, i);
}

// Walks round the car to the driver's door, which is on the left.
void walkToDoor(RevengeScene& s, int i, const Pedestrian& p, float doorDistance) {
    const Vec3 offset = p.position - s.car.position;
    const float a = dot(offset, s.forward), c = dot(offset, s.right);
    const float sign = a >= 0.0f ? 1.0f : -1.0f;
    const float w = halfWidth(s.vehicle.type), l = halfLength(s.vehicle.type);
    Vec3 target = s.door;
    if (c > -(w + 0.34f)) {
        const Vec3 corner = s.car.position + s.forward * (sign * (l + 0.75f));
        if (std::abs(a) >= l + 0.47f) {
            target = corner - s.right * (w + 0.54f);
        } else {
            // Inside the band just past the right side, the offset snaps to w + 0.54, so the
            // target does not hug the body.
            const float across = (c >= w + 0.31f && c <= w + 0.54f) ? w + 0.54f : c;
            target = corner + s.right * across;
        }
    }
    // 1.8 within 2 m of the door, otherwise 4.8.
    s.game.pedestrians.setGoal(i, target, doorDistance < 2.0f ? 1.8f : 4.8f);
}

// The attack pose fades at 4 per second. The player's situation picks the outcome: in a boat the
// fight ends, in a car the pedestrian goes for the door, and on foot and free it closes in or
// swings.
void brawl(RevengeScene& s, int i, RevengeEncounter& e, const Pedestrian& p, float reach) {
    Game& game = s.game;
    game.pedestrians.setAttackPose(i, std::max(p.attackPose - 4.0f * s.dt, 0.0f));
    e.giveUpTimer -= s.dt;
    if (e.giveUpTimer <= 0.0f || reach > brawlReach) {
        giveUp(game, i);
        return;
    }
    if (s.inBoat) {
        giveUp(game, i);
    } else if (s.inVehicle) {
        e.state = RevengeState::ApproachingCar;
    } else if (s.free) {
        if (reach < 1.08f && e.punchCooldown <= 0.0f) {
            e.state = RevengeState::Swinging;
            e.stepTimer = swingTime;
            game.pedestrians.setGoal(i, s.playerPose, 0.0f);
        } else {
            game.pedestrians.setGoal(i, s.playerPose, reach <= 2.5f ? 2.2f : 4.3f);
        }
    } else {
        // A thrown or climbing player is only approached to within 2.2 m.
        game.pedestrians.setGoal(i, s.playerPose, reach > 2.2f ? 1.6f : 0.0f);
    }
}

// The attack pose rises from 0 to 1 over the 0.3 s swing. When it ends, the cooldown starts and
// the state returns to Brawling whether or not the blow lands.
void swing(RevengeScene& s, int i, RevengeEncounter& e, float reach) {
    Game& game = s.game;
    game.pedestrians.setGoal(i, s.playerPose, 0.0f);
    e.stepTimer -= s.dt;
    game.pedestrians.setAttackPose(i, 1.0f - std::max(e.stepTimer, 0.0f) / swingTime);
    if (e.stepTimer > 0.0f) return;
    e.punchCooldown = swingCooldown;
    e.state = RevengeState::Brawling;
    // A swing starts within 1.08 m but lands within 1.3 m, so a player who stepped back slightly
    // is still hit.
    if (!s.free || reach >= 1.3f) return;
    e.hits += 1;
    // The third hit always knocks down; earlier ones go by revengeBlowKnocksDown.
    const bool knockDown = e.hits >= 3 || revengeBlowKnocksDown(e.hits, e.serial);
    if (knockDown) e.giveUpTimer = std::min(e.giveUpTimer, 1.4f);
    pedestrianHitsPlayer(game, i, knockDown);
}

// The order matters: carMovingTimer is tested before it is updated. It counts time with carMotion
// above 3, and after 3.2 s the encounter ends a tick later.
void approachCar(RevengeScene& s, int i, RevengeEncounter& e, const Pedestrian& p) {
    Game& game = s.game;
    e.giveUpTimer -= s.dt;
    if (!s.inVehicle) {
        e.state = RevengeState::Brawling;
        return;
    }
    const float doorDistance = flatDistance(p.position, s.door);
    if (s.inBoat || isOverturned(s.vehicle) || e.giveUpTimer <= 0.0f || doorDistance > carChaseReach ||
        e.carMovingTimer > 3.2f) {
        giveUp(game, i);
        return;
    }
    e.carMovingTimer = s.carMotion > 3.0f ? e.carMovingTimer + s.dt : 0.0f;
    // The pedestrian reaches the door only within 0.55 m of it and with the car nearly still.
    // atDoor keeps it there until 1.1 m away or carMotion above 2, so small drifts do not flip the
    // state.
    if (doorDistance < 0.55f && s.carMotion < 1.2f) {
        e.state = RevengeState::AtDoor;
        e.stepTimer = doorWaitTime;
        game.pedestrians.setGoal(i, s.car.position, 0.0f);
        return;
    }
    walkToDoor(s, i, p, doorDistance);
}

void atDoor(RevengeScene& s, int i, RevengeEncounter& e, const Pedestrian& p) {
    Game& game = s.game;
    game.pedestrians.setGoal(i, s.car.position, 0.0f);
    if (!s.inVehicle) {
        e.state = RevengeState::Brawling;
        return;
    }
    if (s.carMotion > 2.0f || flatDistance(p.position, s.door) > 1.1f) {
        e.state = RevengeState::ApproachingCar;
        return;
    }
    // Holds the blend's goal at 1 through the wait.
    s.pullOut = 1.0f;
    e.stepTimer -= s.dt;
    if (e.stepTimer > 0.0f) return;
    pullPlayerOutOfCar(game);
    game.pedestrians.boardVehicle(i, s.car.position + Vec3{0, 0.75f, 0});
    game.counters.add(Counter::carsTakenByThieves);
    game.theft.thief = i;
    game.theft.driveTimer = 0;
    // From here the theft record owns the thief: stepEncounter and ejectCarThief clear theft.thief
    // when the encounter ends.
    game.theft.noticeTimer = 4.0f;
    e.state = RevengeState::PullingOut;
    e.stepTimer = pullOutTime;
}

void pullingOut(RevengeScene& s, int i, RevengeEncounter& e) {
    Game& game = s.game;
    e.stepTimer -= s.dt;
    // The goal falls from 1 to 0 over the 0.65 s pull-out.
    s.pullOut = std::max(s.pullOut, clamp(e.stepTimer / pullOutTime, 0.0f, 1.0f));
    if (e.stepTimer > 0.0f) return;
    // The stolen car drives off as traffic and the player gets a parked one.
    if (recycleFarPathVehicle(game)) {
        game.theft.thief = -1;
        e = RevengeEncounter{};
        despawnPed(game.pedestrians, i);
        return;
    }
    e.state = RevengeState::Driving;
    e.stepTimer = 0;
    // Starting at 0.65, which equals the brake window in carThiefDriveInput, the thief drives off
    // with no braking ticks.
    game.theft.driveTimer = pullOutTime;
}

void driving(RevengeScene& s, int i, RevengeEncounter& e, const Pedestrian& p) {
    Game& game = s.game;
    // The encounter ends if another slot now holds the theft or the thief no longer rides.
    if (game.theft.thief != i || !p.riding) {
        if (game.theft.thief == i) game.theft.thief = -1;
        e = RevengeEncounter{};
        return;
    }
    const float speed = std::abs(s.vehicle.speed);
    // stepTimer is reused as stall time. It counts only after 2.5 s of driving below 0.4 m/s, and
    // the thief gets out after 1.2 s of stall. The thief also gets out after 16 s, when the car
    // has slowed below 1 m/s under the braking that starts then.
    e.stepTimer = (game.theft.driveTimer > 2.5f && speed < 0.4f) ? e.stepTimer + s.dt : 0.0f;
    if (e.stepTimer > 1.2f || (game.theft.driveTimer > 16.0f && speed < 1.0f)) ejectCarThief(game);
}

void stepEncounter(RevengeScene& s, int i) {
    Game& game = s.game;
    RevengeEncounter& e = game.encounters[size_t(i)];
    const Pedestrian& p = game.pedestrians.slots[size_t(i)];
    // A serial mismatch means the slot now holds a different pedestrian, so the stale record is
    // dropped.
    if (!p.active || p.dead || p.serial != e.serial) {
        if (game.theft.thief == i) game.theft.thief = -1;
        e = RevengeEncounter{};
        return;
    }
    if (e.state == RevengeState::Driving) {
        driving(s, i, e, p);
        return;
    }
    // Driving is handled first, so a riding thief is never treated as knocked down. A downed
    // pedestrian goes back to Provoked and glares again once up.
    if (p.down || game.pedRagdolls[size_t(i)]) {
        // Knocked down: it comes again once it is up.
        if (e.state != RevengeState::Provoked) {
            e.state = RevengeState::Provoked;
            endPedChase(game.pedestrians, i);
        }
        return;
    }
    e.punchCooldown = std::max(e.punchCooldown - s.dt, 0.0f);
    const float reach = flatDistance(p.position, s.player);
    switch (e.state) {
    case RevengeState::Provoked:
        // Each glare restarts the 15 s give-up time, including after a knock-down.
        e.state = RevengeState::Glaring;
        e.stepTimer = glareTime;
        e.giveUpTimer = giveUpTime;
        game.pedestrians.setGoal(i, s.playerPose, 0.0f);
        break;
    case RevengeState::Glaring:
        game.pedestrians.setGoal(i, s.playerPose, 0.0f);
        e.stepTimer -= s.dt;
        if (e.stepTimer <= 0.0f) e.state = s.inVehicle ? RevengeState::ApproachingCar : RevengeState::Brawling;
        break;
    case RevengeState::Brawling: brawl(s, i, e, p, reach); break;
    case RevengeState::Swinging: swing(s, i, e, reach); break;
    case RevengeState::ApproachingCar: approachCar(s, i, e, p); break;
    case RevengeState::AtDoor: atDoor(s, i, e, p); break;
    case RevengeState::PullingOut: pullingOut(s, i, e); break;
    default: break;
    }
}

}

// The result depends only on hits and serial. Multiplication binds before ^, and the top three
// bits of the key are taken, so two of their eight values knock down.
bool revengeBlowKnocksDown(int32_t hits, int32_t serial) {
    // Unsigned arithmetic: the product of two large serials must wrap, not overflow.
    const uint32_t key = uint32_t(hits) * 40503u ^ uint32_t(serial) * 506952113u;
    return ((key >> 27) & 7u) < 2u;
}

// Returns true only when a new encounter starts. Provoking a pedestrian already in an encounter
// ends it instead, and endOnly can only end one. A record with a stale serial is replaced.
bool provokeRevenge(Game& game, int slot, bool endOnly) {
    if (!validSlot(slot)) return false;
    const Pedestrian& p = game.pedestrians.slots[size_t(slot)];
    if (!p.active || !p.vengeful || p.dead || slot == game.theft.thief) return false;
    RevengeEncounter& e = game.encounters[size_t(slot)];
    if (e.state != RevengeState::None && e.serial == p.serial) {
        giveUp(game, slot);
        return false;
    }
    if (endOnly) return false;
    e = RevengeEncounter{};
    e.state = RevengeState::Provoked;
    e.serial = p.serial;
    game.counters.add(Counter::revengesStarted);
    return true;
}

// Dereferences the player's vehicle, character and character transform without checks, so they
// must exist.
void updateRevengeEncounters(Game& game, float dt) {
    TheftState& theft = game.theft;
    theft.noticeTimer = std::max(theft.noticeTimer - dt, 0.0f);
    EntityStore& entities = game.entities;
    const Transform& car = *entities.transform(entities.playerVehicleId);
    const Vehicle& vehicle = *entities.vehicle(entities.playerVehicleId);
    const Character& c = *entities.character(entities.playerCharacterId);
    const Transform* pose = game.playerTransform();
    const Vec3 forward = headingForward(car.heading), right = headingRight(car.heading);
    RevengeScene s{game,
                   dt,
                   entities.transform(entities.playerCharacterId)->position,
                   pose ? pose->position : Vec3{},
                   c.inVehicle != 0,
                   !c.inVehicle && !game.playerRagdoll && !game.climb.climbing,
                   c.inVehicle && vehicle.type == speedboatType,
                   car,
                   vehicle,
                   forward,
                   right,
                   car.position - right * (halfWidth(vehicle.type) + 0.46f) -
                       forward * cabinOffset(vehicleType(vehicle.type), vehicle.type),
                   std::abs(vehicle.lateralSpeed) + std::abs(vehicle.speed)};
    for (int i = 0; i < pedestrianSlotCount; ++i)
        if (game.encounters[size_t(i)].state != RevengeState::None) stepEncounter(s, i);

    float& blend = theft.pullOutBlend;
    if (s.pullOut > blend) {
        // The blend rises at 1.15 / 0.55 ≈ 2.09 per second, about 0.035 per tick at 60 Hz, and
        // never passes the goal. It falls exponentially, closing about 11% of the gap per tick at
        // 60 Hz.
        blend = std::min(blend + dt / 0.55f * 1.15f, s.pullOut);
    } else {
        blend += (s.pullOut - blend) * (1.0f - std::exp(-7.0f * dt));
    }
    // Tiny remainders snap to zero.
    if (blend < 0.002f) blend = 0;
}

void pedestrianHitsPlayer(Game& game, int slot, bool knockDown) {
    if (!validSlot(slot)) return;
    const Pedestrian& p = game.pedestrians.slots[size_t(slot)];
    Transform& t = *game.entities.transform(game.entities.playerCharacterId);
    Character& c = *game.entities.character(game.entities.playerCharacterId);
    const Vec3 u = horizontalUnit(p.position, t.position, headingForward(p.heading));
    game.counters.add(Counter::blowsOnPlayer);
    // The strike point is near head height and is larger for a knock-down blow.
    registerMeleeHit(game, t.position + Vec3{0, 1.45f, 0}, knockDown ? 0.55f : 0.36f);
    float damage = 9.0f;
    if (knockDown) {
        RagdollBody& body = emplacePlayerRagdoll(game, t.heading);
        // The launch pushes at 5.6 along u with 1.6 upward, applied just in front of the head. The
        // character's own speeds are cleared, since the ragdoll now carries the motion.
        launchRagdoll(body.ragdoll, t.position, t.heading, c.velocity, u * 5.6f + Vec3{0, 1.6f, 0},
                      t.position + Vec3{0, 1.48f, 0} - u * 0.12f, 0.3f, 0.0f);
        c.velocity = {};
        c.verticalSpeed = 0;
        game.counters.add(Counter::punchKnockDowns);
        damage = 22.0f;
    } else {
        const Vec3 facing = headingForward(t.heading);
        c.kick = 1;
        c.hitStagger = 0.38f;
        // A blow that does not knock down only staggers: the player is pushed at 3.4 m/s along u,
        // and turns and leans by the sideways and forward parts of the blow.
        c.velocity = c.velocity + u * 3.4f;
        c.turnRate += -2.4f * dot(u, headingRight(t.heading));
        c.leanRate += -3.2f * dot(u, facing);
    }
    damagePlayer(game, damage, p.position, false);
}

void carThiefDriveInput(Game& game, DriveInput& out, float dt) {
    TheftState& theft = game.theft;
    theft.driveTimer += dt;
    const Transform& car = *game.entities.transform(game.entities.playerVehicleId);
    const Vehicle& vehicle = *game.entities.vehicle(game.entities.playerVehicleId);
    // The thief straightens the car onto the nearest axis of the street grid.
    constexpr float quarter = 0.5f * std::numbers::pi_v<float>;
    // Example: heading 1.4 rounds to the axis 1.571, and 1.8 × 0.171 gives a steer of about 0.31.
    const float axis = std::round(car.heading / quarter) * quarter;
    out.steer = clamp(1.8f * std::remainder(axis - car.heading, 2.0f * std::numbers::pi_v<float>), -1.0f, 1.0f);
    // The car brakes before 0.65 s and after 16 s of driving; in between it holds 0.85 throttle
    // below 15 m/s.
    if (theft.driveTimer < 0.65f || theft.driveTimer > 16.0f) {
        out.brake = 1;
        out.throttle = 0;
    } else {
        out.brake = 0;
        out.throttle = vehicle.speed < 15.0f ? 0.85f : 0.0f;
    }
}

bool isBrawlNearby(const Game& game) {
    const Transform* pose = game.playerTransform();
    if (!pose) return false;
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const RevengeState state = game.encounters[size_t(i)].state;
        // The inclusive range covers the enum values from Brawling to AtDoor, whatever lies
        // between them in the declaration. A match counts only within 28 m of the player.
        if (state < RevengeState::Brawling || state > RevengeState::AtDoor) continue;
        const Pedestrian& p = game.pedestrians.slots[size_t(i)];
        if (flatDistance(p.position, pose->position) <= 28.0f) return true;
    }
    return false;
}

void ejectCarThief(Game& game) {
    TheftState& theft = game.theft;
    const int thief = theft.thief;
    if (thief < 0) return;
    // The theft is cleared before any other check, so it ends even for a thief that is invalid or
    // no longer riding.
    theft.thief = -1;
    theft.driveTimer = 0;
    if (!validSlot(thief)) return;
    game.encounters[size_t(thief)] = RevengeEncounter{};
    const Pedestrian& p = game.pedestrians.slots[size_t(thief)];
    if (!p.active || !p.riding) return;
    const Transform& car = *game.entities.transform(game.entities.playerVehicleId);
    const Transform& body = *game.entities.transform(game.entities.playerCharacterId);
    const bool playerStanding = !game.isPlayerInVehicle() && !game.playerRagdoll;
    const Vec3 right = headingRight(car.heading);
    // The car's left side is tried first, then the right, each 1.75 m out on the ground. A spot
    // blocked by the world, by a pedestrian or by the standing player is skipped.
    for (float side : {-1.0f, 1.0f}) {
        Vec3 spot = car.position + right * (side * thiefSpotSide);
        spot.y = groundHeight(spot);
        if (game.world.overlapsCapsule(spot, 0.32f, 1.77f, true)) continue;
        if (overlapsPedestrian(game.pedestrians, spot, 0.32f, thief, 1.77f)) continue;
        if (playerStanding && flatDistance(spot, body.position) < 0.8f) continue;
        game.pedestrians.teleport(thief, spot, car.heading);
        game.pedestrians.alarmNear(car.position, 0.7f);
        return;
    }
    // Nowhere to step out: the thief is simply gone.
    despawnPed(game.pedestrians, thief);
}

}
