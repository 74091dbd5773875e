/*
 * Advances the whole world by one tick in a fixed order. stepWorld saves the previous poses and
 * advances the clock. It streams vehicles and props on each half second, then gathers the vehicle
 * proxies. A copy of the proxies and the player's state goes to a pedestrian job while the main
 * thread moves sparks, car parts, glass and spray. After waiting for the job it runs the player's
 * actions, the player's vehicle, police, traffic, props and the rest, counts timers down, and then
 * seats the player or moves them on foot. The proxy array and its count are passed by reference
 * and gathered again after steps that move or change vehicles.
 */
#include "core/world_step.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "core/player_on_foot.h"
#include "core/player_vehicle.h"
#include "core/step_trace.h"
#include "core/tick.h"
#include "gameplay/gameplay.h"
#include "props/destruction.h"
#include "vehicles/vehicle_slots.h"
#include "vehicles/vehicles.h"
#include "water/splashes.h"

namespace dv {

// Replaceable hooks; when pedestrianJob is set it runs as the job body instead of
// runPedestrianPoolJob.
StepHooks stepHooks;

namespace {

constexpr float testBlastTime = 0.82f; // s after the reset of the blast scene
// The start mode whose run fires the test blast, once, in the step where the clock crosses
// testBlastTime.
constexpr int blastStartMode = 3;

using Proxies = std::array<VehicleProxy, maxVehicleProxies>;

// Waits for the pedestrian job however the step is left, so that the job
// never outlives the data it reads.
struct PendingJob {
    std::future<void> future;
    // If anything in stepWorld throws before the explicit get, this wait still holds the step
    // until the job ends; after get the future is no longer valid, so it does not wait twice.
    ~PendingJob() {
        if (future.valid()) future.wait();
    }
};

// Sticks and throttle count only beyond a dead zone of 0.15 either way, buttons at once:
// moveForward -0.1 with no button pressed is no control.
bool anyControl(const ControlInput& in) {
    return std::abs(in.moveForward) > 0.15f || std::abs(in.moveSide) > 0.15f || std::abs(in.throttle) > 0.15f ||
           in.jump || in.shove || in.punch || in.enterExit || in.climb || in.sprintTap;
}

// Locked while downed in any way, with hands up, or after surrendering in combat.
bool inputLocked(const Game& game) {
    return game.down.kind != DownKind::NotDown || game.surrender.handsUp || game.combat.surrendered;
}

// Ids run from 0 to nextId; the first pass takes entities with both a transform and a vehicle, and
// the second those with a transform and a character. Each gets its current pose stored as the
// previous one before any system moves it this step, so the start pose stays readable afterwards.
void copyPreviousPoses(Game& game) {
    EntityStore& e = game.entities;
    for (uint32_t id = 0; id < e.nextId; ++id) {
        Transform* t = e.transform(id);
        Vehicle* v = e.vehicle(id);
        if (!t || !v) continue;
        t->previousPosition = t->position;
        t->previousHeading = t->heading;
        v->prevRoll = v->roll;
    }
    for (uint32_t id = 0; id < e.nextId; ++id) {
        Transform* t = e.transform(id);
        if (!t || !e.character(id)) continue;
        t->previousPosition = t->position;
        t->previousHeading = t->heading;
    }
}

// Every slot is cleared first, so slots past the returned count hold default proxies rather than
// the ones left from an earlier gather.
int gatherProxies(const Game& game, Proxies& proxies) {
    proxies.fill(VehicleProxy{});
    traceStep("gatherVehicleProxies");
    return gatherVehicleProxies(game, proxies);
}

// True only for a player on foot and grounded, flying no aircraft, not a ragdoll, not climbing and
// not riding a roof.
bool playerFreeOnFoot(const Game& game) {
    return !game.isPlayerInVehicle() && game.pilotedAircraft < 0 && game.airborneMode == AirborneMode::Grounded &&
           !game.playerRagdoll && !game.climb.climbing && !game.roofRide.ridingRoof;
}

// Builds the job's input by value: the player's position (the origin when there is no player
// transform), the player vehicle's position, and a velocity along its heading scaled by its speed.
// The player vehicle id must have both a transform and a vehicle, as both are dereferenced. The
// clock is passed only in start modes 0 and 4, otherwise -1.
PedestrianJobCapture makeCapture(Game& game, const Proxies& proxies, int count, Vec3 playerStart, float dt) {
    PedestrianJobCapture c;
    c.game = &game;
    PedestrianUpdate& u = c.update;
    const Transform* player = game.playerTransform();
    const Transform& car = *game.entities.transform(game.entities.playerVehicleId);
    const Vehicle& carState = *game.entities.vehicle(game.entities.playerVehicleId);
    u.playerPosition = player ? player->position : Vec3{};
    u.carPosition = car.position;
    u.carVelocity = headingForward(car.heading) * carState.speed;
    u.dt = dt;
    u.proxies = proxies;
    u.proxyCount = count;
    u.playerFreeOnFoot = playerFreeOnFoot(game);
    u.playerStart = playerStart;
    u.clock = (game.startMode == 0 || game.startMode == 4) ? game.clock : -1.0f;
    return c;
}

// The returned future must be kept until the job ends, since the job reads the game through the
// captured pointer.
std::future<void> submitPedestrianJob(Game& game, const PedestrianJobCapture& capture) {
    traceStep("submitPedestrianJob");
    auto body = stepHooks.pedestrianJob ? stepHooks.pedestrianJob : runPedestrianPoolJob;
    // The capture is copied into the job once; the main thread may change the
    // game's proxies and poses meanwhile.
    return game.jobs->submit([capture, body] { body(capture); });
}

// Starts an animated climb from the candidate and stops the player character dead, horizontally
// and vertically.
void storeClimb(Game& game, const EnterCandidate& candidate) {
    game.climb.candidate = candidate;
    game.climb.climbing = 1;
    Character& c = *game.entities.character(game.entities.playerCharacterId);
    c.velocity = {};
    c.verticalSpeed = 0;
}

// Returns unchanged when no target is found. A traffic slot from firstTrafficSlot up to
// firstPathSlot first has its passenger let out, and the entry is dropped if that fails. A thief
// is ejected only for an immediate entry. An immediate takeover changes the vehicles, so the
// proxies are gathered again.
void enterVehicle(Game& game, const ControlInput& input, Proxies& proxies, int& count) {
    EnterCandidate candidate;
    traceStep("findEnterTarget");
    int slot = findEnterTarget(game, &candidate, input.interactive != 0);
    if (slot < 0) return;
    if (slot >= firstTrafficSlot && slot < firstPathSlot) {
        traceStep("letPassengerOut");
        if (!letPassengerOut(game, game.trafficCars[size_t(slot - firstTrafficSlot)])) return;
    }
    // A candidate with a vehicle slot is an animated entry, through the door
    // of an upright car or the upper door of an overturned one; without one
    // the entry is immediate.
    const bool climbIn = candidate.slot >= 0;
    if (game.theft.thief >= 0 && !climbIn) {
        traceStep("ejectCarThief");
        ejectCarThief(game);
    }
    if (climbIn) {
        storeClimb(game, candidate);
        return;
    }
    traceStep("takeOverVehicle");
    takeOverVehicle(game, slot, proxies);
    count = gatherProxies(game, proxies);
}

// At most one action per step, by priority: a running climb continues; otherwise a climb press
// starts one unless riding a roof; otherwise enter/exit leaves the vehicle, or enters one when
// free on foot, but never while a ragdoll.
void playerActions(Game& game, const ControlInput& input, float dt, Proxies& proxies, int& count, bool wasRagdoll) {
    if (game.climb.climbing) {
        traceStep("updateClimb");
        updateClimb(game, input, dt, proxies);
    } else if (input.climb && !game.roofRide.ridingRoof) {
        EnterCandidate candidate;
        traceStep("startClimb");
        if (startClimb(game, candidate)) storeClimb(game, candidate);
    } else if (input.enterExit && !game.playerRagdoll) {
        (void)wasRagdoll;
        if (game.isPlayerInVehicle()) {
            leavePlayerVehicle(game, proxies, count);
        } else if (playerFreeOnFoot(game)) {
            enterVehicle(game, input, proxies, count);
        }
    }
}

// given is the input before locking: a player held in handcuffs may still
// struggle with enter/exit and jump, which only the officers read.
void otherSystems(Game& game, const ControlInput& input, const ControlInput& given, float dt, Proxies& proxies,
                  int& count) {
    traceStep("updatePoliceUnits");
    updatePoliceUnits(game, dt);
    traceStep("updateWantedLevel");
    updateWantedLevel(game, dt);
    traceStep("updateGridTraffic");
    updateGridTraffic(game, dt);
    traceStep("updateCoastingTraffic");
    updateCoastingTraffic(game, dt);
    traceStep("applyPedestrianHitEvents");
    applyPedestrianHitEvents(game);
    // Police and traffic have moved, so the proxies are gathered again before the props test
    // against them.
    count = gatherProxies(game, proxies);
    traceStep("updateProps");
    updateProps(game, dt, proxies, count);
    traceStep("stepRagdolls");
    stepRagdolls(game, dt);
    traceStep("stepTrafficCars");
    stepTrafficCars(game, dt);
    traceStep("updateRevengeEncounters");
    updateRevengeEncounters(game, dt);
    traceStep("updateFootPolice");
    updateFootPolice(game, given, dt);
    traceStep("tickCombatTimers");
    tickCombatTimers(game, dt);
    traceStep("updateFireAndSmoke");
    updateFireAndSmoke(game, dt);
    traceStep("updatePlayerStatus");
    updatePlayerStatus(game, dt);
    traceStep("rideRoof");
    rideRoof(game, dt);
}

// Each timer stops at zero. The shove phase falls by dt/0.38 per step, so one unit lasts 0.38 s:
// at dt 1/60 it drops about 0.044 per step.
void countDownTimers(Game& game, float dt) {
    game.boatSankTimer = std::max(game.boatSankTimer - dt, 0.0f);
    game.radio.timer = std::max(game.radio.timer - dt, 0.0f);
    Character& c = *game.entities.character(game.entities.playerCharacterId);
    c.shovePhase = std::max(c.shovePhase - dt / 0.38f, 0.0f);
    c.shoveCooldown = std::max(c.shoveCooldown - dt, 0.0f);
}

// Keeps the seated player at the vehicle's position and heading, ends swimming and drowning, and
// refills breath at 0.25 per second up to 1, so an empty breath refills in 4 s.
void sitInVehicle(Game& game, float dt) {
    Character& c = *game.entities.character(game.entities.playerCharacterId);
    Transform& body = *game.entities.transform(game.entities.playerCharacterId);
    const Transform& car = *game.entities.transform(game.entities.playerVehicleId);
    c.swimming = 0;
    body.position = car.position;
    body.heading = car.heading;
    c.breath = std::min(c.breath + 0.25f * dt, 1.0f);
    c.drowning = 0;
}

}

// Runs on a job worker, updating the game's pedestrians against its world from the captured
// update.
void runPedestrianPoolJob(const PedestrianJobCapture& capture) {
    updatePedestrians(capture.game->pedestrians, capture.game->world, capture.update);
}

// Only sparks with age below life move. Gravity applies first; a next point below the ground plus
// 3 cm is set on that level and bounces, with vertical speed reversed at 37 % and horizontal speed
// kept at 78 %. A spark landing at 5 m/s rises at 1.85 m/s. Age still rises for a spark stopped by
// a wall.
void updateSparks(Game& game, float dt) {
    for (Spark& s : game.sparks) {
        if (!(s.age < s.life)) continue;
        s.previousPosition = s.position;
        s.age += dt;
        s.velocity.y -= 9.81f * dt;
        Vec3 next = s.position + s.velocity * dt;
        float floor = groundHeight(next) + 0.03f;
        if (next.y < floor) {
            s.velocity.y *= -0.37f;
            s.velocity.x *= 0.78f;
            s.velocity.z *= 0.78f;
            next.y = floor;
        }
        if (game.world.castSegment(s.position, next, 0.025f) < 1.0f) {
            // Into a wall: it bounces back and stays where it was this step.
            s.velocity.x *= -0.35f;
            s.velocity.z *= -0.35f;
        } else {
            s.position = next;
        }
    }
}

void stepWorld(Game& game, const ControlInput& given, float dt) {
    Character& character = *game.entities.character(game.entities.playerCharacterId);
    // Measured on the raw input before locking, so a locked player's real input still resets how
    // long controls have been released.
    if (anyControl(given)) {
        game.combat.releasedControlsTime = 0;
    } else {
        game.combat.releasedControlsTime += dt;
    }
    // A downed, surrendering or held player keeps only the camera.
    const ControlInput input = inputLocked(game) ? emptyInput(given.cameraYaw) : given;

    copyPreviousPoses(game);
    game.impactShake = std::max(game.impactShake - 2.1f * dt, 0.0f);
    game.clock += dt;
    if (game.career.enabled) {
        traceStep("updateCareer");
        updateCareer(game.career, game, dt, input.confirm != 0);
    }
    // Streams in the first step, when dt is at least the clock, and whenever the clock crosses a
    // half second. From 0.49 to 0.51, floor(0.98)=0 and floor(1.02)=1 differ, so streaming runs.
    if (dt >= game.clock || std::floor(2.0f * (game.clock - dt)) != std::floor(2.0f * game.clock)) {
        traceStep("streamPathVehicles");
        streamPathVehicles(game);
        traceStep("streamProps");
        streamProps(game);
    }

    // Taken before any action, so that a ragdoll or climb begun this step can be told from one
    // already running at its start.
    const bool wasRagdoll = game.playerRagdoll.has_value();
    const bool wasClimbing = game.climb.climbing != 0;
    const Vec3 stepStart = game.entities.transform(game.entities.playerCharacterId)->position;

    Proxies proxies;
    // The job receives a copy of the proxies as gathered here; later gathers in this step do not
    // reach it.
    int count = gatherProxies(game, proxies);
    PendingJob job{submitPedestrianJob(game, makeCapture(game, proxies, count, stepStart, dt))};

    // Only the debris moves while the job runs; nothing here touches people.
    traceStep("updateSparks");
    updateSparks(game, dt);
    traceStep("updateCarParts");
    updateCarParts(game, dt, proxies, count);
    traceStep("updateGlassShards");
    updateGlassShards(game, dt);
    traceStep("updateSpray");
    updateSpray(game, dt);

    traceStep("waitPedestrianJob");
    // Everything after this may touch pedestrians and must stay below the wait.
    job.future.get();

    // Fires in the one step whose clock passes testBlastTime: with dt 1/60, a clock of 0.8333
    // after 0.8167 straddles 0.82.
    if (game.startMode == blastStartMode && game.clock >= testBlastTime && game.clock - dt < testBlastTime) {
        traceStep("triggerTestBlast");
        triggerTestBlast(game);
    }
    playerActions(game, input, dt, proxies, count, wasRagdoll);

    traceStep("drivePlayerVehicle");
    // The driving result feeds the settle step, so the two stay in this order.
    VehicleStepResult driven = drivePlayerVehicle(game, input, dt, proxies, count);
    traceStep("settlePlayerVehicle");
    settlePlayerVehicle(game, driven, dt);

    otherSystems(game, input, given, dt, proxies, count);
    countDownTimers(game, dt);

    // The on-foot step runs only for a grounded player who was neither ragdoll nor climbing when
    // the step began and is not climbing now; a ragdoll begun this step clears the ground support
    // instead.
    if (character.inVehicle) {
        sitInVehicle(game, dt);
    } else if (game.pilotedAircraft < 0 && game.airborneMode == AirborneMode::Grounded) {
        if (game.playerRagdoll && !wasRagdoll) {
            game.ground = GroundSupport{};
        } else if (!wasRagdoll && !wasClimbing && !game.climb.climbing) {
            traceStep("stepPlayerOnFoot");
            stepPlayerOnFoot(game, input, dt, stepStart, proxies, count);
        }
    }
}

}
