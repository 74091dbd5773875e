// The compound's rules: who may be on the island, the five gates with their
// credentials and timers, and the trespasser sent back to the city.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/ground.h"
#include "gameplay/gameplay.h"
#include "gameplay/missions.h"
#include "gameplay/place_steps.h"
#include "people/people.h"

namespace dv {

namespace {

// Seconds a gate stays open once opened, by gate row.
constexpr std::array<float, compoundGateCount> gateOpenSeconds{15, 15, 160, 15, 6};
// Keycard reach beyond the base reach, by gate row (m): wide gates answer
// from farther away.
constexpr std::array<float, compoundGateCount> keycardExtraReach{8, 5, 12, 1.8f, 9.5f};
// Base keycard reach: the driving value applies when the player's character is in a vehicle, the
// foot value otherwise, and each gate's extra reach adds to it, so the checkpoint on foot answers
// within 4.5 + 9.5 = 14 m.
constexpr float keycardReachDriving = 10;  // m
constexpr float keycardReachOnFoot = 4.5f; // m
// Compared with the absolute y of the point, so a point 4 m or more above or below zero finds no
// door.
constexpr float keycardHeightLimit = 4;    // m of absolute height
// A gate counts down only while the player is farther than this from it, so
// it never closes on someone standing in it.
constexpr float gateHoldReach = 4.3f;
// The checkpoint gate's hold reach, used in place of gateHoldReach.
constexpr float checkpointHoldReach = 8;
constexpr float busGateReach = 24;       // m
// Compared with the absolute speed, so reversing counts too.
constexpr float truckGateMaxSpeed = 2.8f; // m/s
constexpr int boxTruckType = 13;
constexpr int militaryBusType = 16;
constexpr int operationHangarStage = 3;
// Clearance by arrival holds only on the ground, not flying over.
constexpr float arrivalHeight = 2.5f; // m above the ground
// Car and player drop-off points; the player stands 10.8 m west of the car, at the surface height
// there.
constexpr Vec3 sentBackCar{-272, 0, -1699};
constexpr Vec3 sentBackPlayer{-282.8f, 0, -1699};

float horizontalDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The world's gate leaf follows this timer: openGate raises it when the timer leaves zero and
// updateCompoundGates lowers it when the timer reaches zero.
bool gateOpen(const Game& game, int gate) { return game.sequence.gateTimers[size_t(gate)] > 0; }

// Opens a closed gate and (re)starts its timer; true when it was closed.
bool openGate(Game& game, int gate, float seconds) {
    // Calls the world only on a closed-to-open change, but always resets the timer, so reopening
    // an open gate just restarts its countdown.
    float& timer = game.sequence.gateTimers[size_t(gate)];
    const bool wasClosed = timer <= 0;
    if (wasClosed) game.world.setGateOpen(gate, true);
    timer = seconds;
    return wasClosed;
}

bool alarmRunning(const Game& game) { return game.sentinelBase.alarmTimer > 0; }

// The public airstrip: zone A counts both bounds, zone B only the lower ones.
bool inZoneA(Vec3 p) { return p.x >= 501 && p.x <= 1122 && p.z >= 1643 && p.z <= 1693; }
// Zone B's upper bounds are exclusive: (1120, 1700) misses zone A on z > 1693 and zone B on x >=
// 1119.
bool onPublicAirstrip(Vec3 p) { return inZoneA(p) || (p.x >= 748 && p.x < 1119 && p.z >= 1628 && p.z < 1802); }

const Vehicle* playerVehicle(const Game& game) { return game.entities.vehicle(game.entities.playerVehicleId); }

void sendBackToCity(Game& game) {
    if (game.isPlayerInVehicle()) {
        Transform* car = game.entities.transform(game.entities.playerVehicleId);
        Vehicle* v = game.entities.vehicle(game.entities.playerVehicleId);
        // Setting previousPosition too leaves no motion to interpolate across the jump.
        if (car) car->position = car->previousPosition = sentBackCar;
        if (v) v->speed = 0;
    }
    // Cleared before standing the player, so the stand is not followed by airborne motion.
    resetPlayerAirborne(game);
    standPlayerAt(game, {sentBackPlayer.x, surfaceAt(sentBackPlayer), sentBackPlayer.z}, 0);
    showPlaceMessage(game.sequence, MessageSentBack);
}

}

// Counts crossings of a ray toward +x: only edges along z (equal x) strictly east of the point
// count. For (0, 1700) only the 493 edge spans z 1625..1735, so one crossing gives inside. The z
// test is half-open, so a shared corner counts once.
bool insideCompound(Vec3 point) {
    bool inside = false;
    for (size_t k = 0; k < compoundCorners.size(); ++k) {
        const Vec2 a = compoundCorners[k], b = compoundCorners[(k + 1) % compoundCorners.size()];
        if (a.x != b.x || !(a.x > point.x)) continue;
        if ((point.z < a.y) != (point.z < b.y)) inside = !inside;
    }
    return inside;
}

int nearestKeycardDoor(const Game& game, Vec3 point) {
    const Character* c = game.entities.character(game.entities.playerCharacterId);
    const float reach = c && c->inVehicle ? keycardReachDriving : keycardReachOnFoot;
    // Written as a negated comparison, so a NaN height also returns -1.
    if (!(std::fabs(point.y) < keycardHeightLimit)) return -1;
    int nearest = -1;
    float best = 1e9f;
    for (int g = 0; g < compoundGateCount; ++g) {
        // Open gates are skipped, so a keycard press never picks a gate that is already up.
        if (gateOpen(game, g)) continue;
        const float d = horizontalDistance(point, gateTable[size_t(g)].position);
        if (d < reach + keycardExtraReach[size_t(g)] && d < best) {
            best = d;
            nearest = g;
        }
    }
    return nearest;
}

bool hangarAccessAllowed(const Game& game) {
    if (!game.career.enabled) return true;
    const ScriptedSequence& s = game.sequence;
    const bool operationAtHangar = operationActive(game.career) && game.career.stage >= operationHangarStage;
    return s.islandAccess && (s.compoundEntered || operationAtHangar);
}

void updateCompoundGates(Game& game, float dt) {
    ScriptedSequence& s = game.sequence;
    const Transform* pose = game.playerTransform();
    if (!pose) return;
    const Vec3 p = pose->position;
    for (int g = 0; g < compoundGateCount; ++g) {
        float& timer = s.gateTimers[size_t(g)];
        // A closed gate stays closed here; once a timer reaches zero the world call below runs on
        // that tick only.
        if (timer <= 0) continue;
        const float hold = g == CheckpointGate ? checkpointHoldReach : gateHoldReach;
        // The countdown pauses while the player is within the hold reach, whatever the gate's
        // timer.
        if (horizontalDistance(p, gateTable[size_t(g)].position) <= hold) continue;
        timer = std::max(timer - dt, 0.0f);
        if (timer <= 0) game.world.setGateOpen(g, false);
    }
    // The military bus opens the checkpoint without a press.
    const Vehicle* v = playerVehicle(game);
    // Each condition must hold; outside the career, during a sequence, without the uniform or
    // while the alarm runs the bus opens nothing.
    if (!game.career.enabled || s.state != SequenceState::None || !s.islandAccess || !s.uniformOn ||
        !game.isPlayerInVehicle() || !v || v->type != militaryBusType || alarmRunning(game) ||
        horizontalDistance(p, gateTable[CheckpointGate].position) > busGateReach)
        return;
    // openGate reports only a closed gate, so the message shows once per opening while each tick
    // in reach keeps restarting the timer.
    if (openGate(game, CheckpointGate, gateOpenSeconds[CheckpointGate])) showPlaceMessage(s, MessageBusIdentified);
    s.compoundEntered = 1;
}

bool updateIslandArrival(Game& game) {
    const ScriptedSequence& s = game.sequence;
    // Returns true only on a send-back; an already cleared or downed player is not checked.
    if (!game.career.enabled || s.islandAccess || game.down.kind != DownKind::NotDown) return false;
    if (game.pilotedAircraft >= 0) {
        const Aircraft& a = game.aircraft[size_t(game.pilotedAircraft)];
        // A piloted aircraft is cleared only when landed in zone A and is never sent back.
        if (a.landed && inZoneA(a.position)) grantIslandAccess(game, true);
        return false;
    }
    const Transform* pose = game.playerTransform();
    const Character* c = game.entities.character(game.entities.playerCharacterId);
    if (!pose || !c) return false;
    const Vec3 p = pose->position;
    // Within 2.5 m of the ground counts as on it; flying higher over the compound neither clears
    // nor sends back.
    const bool onGround = p.y - groundHeight(p) < arrivalHeight;
    if (onPublicAirstrip(p) && onGround && !c->swimming) {
        grantIslandAccess(game, true);
        return false;
    }
    if (!insideCompound(p) || !onGround) return false;
    sendBackToCity(game);
    return true;
}

void useKeycard(Game& game, Vec3 p) {
    ScriptedSequence& s = game.sequence;
    // Without the keycard supply no gate is searched; with it, any closed gate in reach opens, not
    // only the keycard door.
    const int gate = (game.career.supplies & MysteriousKeycard) ? nearestKeycardDoor(game, p) : -1;
    if (gate < 0) {
        showPlaceMessage(s, MessageNeedsKeycard);
        return;
    }
    openGate(game, gate, gateOpenSeconds[size_t(gate)]);
    s.compoundEntered = 1;
    // The keycard also clears the island, with false passed where arrivals pass true.
    if (!s.islandAccess) grantIslandAccess(game, false);
    showPlaceMessage(s, MessageKeycardAccepted);
}

void presentTruck(Game& game) {
    ScriptedSequence& s = game.sequence;
    const Vehicle* v = playerVehicle(game);
    // All must hold: cleared for the island, uniform on, no alarm, seated in the box truck type
    // and moving slower than 2.8 m/s.
    const bool accepted = s.islandAccess && s.uniformOn && !alarmRunning(game) && v && v->type == boxTruckType &&
                          std::fabs(v->speed) < truckGateMaxSpeed;
    if (!accepted) {
        showPlaceMessage(s, MessageTruckRefused);
        return;
    }
    openGate(game, TruckGate, gateOpenSeconds[TruckGate]);
    s.compoundEntered = 1;
    showPlaceMessage(s, MessageAccessGranted);
}

void presentAtCheckpoint(Game& game) {
    ScriptedSequence& s = game.sequence;
    // Either the uniform or the keycard supply is enough, but a running alarm refuses both.
    const bool credential = s.uniformOn || (game.career.supplies & MysteriousKeycard);
    if (alarmRunning(game) || !credential) {
        showPlaceMessage(s, MessageCheckpointRefused);
        return;
    }
    openGate(game, CheckpointGate, gateOpenSeconds[CheckpointGate]);
    s.compoundEntered = 1;
    showPlaceMessage(s, MessageAccessGranted);
}

void openHangarGate(Game& game) {
    if (!hangarAccessAllowed(game)) {
        showPlaceMessage(game.sequence, MessageHangarLocked);
        return;
    }
    // Unlike the other gates, opening the hangar gate does not mark the compound as entered.
    openGate(game, HangarGate, gateOpenSeconds[HangarGate]);
}

// Only a crouching press opens the service gate; standing shows the message and nothing else.
void openServiceGate(Game& game, bool crouching) {
    ScriptedSequence& s = game.sequence;
    if (!crouching) {
        showPlaceMessage(s, MessageServiceStanding);
        return;
    }
    openGate(game, ServiceGate, gateOpenSeconds[ServiceGate]);
    s.compoundEntered = 1;
    showPlaceMessage(s, MessageAccessGranted);
}

}
