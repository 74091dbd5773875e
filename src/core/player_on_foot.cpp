/*
 * Advances the player character on foot by one step. stepPlayerOnFoot builds a FootStep whose
 * members carry the working state between its stages: the wish vector from the camera yaw, water
 * depth and current, wading factor, and the speed of a blocked move. The stages run in a fixed
 * order: shove and punch, reading the water, choosing a target velocity, breath, blending velocity
 * and crouch, horizontal moves, one ground query, vertical motion, then animation. The player's
 * Character and Transform are changed in place, and so are the game's ground support and roof
 * ride. When vertical motion hands the body to a ragdoll or to free fall, animation is skipped.
 */
#include "core/player_on_foot.h"

#include <algorithm>
#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "core/game_collision.h"
#include "core/ground.h"
#include "core/step_trace.h"
#include "people/people.h"
#include "props/destruction.h"
#include "vehicles/vehicle_slots.h"
#include "vehicles/vehicles.h"
#include "water/splashes.h"
#include "water/water.h"

namespace dv {

namespace {

// The body's radius for the capsule overlap test and for the vertical sweep in fall.
constexpr float bodyRadius = 0.29f;     // m
// height is 1.77 - 0.63 * crouch, so a fully crouched body is 1.14 m tall.
constexpr float standingHeight = 1.77f; // m; crouching takes 0.63 m off
// The figure's knees dip at touch-down and straighten over this time (the dip
// follows a half sine of the timer).
constexpr float landingDipSeconds = 0.5f; // s
// Compared with the downward speed only on the step the player enters swimming water.
constexpr float hardDiveSpeed = 25.0f;  // m/s into deep water
// Free fall needs all three at once: no landing, falling faster than this, and having started the
// step more than freefallHeight above the ground.
constexpr float freefallSpeed = 6.0f;   // m/s
constexpr float freefallHeight = 4.7f;  // m above the ground
// A ragdoll follows at 13 m/s whether or not the body has landed, and at 8.5 m/s only on landing.
constexpr float ragdollFallSpeed = 13.0f;
constexpr float hardLandingSpeed = 8.5f;

// std::remainder by 2π maps to [-π, π], so 3π/2 becomes -π/2 and turn blends take the short way
// round.
float wrapAngle(float a) { return std::remainder(a, twoPi); }

// One on-foot step; the members are the step's working state.
struct FootStep {
    Game& game;
    const ControlInput& in;
    float dt;
    Character& c;
    Transform& t;
    // Diagonal input makes this larger than 1; walk divides by max(wish, 1) so that a diagonal is
    // no faster.
    float wish = 0;        // |d|, how much the player wants to move
    Vec3 wishDirection;
    Vec3 drag;             // the current pulling a swimmer along
    float wading = 1;      // speed factor in shallow water
    float depth = 0;       // m of water at the player
    // Hysteresis: swimming starts above 1.0 m of water and ends only below 0.82 m. moveVertically
    // reuses the value readWater chose.
    float swimThreshold = 1;
    // Set by moveHorizontally when an axis is blocked; animate jolts the body above 2.2 m/s.
    float blockedSpeed = 0;
    Vec3 blockedVelocity;
    // Captured before readWater changes c.swimming, so moveVertically can tell a fresh dive into
    // the water.
    bool wasSwimming = false;

    // x moved toward target by the share 1 - exp(-k dt).
    void blend(float& x, float target, float k) const { x += (target - x) * (1.0f - std::exp(-k * dt)); }
    // True when rate * clock passes an integer during this step, so about rate times a second. For
    // rate 6, a clock going from 0.99 to 1.01 gives floor 5 and then floor 6. This paces the
    // splashes.
    bool crossed(float rate) const {
        return std::floor(rate * game.clock) != std::floor(rate * (game.clock - dt));
    }
    bool riding() const { return game.roofRide.ridingRoof != 0; }

