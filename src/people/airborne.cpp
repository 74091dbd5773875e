// The player in the air: free fall after a bail-out (a limp body), gliding
// under the parachute, flying on a power-up, and the landings that end each;
// the six timed power-ups run here too.
#include <algorithm>
#include <cmath>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "core/step_trace.h"
#include "people/people.h"
#include "water/splashes.h"
#include "water/water.h"

namespace dv {

namespace {

// Free fall never sinks faster than 54 m/s; at 9.81 m/s² a fall from rest reaches it after about
// 5.5 s.
constexpr float terminalSpeed = 54.0f;       // m/s in free fall
// Opening the canopy raises the sink speed to at least -8 m/s at once, so a 54 m/s fall becomes an
// 8 m/s sink.
constexpr float parachuteSinkCap = 8.0f;     // m/s the opening allows at once
// Compared with -v.y: on the ground a fall at 8.5 m/s or more throws the body, and an obstacle
// throws it only above 8.5.
constexpr float hardLandingSpeed = 8.5f;     // m/s down: thrown on ground or into a wall
constexpr float hardWaterSpeed = 25.0f;      // m/s down: thrown on water
// Above this height the climb is forced to -4 m/s, whatever the input.
constexpr float flightCeiling = 780.0f;      // m; above it a flight sinks
constexpr float bodyRadius = 0.28f;          // m, the capsule tested along the path
constexpr float bodyHeight = 1.65f;          // m
constexpr float pelvisAboveFeet = 0.81f;     // m, where the falling body hangs
constexpr float swimDepth = 0.72f;           // m below the surface
// Water catches a landing only where its surface stands more than this above the ground beneath.
constexpr float deepEnough = 0.65f;          // m of water that catches a fall
constexpr float normalHealthCap = 150.0f;
constexpr float redMoonRate = 7.0f;          // health per second
constexpr float wakeInterval = 0.055f;       // s

Character& playerCharacter(Game& game) { return *game.entities.character(game.entities.playerCharacterId); }
Transform& playerBody(Game& game) { return *game.entities.transform(game.entities.playerCharacterId); }

// The player on foot stops where the body is put, out of any vehicle or water.
void holdPlayerAt(Game& game, Vec3 position, float heading) {
    // Both the current and the previous transform are set to the same place, so the blended pose
    // does not slide from the old spot.
    Character& c = playerCharacter(game);
    c.velocity = {};
    c.verticalSpeed = 0;
    c.inVehicle = 0;
    c.swimming = 0;
    playerBody(game) = Transform{position, position, heading, heading};
}

// Timers stop at zero and never go negative.
void countDown(float& timer, float dt) { timer = std::max(timer - dt, 0.0f); }

// The power-up timers, what they do to the player's vehicle and health, and
// the message timers that share this clock.
void tickPowerUps(Game& game, float dt) {
    PowerUps& p = game.powerUps;
    for (float* timer : {&p.rainbow, &p.blueWind, &p.superdimension, &p.tidebreath, &p.ironSkin, &p.redMoon})
        countDown(*timer, dt);
    if (Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId)) {
        const bool boat = car->type == speedboatType;
        // Set again every tick, so when a timer runs out the factor falls back to 1: a boat gets
        // 1.3 under tidebreath, any other vehicle 1.35 under blue wind.
        car->speedFactor = boat && p.tidebreath > 0 ? 1.3f : !boat && p.blueWind > 0 ? 1.35f : 1.0f;
    }
    Character& c = playerCharacter(game);
    const float cap = playerMaxHealth(game);
    // Red moon heals 7 health per second, only while the player is not down; a 0.5 s step adds
    // 3.5, up to the cap.
    if (p.redMoon > 0 && game.down.kind == DownKind::NotDown) c.health = std::min(c.health + redMoonRate * dt, cap);
    countDown(p.airCrashMessageTimer, dt);
    countDown(game.shopMessages.alleyMessageTimer, dt);
    countDown(game.shopMessages.fuelMessageTimer, dt);
    // Health is clamped every tick, so if the cap drops, health drops with it.
    c.health = std::min(c.health, cap);
}

bool mayTakeOff(const Game& game, const ControlInput& in) {
    const PowerUps& p = game.powerUps;
    const Character& c = *game.entities.character(game.entities.playerCharacterId);
    // Superdimension takes off on the fly input, rainbow on jump.
    const bool pressed = (p.superdimension > 0 && in.fly) || (p.rainbow > 0 && in.jump);
    return pressed && !c.inVehicle && game.pilotedAircraft < 0 && !game.playerRagdoll && !game.isPlayerBusy() &&
           !game.combat.surrendered && !game.climb.climbing && !game.roofRide.ridingRoof;
}

// The stick turned by the camera into a wish; heading, speed and climb follow it.
void steerFlight(Game& game, const ControlInput& in, float dt, float& heading) {
    Vec3& v = game.airborne.velocity;
    const Vec3 f = yawDirection(in.cameraYaw);
    const Vec3 right{-f.z, 0.0f, f.x};
    const Vec3 wish = f * in.moveForward + right * in.moveSide;
    const float amount = length(wish);
    // The heading eases toward the wish only while the stick is past 0.05, so a released stick
    // keeps the last heading.
    if (amount > 0.05f) heading = lerpAngle(heading, std::atan2(wish.x, -wish.z), 1.0f - std::exp(-7.0f * dt));
    const bool super = game.powerUps.superdimension > 0;
    const float speed = super ? (in.sprint ? 43.0f : 28.0f) : (in.sprint ? 47.0f : 26.0f);
    const float y = playerBody(game).position.y;
    // The ceiling overrides crouching, which overrides any climb input.
    const float climb = y > flightCeiling ? -4.0f
                        : in.crouch       ? -15.0f
                        : (in.rise || in.jump || in.fly) ? 19.0f
                                                         : 0.0f;
    // Exponential easing, so the result does not depend on the step size.
    const float k = 1.0f - std::exp(-4.0f * dt);
    // Full stick gives the full speed and a longer diagonal wish is scaled back to it; half stick
    // (amount 0.5) asks for half the speed.
    const Vec3 target = wish * (speed / std::max(amount, 1.0f));
    v.x += (target.x - v.x) * k;
    v.z += (target.z - v.z) * k;
    v.y += (climb - v.y) * k;
}

// Skimming low over water leaves a wake.
void flightWake(Game& game, const WaterSample& water, float dt) {
    AirborneState& a = game.airborne;
    a.wakeTimer += dt;
    // A splash is spawned at most once per 0.055 s of flight.
    if (a.wakeTimer <= wakeInterval) return;
    a.wakeTimer = 0;
    const Vec3 p = playerBody(game).position;
    // Only within 0.55 m above a valid water surface.
    if (water.valid && p.y - water.height < 0.55f) spawnSplash(game, p, a.velocity, 0.18f);
}

void endAirborne(Game& game) {
    game.airborneMode = AirborneMode::Grounded;
    game.airborneBody.reset();
}

// A landing hard enough to throw the body: the ragdoll, then the fall's damage.
void throwOnLanding(Game& game, Vec3 at, Vec3 velocity, float heading, Vec3 impulse, float downSpeed) {
    traceStep("launchPlayerRagdoll");
    // True marks a fall, so the ragdoll's landing is treated as a fall and not counted as an
    // ejection.
    launchPlayerRagdoll(game, at, velocity, heading, impulse, true);
    traceStep("applyFallDamage");
    applyFallDamage(game, downSpeed);
}

void landOnWater(Game& game, Vec3 n, const WaterSample& water, bool falling) {
    Transform& t = playerBody(game);
    Vec3& v = game.airborne.velocity;
    const Vec3 at{n.x, water.height - swimDepth, n.z};
    t.position = at;
    spawnSplash(game, at, v, 1.0f);
    // Only free fall can be thrown by water, above 25 m/s down; a parachute or flight landing
    // always ends swimming.
    if (falling && -v.y > hardWaterSpeed) {
        throwOnLanding(game, at, v * 0.35f, t.heading, {0.0f, 1.0f, 0.0f}, -v.y);
    } else {
        playerCharacter(game).swimming = 1;
    }
    // The airborne velocity is cleared whichever way the landing goes.
    v = {};
}

void landOnGround(Game& game, Vec3 n, float ground, bool falling) {
    Transform& t = playerBody(game);
    Vec3& v = game.airborne.velocity;
    const Vec3 at{n.x, ground, n.z};
    const Vec3 forward = yawDirection(t.heading);
    t.position = at;
    if (falling && -v.y >= hardLandingSpeed) {
        // The body keeps its horizontal speed, but only 0.28 of its downward speed.
        throwOnLanding(game, at, {v.x, 0.28f * v.y, v.z}, t.heading, forward * 0.85f, -v.y);
    } else {
        Character& c = playerCharacter(game);
        // A soft landing squashes the pose and carries on at a walking 2 m/s forward.
        c.landingSquash = 0.9f;
        c.velocity = forward * 2.0f;
    }
    v = {};
}

// Something in the way: a flight just stops there, a fall or a glide ends in a
// thrown body.
void hitObstacle(Game& game, Vec3 from, Vec3 n, float fraction) {
    Transform& t = playerBody(game);
    Vec3& v = game.airborne.velocity;
    // The body stops slightly short of the hit: at a blocked fraction of 0.5 it is placed at 0.48
    // of the step, never before the start.
    t.position = mix(from, n, std::max(fraction - 0.02f, 0.0f));
    // A power flight stays airborne and only loses its speed.
    if (game.airborneMode == AirborneMode::PowerFlight) {
        v = {};
        return;
    }
    // A glide counts as well as a fall here; both end before the ragdoll takes over.
    endAirborne(game);
    if (-v.y > hardLandingSpeed) {
        throwOnLanding(game, t.position, v, t.heading, {0.0f, 1.0f, 0.0f}, -v.y);
    } else {
        traceStep("launchPlayerRagdoll");
        // A soft hit passes false, so it is counted as an ejection and gets no fall damage.
        launchPlayerRagdoll(game, t.position, v * 0.35f, t.heading, {0.0f, 1.0f, 0.0f}, false);
    }
}

void moveAirborne(Game& game, float dt) {
    Transform& t = playerBody(game);
    Character& c = playerCharacter(game);
    const Vec3 from = t.position;
    const Vec3 n = from + game.airborne.velocity * dt;
    const WaterSample water = waterAt(n, game.clock);
    const float ground = groundHeight(n);
    const bool falling = game.airborneMode == AirborneMode::Freefall;
    // Water wins over ground when both hold; the next point must be no more than 0.2 m above the
    // surface.
    const bool onWater = water.valid && water.height - ground > deepEnough && n.y <= water.height + 0.2f;
    // Only while not rising, so the 9 m/s lift of a takeoff is not caught as a landing on the
    // first step.
    const bool onGround = n.y <= ground + 0.035f && game.airborne.velocity.y <= 0.0f;
    if (onWater || onGround) {
        endAirborne(game);
        c.airTime = 0;
        c.verticalSpeed = 0;
        if (onWater)
            landOnWater(game, n, water, falling);
        else
            landOnGround(game, n, ground, falling);
        return;
    }
    const bool flight = game.airborneMode == AirborneMode::PowerFlight;
    const float fraction = game.world.firstBlockedFraction(from, n, bodyRadius, bodyHeight, flight);
    // Anything short of the full step counts as blocked.
    if (fraction < 0.999f) {
        hitObstacle(game, from, n, fraction);
        return;
    }
    t.position = n;
    // The jump pose without the walk cycle.
    c.airTime = 0.32f;
    c.walkAmount = 0;
    // Only free fall carries a body; it is simulated, then shifted so its pelvis hangs 0.81 m
    // above the path point, so the airborne velocity, not the ragdoll, sets where it is.
    if (falling && game.airborneBody) {
        Ragdoll& body = *game.airborneBody;
        stepRagdoll(body, dt, game.world, nullptr, -1.0f);
        translateRagdoll(body, n + Vec3{0.0f, pelvisAboveFeet, 0.0f} - pelvisPosition(body));
    }
}

void freefallControls(Game& game, const ControlInput& in, float dt, float& heading) {
    Vec3& v = game.airborne.velocity;
    // Jump opens the canopy once per fall; the limp body is dropped because the glide is drawn
    // differently.
    if (game.airborneMode == AirborneMode::Freefall && in.jump && !game.airborne.parachuteUsed) {
        game.airborneMode = AirborneMode::Parachute;
        game.airborne.parachuteUsed = true;
        game.airborneBody.reset();
        v.y = std::max(v.y, -parachuteSinkCap);
    }
    // Under the canopy the body turns at 1.14 rad/s with the side stick, falling at 0.55.
    const float turn = game.airborneMode == AirborneMode::Parachute ? 1.14f : 0.55f;
    // remainder keeps the heading within -pi..pi.
    heading = std::remainder(heading + turn * in.moveSide * dt, twoPi);
}

void glide(Game& game, const ControlInput& in, float dt, float heading) {
    Vec3& v = game.airborne.velocity;
    const float f = clamp(in.moveForward, -1.0f, 1.0f);
    const float s = 14.0f + 5.0f * f;
    const Vec3 forward = yawDirection(heading);
    // Forward stick trades height for speed: at f = 1 the glide runs at 19 m/s and sinks at 7.1,
    // at f = -1 it runs at 9 and sinks at 2.9.
    const Vec3 target{s * forward.x, -5.0f - 2.1f * f, s * forward.z};
    v += (target - v) * (1.0f - std::exp(-2.8f * dt));
}

void fall(Game& game, const ControlInput& in, float dt, float heading) {
    Vec3& v = game.airborne.velocity;
    v.y = std::max(v.y - 9.81f * dt, -terminalSpeed);
    // The horizontal drift aims at 3..13 m/s along the heading and is eased in slowly.
    const Vec3 target = yawDirection(heading) * (8.0f + 5.0f * in.moveForward);
    const float k = 1.0f - std::exp(-0.8f * dt);
    v.x += (target.x - v.x) * k;
    v.z += (target.z - v.z) * k;
}

}

