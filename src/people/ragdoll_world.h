#pragma once
// The ragdoll phase of the tick: the vehicles as the bodies see them, and the
// bookkeeping of each lying person after its body's step.
#include <array>

#include "core/transform.h"
#include "people/ragdoll.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_proxy.h"

namespace dv {

struct Game;

// Working data of one ragdoll phase: every road and water vehicle as a contact
// box and as a proxy, box 0 the player's car, then the traffic cars, the
// active police units and the active path vehicles.
struct RagdollPhase {
    std::array<RagdollVehicleBox, maxVehicleProxies> boxes{};
    std::array<VehicleProxy, maxVehicleProxies> proxies{};
    int count = 0;
    float dt = 0;
};

// Fills box and proxy i of the phase for one vehicle; without rates the box
// neither rolls nor turns.
void vehicleBoxForRagdolls(RagdollPhase& phase, int i, const Transform& transform, const Vehicle& vehicle,
                           Vec3 velocity, bool withRates);
// The box a body meets this tick: the nearest within 6 m of its pelvis, the
// player's own car (box 0) left out for the first 0.15 s of the player's
// fall; null for none. owner is a pedestrian slot or 96 for the player.
const RagdollVehicleBox* chooseRagdollBox(const RagdollPhase& phase, const RagdollBody& body, int owner);
// Whether person j (96 the player) may stand at p.
bool isGetUpSpotFree(const Game& game, const RagdollPhase& phase, Vec3 p, int j);
// Get-up, water and death bookkeeping of body b of person j after its step;
// true when the person has just stood up (or the player comes up swimming).
bool ragdollPostStep(Game& game, const RagdollPhase& phase, RagdollBody& b, int j);

}
