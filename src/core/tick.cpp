/*
 * Runs one fixed game step. A true return from the shop menu or a place interaction ends the tick
 * at once; otherwise the tick handles the alley shop and refuelling, decides bail-out and
 * boarding, then runs the world step and the remaining steps in a fixed order. tickInput is the
 * copy every later step reads after useSelectedItem has written into it, and world is a further
 * copy for stepWorld that boarding and aiming may strip. game.pilotedAircraft, which is -1 while
 * on foot, is the state all the aircraft helpers share. followPilotedAircraft runs near the end,
 * so the body is placed after the aircraft has moved.
 */
#include "core/tick.h"

#include <algorithm>

#include "core/game.h"
#include "core/ground.h"
#include "core/step_trace.h"
#include "core/world_step.h"
#include "gameplay/gameplay.h"
#include "people/people.h"
#include "vehicles/vehicles.h"

namespace dv {

namespace {

// A press while flying more than this above groundHeight bails out into freefall. Lower and not
// landed, the press does nothing.
constexpr float bailOutHeight = 11.0f;       // m above the ground
constexpr float boardingRadius = 7.0f;       // m
constexpr float cockpitDrop = 0.6f;          // m the body sits below the aircraft's centre
// The gate opens only when its timer had run out, and every boarding at home restarts the timer at
// 160 s.
constexpr float hangarGateOpenTime = 160.0f; // s
constexpr int jetType = 3;
constexpr int fighterType = 1;
constexpr int helicopterType = 4;
constexpr int hangarGate = 2;

Character& playerCharacter(Game& game) { return *game.entities.character(game.entities.playerCharacterId); }
Transform& playerBody(Game& game) { return *game.entities.transform(game.entities.playerCharacterId); }

// The left side of an aircraft heading h.
Vec3 aircraftRight(float h) { return {std::cos(h), 0.0f, std::sin(h)}; }

// Precondition: pilotedAircraft is a valid slot. The drop point is 15 % of the length plus 1 m to
// the side, so a 20 m aircraft gives 4 m. The aircraft's velocity is kept plus 4 m/s sideways, and
// the throttle is zeroed through the reference taken before the slot was cleared.
void bailOut(Game& game) {
    Aircraft& a = game.aircraft[size_t(game.pilotedAircraft)];
    const float h = a.heading;
    const float length = aircraftType(a.type).length;
    // The player drops out of the aircraft's left side.
    Vec3 position = a.position - aircraftRight(h) * (0.15f * length + 1.0f);
    position.y = a.position.y;
    Vec3 velocity = a.velocity - aircraftRight(h) * 4.0f;
    traceStep("startPlayerFreefall");
    startPlayerFreefall(game, position, velocity, h);
    game.pilotedAircraft = -1;
    a.throttle = 0;
}

// Any one of these states forbids boarding: already in a vehicle, swimming, climbing, riding a
// roof, ragdolled, downed or busy.
bool mayBoard(Game& game) {
    const Character& c = playerCharacter(game);
    return !c.inVehicle && !c.swimming && !game.climb.climbing && !game.roofRide.ridingRoof &&
           !game.playerRagdoll && game.down.kind == DownKind::NotDown && !game.isPlayerBusy();
}

// The jet arms the base's 38 s scramble countdown, resets its missiles to 12 and lifts the wanted
// level to at least 3. The fighter type only sets 6 missiles, and the helicopter type lifts the
// wanted level to at least 2.
void boardAircraft(Game& game, int slot) {
    Aircraft& a = game.aircraft[size_t(slot)];
    game.pilotedAircraft = slot;
    a.throttle = 0;
    if (a.type == jetType) {
        // The base starts counting down once the jet is off the ground.
        game.sentinelBase.scrambleTimer = 38.0f;
        game.sentinelBase.scrambled = 0;
        game.sentinelBase.missilesLeft = 12;
        traceStep("setWantedLevel");
        setWantedLevel(game, std::max(game.wanted.stars, 3));
        if ((slot == 5 || slot == 6) && isParkedAtHome(a)) {
            float& timer = game.sequence.gateTimers[hangarGate];
            if (timer <= 0.0f) game.world.setGateOpen(hangarGate, true);
            timer = hangarGateOpenTime;
        }
    } else if (a.type == fighterType) {
        game.sentinelBase.missilesLeft = 6;
    } else if (a.type == helicopterType) {
        traceStep("setWantedLevel");
        setWantedLevel(game, std::max(game.wanted.stars, 2));
    }
    Transform& body = playerBody(game);
    // Writing the previous pose too keeps drawing from interpolating from where the player stood.
    body.position = body.previousPosition = {a.position.x, a.position.y - cockpitDrop, a.position.z};
    body.heading = body.previousHeading = a.heading;
}

// Boards an aircraft within reach, else takes a patrol car when no ordinary
// vehicle can be entered (the world step enters those).
void boardAircraftOrPatrolCar(Game& game, ControlInput& world) {
    // Aircraft within 7 m take priority over every car.
    traceStep("findEnterableAircraft");
    int a = findEnterableAircraft(game, playerBody(game).position, boardingRadius, false);
    if (a >= 0) {
        boardAircraft(game, a);
        return;
    }
    traceStep("findEnterTarget");
    // An ordinary enterable vehicle is left for stepWorld to enter with this same press.
    if (findEnterTarget(game, nullptr, false) >= 0) return;
    traceStep("findPatrolCar");
    int unit = findPatrolCar(game);
    if (unit < 0) return;
    // The world step must not act on the same press.
    world.enterExit = 0;
    traceStep("stealPatrolCar");
    stealPatrolCar(game, unit);
}

// The piloted flag tells stepAircraft which slot takes the controls.
void stepAircraftFleet(Game& game, const ControlInput& input, float dt) {
    for (int i = 0; i < aircraftCount; ++i) {
        // Slots 8 to 11 move only while wrecked or flown.
        bool piloted = i == game.pilotedAircraft;
        if (i < 8 || game.aircraft[size_t(i)].wrecked || piloted) {
            traceStep("stepAircraft");
            stepAircraft(game, i, input, piloted, dt);
        }
    }
}

// Tries side -1 then +1. Slots 5 and 6 use their own exit points. Other aircraft use a point 30 %
// of the length ahead and 6 % of the length plus 1.5 m out; for a 20 m aircraft that is 6 m ahead
// and 2.7 m out. The first point whose capsule is free and whose path is unblocked places the
// player at rest and ends the flight.
bool tryLeaveAircraft(Game& game, Aircraft& a, int slot) {
    const AircraftType& type = aircraftType(a.type);
    const float h = a.heading;
    for (int side : {-1, 1}) {
        Vec3 point;
        if (slot == 5 || slot == 6) {
            point = aircraftExitPoint(a, side);
        } else {
            point = a.position + yawDirection(h) * (0.3f * type.length) +
                    aircraftRight(h) * (float(side) * (0.06f * type.length + 1.5f));
        }
        point.y = groundHeight({point.x, a.position.y - type.gearHeight, point.z});
        if (game.world.overlapsCapsule(point, 0.29f, 1.77f, true)) continue;
        // castSegment gives the free fraction of the path; under 0.999 something stands between
        // the aircraft and the exit point.
        if (game.world.castSegment(a.position, point + Vec3{0, 1, 0}, 0.14f) < 0.999f) continue;
        Transform& body = playerBody(game);
        body.position = body.previousPosition = point;
        body.heading = body.previousHeading = h;
        playerCharacter(game).velocity = {};
        a.throttle = 0;
        game.pilotedAircraft = -1;
        return true;
    }
    return false;
}

// Requiring wasPiloting keeps the press that boarded in this tick from also leaving. A downed
// player loses the aircraft without being moved.
void followPilotedAircraft(Game& game, const ControlInput& input, bool wasPiloting) {
    if (game.down.kind != DownKind::NotDown) {
        game.pilotedAircraft = -1;
        return;
    }
    const int slot = game.pilotedAircraft;
    Aircraft& a = game.aircraft[size_t(slot)];
    if (wasPiloting && input.enterExit && a.landed && length(a.velocity) < 2.0f && tryLeaveAircraft(game, a, slot))
        return;
    // Both sides blocked, or still flying: the body rides along.
    Transform& body = playerBody(game);
    Character& c = playerCharacter(game);
    // Copying the aircraft's previous position keeps the body's interpolation in step with the
    // aircraft. Clearing velocity, air time, swimming and breath stops character state building up
    // while seated.
    body.previousPosition = a.previousPosition - Vec3{0, cockpitDrop, 0};
    body.position = a.position - Vec3{0, cockpitDrop, 0};
    body.heading = body.previousHeading = a.heading;
    c.velocity = {};
    c.airTime = 0;
    c.swimming = 0;
    c.breath = 1;
}

}

ControlInput emptyInput(float cameraYaw) {
    ControlInput in;
    in.cameraYaw = cameraYaw;
    return in;
}

void tick(Game& game, const ControlInput& input, float dt) {
    // The item step writes its presses into this copy for the rest of the tick.
    ControlInput tickInput = input;
    traceStep("tickShopMenu");
    if (tickShopMenu(game, tickInput, dt)) return;
    traceStep("useSelectedItem");
    useSelectedItem(game, tickInput);
    traceStep("tickPlaceInteractions");
    if (tickPlaceInteractions(game, tickInput, dt)) return;
    traceStep("tickResprayGarage");
    tickResprayGarage(game, tickInput, dt);

    // Taken before bail-out and boarding, so later checks know whether the tick began in flight.
    const bool wasPiloting = game.pilotedAircraft >= 0;
    ControlInput world = tickInput;

    if (game.alleyShopOpen) {
        traceStep("atBackAlleyShop");
        if (!atBackAlleyShop(game)) game.alleyShopOpen = false;
    }
    if (tickInput.refuel) {
        traceStep("payAndRefuel");
        payAndRefuel(game);
    }
    // Runs after the closing check. The opening press is then kept from boarding by the
    // !alleyShopOpen test below.
    if (!game.alleyShopOpen && tickInput.enterExit) {
        traceStep("atBackAlleyShop");
        if (atBackAlleyShop(game)) {
            game.alleyShopOpen = true;
            game.shopMessages.alleySelection = 0;
        }
    }
    if (wasPiloting && tickInput.enterExit) {
        const Aircraft& a = game.aircraft[size_t(game.pilotedAircraft)];
        if (!a.landed && a.position.y - groundHeight(a.position) > bailOutHeight) bailOut(game);
    }
    if (!wasPiloting && !game.alleyShopOpen && game.airborneMode == AirborneMode::Grounded && tickInput.enterExit &&
        mayBoard(game))
        boardAircraftOrPatrolCar(game, world);
    // In flight, in the alley shop or airborne, stepWorld gets no controls, only the camera yaw.
    if (game.pilotedAircraft >= 0 || game.alleyShopOpen || game.airborneMode != AirborneMode::Grounded)
        world = emptyInput(world.cameraYaw);
    // While aiming the trigger belongs to the weapon.
    if (game.aiming) world.punch = 0;

    traceStep("stepWorld");
    stepWorld(game, world, dt);
    traceStep("updateWeapons");
    updateWeapons(game, tickInput, dt);
    // Counts down to 0 and stays there.
    game.taxi.timer = std::max(game.taxi.timer - dt, 0.0f);
    stepAircraftFleet(game, tickInput, dt);
    traceStep("updateSentinelBase");
    updateSentinelBase(game, tickInput, dt);
    traceStep("updateWitnessRemarks");
    updateWitnessRemarks(game, tickInput, dt);
    traceStep("stepPlayerAirborne");
    stepPlayerAirborne(game, game.alleyShopOpen ? emptyInput(0.0f) : tickInput, dt);
    // Read again here because bailOut earlier in the tick clears the slot.
    if (game.pilotedAircraft >= 0) followPilotedAircraft(game, tickInput, wasPiloting);
    traceStep("updateGpsRoute");
    updateGpsRoute(game, dt);
}

}