    void shoveAndPunch();
    void readWater();
    Vec3 walk(float breathUse);
    void breathe(float breathUse);
    void moveHorizontally(float height, std::span<const VehicleProxy> proxies);
    bool moveVertically(float height, float g, bool roofJump);
    bool fall(float height, float g, const WaterSample& water);
    void jump(bool roofJump);
    void animate(float g, Vec3 stepStart);
};

// A shove sets its cooldown before the target search, so a miss still costs it. A shove also sets
// shovePhase to 1, which blocks a punch in the same step. Neither works while swimming.
void FootStep::shoveAndPunch() {
    const Vec3 p = t.position;
    if (in.shove && c.shoveCooldown <= 0.0f && !c.swimming) {
        c.shoveCooldown = 0.75f;
        c.shovePhase = 1;
        traceStep("findShoveTarget");
        int target = findShoveTarget(game);
        if (target >= 0) shovePedestrian(game, target);
    }
    if (in.punch && c.punchCooldown <= 0.0f && c.shovePhase <= 0.0f && !c.swimming) {
        c.punchCooldown = 0.42f;
        c.punchPhase = 1;
        traceStep("findPunchTarget");
        int target = findPunchTarget(game);
        if (target >= 0) {
            punchPedestrian(game, target);
        } else {
            // A punch can break a glass pane within reach.
            const Vec3 f = yawDirection(t.heading);
            // A reach from chest height, 1.3 m up, running 1.65 m forward; the pane is struck at
            // the fraction of the segment that castSegment returns.
            const Vec3 a = p + Vec3{0, 1.3f, 0};
            const Vec3 b = a + f * 1.65f;
            breakGlassPanel(game, mix(a, b, game.world.castSegment(a, b, 0.02f)), f, nullptr);
        }
    }
}

void FootStep::readWater() {
    const Vec3 p = t.position;
    const WaterSample s = waterAt(p, game.clock);
    const float ground = groundHeight(p);
    swimThreshold = c.swimming ? 0.82f : 1.0f;
    // Swimming needs a valid sample, water deeper above the ground than the threshold, and the
    // body no more than 0.4 m above the surface.
    c.swimming = s.valid && s.height - ground > swimThreshold && p.y < s.height + 0.4f;
    depth = s.valid ? std::max(s.height - ground, 0.0f) : 0.0f;
    if (c.swimming) {
        drag = {0.55f * s.velocity.x, 0.0f, 0.55f * s.velocity.z};
        wading = 1;
    } else {
        drag = {};
        // Speed falls linearly from 1 on dry ground to 0.38 at 0.96 m of water or more: 0.48 m
        // gives 0.69.
        wading = 1.0f - 0.62f * clamp(depth / 0.96f, 0.0f, 1.0f);
    }
}

// The velocity the player wants this step.
Vec3 FootStep::walk(float breathUse) {
    const PowerUps& power = game.powerUps;
    // Standing still regains stamina at 0.19 per second and wants zero velocity.
    if (wish <= 0.0f) {
        c.stamina = std::min(c.stamina + 0.19f * dt, 1.0f);
        return {};
    }
    bool running = false;
    // Running needs no crouch and stamina above 0.025. A boost above 0.15 keeps the run going even
    // when sprint is not held; stepPlayerOnFoot decays the boost by 1.7 per second.
    if (!in.crouch && c.stamina > 0.025f) {
        // Tapping sprint again while the last tap is fresh runs faster.
        if (in.sprintTap && c.sprintTapTimer > 0.0f) c.sprintBoost = std::min(c.sprintBoost + 0.48f, 1.0f);
        if (in.sprintTap) c.sprintTapTimer = 0.34f;
        running = in.sprint || c.sprintBoost > 0.15f;
    }
    float speed;
    if (c.swimming) {
        speed = running ? 3.8f : 2.55f;
        if (power.tidebreath > 0.0f) {
            speed *= 1.6f;
        } else {
            // breathUse is dt, so a full breath lasts 19 s swimming fast and 42 s swimming slowly.
            c.breath = std::max(c.breath - (running ? breathUse / 19.0f : breathUse / 42.0f), 0.0f);
        }
    } else if (in.crouch) {
        speed = 1.8f;
    } else {
        // A sprint on land goes from 6.3 m/s at no boost to 9.0 m/s at full boost. blueWind takes
        // precedence over superdimension.
        speed = running ? 6.3f + 2.7f * c.sprintBoost : 3.7f;
        if (power.blueWind > 0.0f) {
            speed *= 1.38f;
        } else if (power.superdimension > 0.0f) {
            speed *= 1.12f;
        }
    }
    speed *= wading;
    // A run drains 0.095 + 0.24 * boost of stamina a second. Walking without sprint held regains
    // 0.15 a second. Holding sprint with no run possible neither drains nor regains.
    if (running && power.blueWind <= 0.0f) {
        c.stamina = std::max(c.stamina - (0.095f + 0.24f * c.sprintBoost) * dt, 0.0f);
    } else if (!in.sprint) {
        c.stamina = std::min(c.stamina + 0.15f * dt, 1.0f);
    }
    // The forward input (sin y, -cos y) gives a facing equal to the camera yaw. The heading turns
    // toward it at rate 13 on land and 8 in water.
    const float facing = std::atan2(wishDirection.x, -wishDirection.z);
    t.heading += wrapAngle(facing - t.heading) * (1.0f - std::exp(-(c.swimming ? 8.0f : 13.0f) * dt));
    // A partial stick (wish < 1) gives a proportional speed, and any larger wish is scaled back to
    // the full speed.
    return wishDirection * (speed / std::max(wish, 1.0f));
}

// Out of the water breath refills at 0.25 a second and drowning resets. An idle swimmer loses
// breath at 1/75 a second. With no breath left, drowning grows by 0.42 a second up to 3.5, which
// sinks the body in moveVertically, and 3 damage lands every 0.25 s. The hit that takes health
// from above zero to zero or less counts one drowning.
void FootStep::breathe(float breathUse) {
    if (!c.swimming) {
        c.breath = std::min(c.breath + 0.25f * dt, 1.0f);
        c.drowning = c.drownTimer = 0;
        return;
    }
    if (wish <= 0.0f) c.breath = std::max(c.breath - breathUse / 75.0f, 0.0f);
    const bool dead = game.down.kind == DownKind::Died || c.health <= 0.0f;
    if (c.breath <= 0.0f && !dead) {
        c.drowning = std::min(c.drowning + 0.42f * dt, 3.5f);
        c.drownTimer += dt;
        if (c.drownTimer >= 0.25f) {
            c.drownTimer -= 0.25f;
            const float before = c.health;
            traceStep("damagePlayer");
            damagePlayer(game, 3.0f, t.position, false);
            if (before > 0.0f && c.health <= 0.0f) game.counters.add(Counter::drownings);
        }
    } else if (c.breath > 0.0f) {
        c.drowning = std::max(c.drowning - 1.2f * dt, 0.0f);
        c.drownTimer = 0;
    }
}

// X and then z are tried separately, so a body blocked on one axis still slides along the other.
// The z test starts from the x already taken. Each move adds the current's drag, the body's own
// velocity and the velocity carried by the ground. A block zeroes both the body's and the carried
// component on that axis.
void FootStep::moveHorizontally(float height, std::span<const VehicleProxy> proxies) {
    Vec3& carried = game.ground.velocity;
    for (int axis = 0; axis < 2; ++axis) {
        float Vec3::*member = axis == 0 ? &Vec3::x : &Vec3::z;
        Vec3 next = t.position;
        next.*member += (drag.*member + c.velocity.*member + carried.*member) * dt;
        PlayerStepQuery query{&game, t.position, height, c.velocity, proxies};
        if (!isPlayerStepBlocked(query, next)) {
            t.position = next;
            continue;
        }
        // Taken before the zeroing, for the jolt against a wall in animate.
        blockedSpeed = std::max(std::abs(c.velocity.x), std::abs(c.velocity.z));
        blockedVelocity = c.velocity;
        c.velocity.*member = 0;
        carried.*member = 0;
    }
}

// A standing jump (crouch < 0.3) leaves at 4.9 m/s and a roof jump at 3.2 m/s; a crouched body can
// only jump off a roof. Leaving a roof hands its slot and horizontal velocity to the ground
// support, so the body keeps the vehicle's motion in the air.
void FootStep::jump(bool roofJump) {
    if (c.crouch < 0.3f) {
        c.verticalSpeed = roofJump ? 3.2f : 4.9f;
    } else if (roofJump) {
        c.verticalSpeed = 3.2f;
    } else {
        return;
    }
    if (!riding()) return;
    RoofRide& ride = game.roofRide;
    game.ground.slot = ride.slot;
    game.ground.velocity = {ride.velocity.x, 0.0f, ride.velocity.z};
    if (roofJump) {
        // Off the roof toward the side the player steers to.
        const VehicleRef ridden = vehicleBySlot(game, ride.slot);
        const Vec3 right = headingRight(ridden.transform ? ridden.transform->heading : t.heading);
        float lateral = ride.across;
        // Near the middle of the roof (within 0.12) the side comes from the camera direction
        // measured along the car's right. Either way the push is 3.4 m/s toward that side.
        if (std::abs(lateral) <= 0.12f) lateral = dot(yawDirection(in.cameraYaw), right);
        game.ground.velocity = game.ground.velocity + right * (3.4f * (lateral < 0.0f ? -1.0f : 1.0f));
    }
    ride.ridingRoof = 0;
}

// Gravity, landing and the falls that end in a ragdoll or free fall; false
// when the step ends here.
bool FootStep::fall(float height, float g, const WaterSample& water) {
    Vec3& p = t.position;
    const float startY = p.y;
    // Gravity is 9.81 m/s² and the fall speed is capped at 49 m/s. k shortens the move where the
    // sweep meets geometry: at -5 m/s and dt 0.02 the body goes 0.1 m down, or 0.05 m when k =
    // 0.5. The result never drops below the ground g.
    c.verticalSpeed = std::max(c.verticalSpeed - 9.81f * dt, -49.0f);
    const float target = p.y + c.verticalSpeed * dt;
    const float k = game.world.firstBlockedFraction(p, {p.x, target, p.z}, bodyRadius, height, true);
    p.y = std::max(p.y + (target - p.y) * k, g);
    if (!riding() && target < startY && !c.swimming) {
        traceStep("landOnRoof");
        landOnRoof(game, startY);
    }
    // Landing counts on the ground, against geometry (k < 0.999), or on a roof.
    const bool landed = g >= p.y || k < 0.999f || riding();
    const bool deep = water.valid && water.height - g > 1.2f && !riding();
    const float u = -c.verticalSpeed;
    const Vec3 carried = game.ground.velocity;
    // A fall at 7 m/s that started 5 m above the ground hands over to free fall and clears the
    // roof ride and the ground support.
    if (!landed && u > freefallSpeed && startY - g > freefallHeight) {
        game.roofRide.ridingRoof = 0;
        game.ground = GroundSupport{};
        traceStep("startPlayerFreefall");
        startPlayerFreefall(game, p, c.velocity + carried + Vec3{0, c.verticalSpeed, 0}, t.heading);
        return false;
    }
    // Where the water is more than 1.2 m deep over the ground, any fall is caught without a
    // ragdoll.
    if (deep) {
        // Deep water catches the fall.
        if (landed) c.verticalSpeed = 0;
        return true;
    }
    // The ragdoll keeps the horizontal velocity plus the carried velocity. On landing its vertical
    // velocity is -0.28 times the impact speed. Fall damage applies only on landing.
    if (u >= ragdollFallSpeed || (landed && u >= hardLandingSpeed)) {
        game.roofRide.ridingRoof = 0;
        game.ground = GroundSupport{};
        const Vec3 v{c.velocity.x + carried.x, landed ? -0.28f * u : c.velocity.y + carried.y + c.verticalSpeed,
                     c.velocity.z + carried.z};
        traceStep("launchPlayerRagdoll");
        launchPlayerRagdoll(game, p, v, t.heading, yawDirection(t.heading) * 0.85f, true);
        if (landed) applyFallDamage(game, u);
        return false;
    }
    if (landed) c.verticalSpeed = 0;
    return true;
}

// The cases are tried in order: swimming water, a wading splash, resting on the ground, and then a
// jump or a fall. false means a ragdoll or free fall has taken over.
bool FootStep::moveVertically(float height, float g, bool roofJump) {
    Vec3& p = t.position;
    const WaterSample water = waterAt(p, game.clock);
    // This repeats the test from readWater, but against g and the position after the horizontal
    // move.
    if (water.valid && water.height - g > swimThreshold && p.y < water.height + 0.4f) {
        if (!wasSwimming && c.verticalSpeed < -hardDiveSpeed) {
            // A hard dive throws the body like a fall.
            traceStep("launchPlayerRagdoll");
            launchPlayerRagdoll(game, p, {c.velocity.x, c.velocity.y + 0.3f * c.verticalSpeed, c.velocity.z},
                                t.heading, {0, 1, 0}, true);
            applyFallDamage(game, -c.verticalSpeed);
            return false;
        }
        c.verticalSpeed = 0;
        const float bob = 0.045f * c.walkAmount * std::cos(2.0f * c.walkPhase);
        // The body is held 0.95 m below the surface, sinks further as drowning grows, bobs with
        // the walk phase and never goes below g. It blends there at rate 7.
        blend(p.y, std::max(water.height - 0.95f - c.drowning + bob, g), 7.0f);
        c.swimming = 1;
        if (wish > 0.1f && crossed(6.0f)) spawnSplash(game, p, c.velocity, 0.13f);
        return true;
    }
    // Wading deeper than 0.15 m on the ground makes about 5 small splashes a second while moving.
    if (depth > 0.15f && p.y <= g + 0.05f && wish > 0.1f && crossed(5.0f)) {
        spawnSplash(game, p, c.velocity, 0.07f);
        blend(p.y, g, 19.0f);
        return true;
    }
    // verticalSpeed is exactly 0 only after a landing or in water. A body within 0.16 m of the
    // ground then snaps down to it, which lets it follow steps.
    if (c.verticalSpeed == 0.0f && p.y <= g + 0.16f && !in.jump && !roofJump) {
        blend(p.y, g, 19.0f);
        return true;
    }
    // A jump needs the body within 0.045 m of the ground and not rising.
    if ((in.jump || roofJump) && p.y <= g + 0.045f && c.verticalSpeed <= 0.0f) jump(roofJump);
    return fall(height, g, water);
}

void FootStep::animate(float g, Vec3 stepStart) {
    const Vec3 p = t.position;
    // Support is dropped in water, on a roof and when standing; otherwise the carried velocity
    // fades by a factor e^-0.62 each second.
    if (c.swimming || riding() || (c.verticalSpeed <= 0.0f && p.y <= g + 0.045f)) {
        game.ground = GroundSupport{};
    } else {
        // Momentum from a roof or a moving vehicle fades in the air.
        game.ground.velocity *= std::exp(-0.62f * dt);
    }
    game.distanceMoved += std::hypot(p.x - stepStart.x, p.z - stepStart.z);
    // The heading change per second, smoothed.
    blend(c.turnRate, wrapAngle(t.heading - t.previousHeading) / dt, 10.0f);
    c.landingTimer = std::max(c.landingTimer - dt, 0.0f);
    if (!c.swimming && !riding() && p.y > groundHeight(p) + 0.06f) {
        c.airTime += dt;
    } else {
        // Only air time above 0.15 s squashes the body: 0.3 s gives min(0.68, 1) = 0.68, which
        // then decays by 3.4 a second.
        if (c.airTime > 0.15f) {
            c.landingSquash = std::min(1.1f * c.airTime + 0.35f, 1.0f);
            c.landingTimer = landingDipSeconds;
        }
        c.airTime = 0;
    }
    c.landingSquash = std::max(c.landingSquash - 3.4f * dt, 0.0f);
    if (blockedSpeed > 2.2f && c.kickCooldown <= 0.0f) {
        // Walking into a wall jolts the body.
        c.kick = std::min(blockedSpeed / 5.4f, 1.0f);
        c.kickCooldown = 0.38f;
        c.leanRate -= 1.3f * dot(blockedVelocity, headingForward(t.heading));
        c.swayRate += 0.93f * dot(blockedVelocity, headingRight(t.heading));
    }
    blend(c.kick, 0.0f, 5.0f);
    const float v = length(c.velocity);
    c.walkPhase = wrapAngle(c.walkPhase + (c.swimming ? 1.6f * v + 1.8f : 2.4f * v) * dt);
    blend(c.walkAmount, clamp(v / (c.swimming ? 3.2f : 5.5f), 0.0f, 1.0f), 12.0f);
    // Lean is a damped spring toward 0.035 m/s⁻¹ of speed, capped at 0.24; sway is a spring back
    // to zero with stiffness 74 and damping 12.
    c.leanRate += ((std::min(0.035f * v, 0.24f) - c.lean) * 82.0f - c.leanRate * 13.0f) * dt;
    c.lean += c.leanRate * dt;
    c.swayRate += (-74.0f * c.sway - 12.0f * c.swayRate) * dt;
    c.sway += c.swayRate * dt;
}

}

void stepPlayerOnFoot(Game& game, const ControlInput& in, float dt, Vec3 stepStart,
                      std::span<const VehicleProxy, maxVehicleProxies> proxies, int count) {
    EntityStore& e = game.entities;
    // Dereferences the player entity's character and transform without a check.
    FootStep step{game, in, dt, *e.character(e.playerCharacterId), *e.transform(e.playerCharacterId)};
    Character& c = step.c;
    // Only kickCooldown is counted down here.
    c.kickCooldown = std::max(c.kickCooldown - dt, 0.0f);
    step.shoveAndPunch();

    const float y = in.cameraYaw;
    // Forward on the stick maps to (sin y, 0, -cos y) and right to (cos y, 0, sin y) for camera
    // yaw y.
    step.wishDirection = Vec3{std::sin(y), 0, -std::cos(y)} * in.moveForward + Vec3{std::cos(y), 0, std::sin(y)} * in.moveSide;
    step.wish = length(step.wishDirection);
    step.wasSwimming = c.swimming != 0;
    step.readWater();
    // Under tidebreath no breath is used, neither in walk nor in breathe.
    const float breathUse = game.powerUps.tidebreath > 0.0f ? 0.0f : dt;
    Vec3 target = step.walk(breathUse);
    c.sprintBoost = std::max(c.sprintBoost - 1.7f * dt, 0.0f);
    c.sprintTapTimer = std::max(c.sprintTapTimer - dt, 0.0f);
    step.breathe(breathUse);

    if (c.swimming && c.breath <= 0.0f) target = target * 0.5f;
    // On land the velocity speeds up at rate 9 and stops at 12; in water at 4.8 and 3.4. Vertical
    // velocity always blends back to 0.
    const float rate = c.swimming ? (step.wish > 0.0f ? 4.8f : 3.4f) : (step.wish > 0.0f ? 9.0f : 12.0f);
    step.blend(c.velocity.x, target.x, rate);
    step.blend(c.velocity.y, 0.0f, rate);
    step.blend(c.velocity.z, target.z, rate);

    // Where there is no room to stand the player stays crouched.
    const bool lowCeiling = game.world.overlapsCapsule(step.t.position, bodyRadius, standingHeight, true);
    // The ceiling test is made at full standing height, so the body rises only where it could
    // stand.
    step.blend(c.crouch, (in.crouch || lowCeiling) ? 1.0f : 0.0f, 14.0f);
    const float height = standingHeight - 0.63f * c.crouch;
    const bool roofJump = in.climb && game.roofRide.ridingRoof;

    // A negative count is taken as no proxies.
    step.moveHorizontally(height, std::span<const VehicleProxy>(proxies.data(), size_t(std::max(count, 0))));
    // One ground query a step: it also carries the roof ride's spot along with
    // the player and may end the ride, so the fall and the carried velocity
    // both use its answer rather than asking again.
    traceStep("heightUnderPlayer");
    const float g = heightUnderPlayer(game);
    // Animation is skipped once a ragdoll or free fall owns the body.
    if (!step.moveVertically(height, g, roofJump)) return;
    step.animate(g, stepStart);
}

}