void stepPlayerAirborne(Game& game, const ControlInput& in, float dt) {
    tickPowerUps(game, dt);
    // A downed player loses every airborne state and all power-ups.
    if (game.down.kind != DownKind::NotDown) {
        resetPlayerAirborne(game);
        return;
    }
    Transform& t = playerBody(game);
    AirborneState& a = game.airborne;
    if (game.airborneMode == AirborneMode::Grounded) {
        if (!mayTakeOff(game, in)) return;
        Character& c = playerCharacter(game);
        game.airborneMode = AirborneMode::PowerFlight;
        // Takeoff keeps the walking velocity and adds 9 m/s upward.
        a.velocity = c.velocity + Vec3{0.0f, 9.0f, 0.0f};
        a.airTime = 0;
        c.swimming = 0;
    }
    // When both flight timers have run out, the flight turns into free fall rather than a landing.
    if (game.airborneMode == AirborneMode::PowerFlight && game.powerUps.rainbow <= 0 &&
        game.powerUps.superdimension <= 0)
        startPlayerFreefall(game, t.position, a.velocity, t.heading);
    a.airTime += dt;
    // Sampled before the move; only the wake uses it.
    const WaterSample water = waterAt(t.position, game.clock);
    if (game.airborneMode == AirborneMode::Parachute && in.enterExit) {
        // The canopy is cut away; there is no second one.
        startPlayerFreefall(game, t.position, a.velocity, t.heading);
        // Set after the call, because starting a free fall clears the flag.
        a.parachuteUsed = true;
    }
    float heading = t.heading;
    // The canopy opened here already glides on this same step.
    if (game.airborneMode == AirborneMode::Freefall || game.airborneMode == AirborneMode::Parachute)
        freefallControls(game, in, dt, heading);
    if (game.airborneMode == AirborneMode::Parachute) glide(game, in, dt, heading);
    if (game.airborneMode == AirborneMode::Freefall) fall(game, in, dt, heading);
    if (game.airborneMode == AirborneMode::PowerFlight) {
        steerFlight(game, in, dt, heading);
        flightWake(game, water, dt);
    }
    // The heading is written before the move, which uses it for the landing's direction.
    t.heading = heading;
    moveAirborne(game, dt);
}

