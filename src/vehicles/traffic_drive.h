#pragma once
// Pieces shared by the traffic drivers of this folder: the player as the
// traffic sees him, the pedestrian sweep of an AI vehicle's move, and the
// route driver of the loop-road and bridge vehicles.
#include "vehicles/vehicles.h"

namespace dv {

// The player's own pose while he stands free on foot (not in a vehicle, not a
// ragdoll, not climbing, not riding a roof); null otherwise.
const Transform* playerOnFoot(const Game& game);

// What a move of an AI vehicle did to the pedestrians in its way.
struct PedestrianSweep {
    bool stopped = false; // a pedestrian blocked the vehicle
    int launched = 0;     // pedestrians hit and thrown before that
};

// Sweeps the vehicle's box (half extents of its proxy, 1.4 m tall) from one
// position to the next over the whole tick and hands each pedestrian hit, in
// contact order, to the impact handling with the current velocity, which
// every launched pedestrian scales by slow. Stops at the first blocking hit.
PedestrianSweep sweepPedestriansAhead(Game& game, const VehicleProxy& box, Vec3 from, Vec3 to, float heading,
                                      Vec3& velocity, float slow);

// One tick of a loop-road or bridge vehicle (path vehicles 10..19); list
// index is its own entry in the proxy list.
void drivePathVehicle(Game& game, PathVehicle& vehicle, ProxyList proxies, int count, int listIndex, float dt);

}