void startPlayerFreefall(Game& game, Vec3 position, Vec3 velocity, float heading) {
    holdPlayerAt(game, position, heading);
    AirborneState& a = game.airborne;
    a.velocity = velocity;
    a.airTime = 0;
    // Each new fall gets a fresh canopy.
    a.parachuteUsed = false;
    game.airborneMode = AirborneMode::Freefall;
    // emplace replaces any body left from an earlier fall.
    Ragdoll& body = game.airborneBody.emplace();
    const Vec3 impulse = yawDirection(heading) * 0.9f + Vec3{0.0f, 0.45f, 0.0f};
    launchRagdoll(body, position, heading, velocity, impulse, position + Vec3{0.16f, 1.15f, 0.0f}, 0.28f, 0.52f);
}

Vec3 launchPlayerRagdoll(Game& game, Vec3 position, Vec3 velocity, float heading, Vec3 impulse, bool isFall) {
    holdPlayerAt(game, position, heading);
    RagdollBody& body = emplacePlayerRagdoll(game, heading);
    // A fall's landing is checked for fall damage; any other throw is an ejection.
    body.fromFreefall = isFall ? 1 : 0;
    launchRagdoll(body.ragdoll, position, heading, velocity, impulse, position + Vec3{0.0f, 1.2f, 0.0f}, 0.42f, 0.0f);
    // The drop is measured from here, the pelvis height at the throw.
    body.highestPoint = pelvisPosition(body.ragdoll).y;
    if (!isFall) game.counters.add(Counter::ejections);
    return pelvisPosition(body.ragdoll);
}

void resetPlayerAirborne(Game& game) {
    game.airborne = AirborneState{};
    PowerUps& p = game.powerUps;
    // All six power-up timers are cleared at once.
    p.rainbow = p.blueWind = p.superdimension = p.tidebreath = p.ironSkin = p.redMoon = 0;
    endAirborne(game);
    Character& c = playerCharacter(game);
    // Health above 150 is cut back to 150.
    c.health = std::min(c.health, normalHealthCap);
    game.alleyShopOpen = false;
}

}
