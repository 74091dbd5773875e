// What the dispatch sends besides chasing cars: two cars parked across the
// road ahead of the player, and an officer on foot who comes running.
#include <cmath>

#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "people/people.h"
#include "people/police_local.h"
#include "water/water.h"

namespace dv {

namespace {

// A roadblock node whose block point lies closer than this to the player's car, measured flat, is
// skipped. The cars would otherwise appear right in front of it.
constexpr float minRoadblockDistance = 70; // m from the player's car
constexpr float roadblockCarSpacing = 2.7f; // m from the centre of the road
constexpr float officerRadius = 0.32f;      // m
constexpr float officerHeight = 1.77f;      // m

// The box has a half-width of 1 m, a half-length of 2.2 m and a height of 1.6 m. This is the same
// room that police_units.cpp asks of a new patrol car.
bool carSpotFree(const Game& game, Vec3 spot, float heading) {
    return !game.world.boxBlocked(spot, 1.0f, 2.2f, heading, 1.6f);
}

// Returns -1 when all policeUnitCount slots are active.
int firstFreeUnit(const Game& game) {
    for (int i = 0; i < policeUnitCount; ++i)
        if (!game.policeUnits[size_t(i)].active) return i;
    return -1;
}

// Heading 0 faces -z, and angles grow towards +x. A target 5 m along +x gives atan2(5, 0) = pi/2.
float facing(Vec3 from, Vec3 to) { return std::atan2(to.x - from.x, -(to.z - from.z)); }

}

// Snaps the car's heading to the grid axis a it mostly follows. For f = (0.6, 0, -0.8), |z| wins
// and a = (0,0,-1). Base b is the intersection nearest the point 36 m ahead. Each candidate node
// lies k grid steps beyond b, and the block sits 16 m back from that node towards the player.
void setUpRoadblock(Game& game) {
    const Transform& car = *game.entities.transform(game.entities.playerVehicleId);
    const Vec3 f = yawDirection(car.heading);
    const Vec3 a = std::abs(f.x) > std::abs(f.z) ? Vec3{f.x >= 0 ? 1.0f : -1.0f, 0, 0}
                                                 : Vec3{0, 0, f.z >= 0 ? 1.0f : -1.0f};
    const Vec3 b = nearestIntersection(car.position + a * 36.0f);
    const Vec3 across{-a.z, 0, a.x};
    // Makes the cars face along "across", so they stand crosswise in the road. For a = (0,0,-1):
    // atan2(1, 0) = pi/2, which points to +x = across. The second car is turned by pi.
    const float heading = std::atan2(-a.z, -a.x);
    // Two steps ahead is tried first, then three, then one. The first node that passes every check
    // is used.
    for (int k : {2, 3, 1}) {
        const Vec3 node = b + a * (gridStep * float(k));
        const Vec3 p = node - a * 16.0f;
        if (!onCityStreet(node) || !onCityStreet(p) || waterAt(p, game.clock).valid ||
            flatDistance(p, car.position) < minRoadblockDistance)
            continue;
        const Vec3 spots[2] = {p + across * roadblockCarSpacing, p - across * roadblockCarSpacing};
        if (!carSpotFree(game, spots[0], heading) || !carSpotFree(game, spots[1], heading)) continue;
        // Both spots must already be free. Fewer than two cars are placed only when the unit slots
        // run out.
        int placed = 0;
        for (int car2 = 0; car2 < 2; ++car2) {
            const int index = firstFreeUnit(game);
            if (index < 0) break;
            PoliceUnit& unit = game.policeUnits[size_t(index)];
            initPoliceUnit(unit, spots[car2], heading + (car2 == 1 ? pi : 0.0f), 0);
            // The second car is the other model, so the block reads as two cars.
            unit.vehicle.type = car2 == 0 ? 1 : 5;
            // changeState reads these two fields. A player more than 18 m past roadblockPoint
            // along roadblockAxis releases the car.
            unit.roadblockPoint = p;
            unit.roadblockAxis = a;
            unit.waypoint = node;
            unit.state = PoliceState::Roadblock;
            ++placed;
        }
        if (placed > 0) {
            game.counters.add(Counter::roadblocks);
            sayOnRadio(game, radioRoadblock);
        }
        // Stops after the first node that passes the checks, even when no slot was free and
        // nothing was placed.
        return;
    }
}

// Tries 24 spots around the player's nearest intersection. Each spot is 36 to 46 m along direction
// d and 5.5, 8.5 or 11.5 m along e, and it must lie 26 to 70 m from the player. For i = 5: d = +x,
// e = +z, extra = 35 % 11 = 2, so the spot is c + 38 m in x + 5.5 m in z.
void dispatchFootOfficer(Game& game) {
    const Transform* t = game.playerTransform();
    // Without a player transform, distances are measured from the origin.
    const Vec3 player = t ? t->position : Vec3{};
    const Vec3 c = nearestIntersection(player);
    bool found = false;
    Vec3 chosen;
    for (int i = 0; i < 24; ++i) {
        const Vec3 d = gridDirectionVector(i % 4);
        const Vec3 e = gridDirectionVector(i / 4 + 1);
        const float sideways = 5.5f + 3.0f * float(i / 8);
        const float extra = float((7 * i) % 11);
        Vec3 spot = c + d * (36.0f + extra) + e * sideways;
        const float reach = flatDistance(spot, player);
        if (reach < 26.0f || reach > 70.0f || !isCityGround(spot) || waterAt(spot, game.clock).valid) continue;
        spot.y = groundHeight(spot);
        if (game.world.overlapsCapsule(spot, officerRadius, officerHeight, true) ||
            overlapsPedestrian(game.pedestrians, spot, 0.6f, pedestrianSlotCount, officerHeight))
            continue;
        // An officer who comes round a corner is better than one appearing in view.
        const bool hidden =
            game.world.castSegment(spot + Vec3{0, 1.5f, 0}, player + Vec3{0, 1.5f, 0}, 0.05f) < 0.999f;
        // The first spot hidden from the player wins outright. Otherwise the first valid visible
        // spot is kept as a fallback.
        if (hidden || !found) chosen = spot;
        found = true;
        if (hidden) break;
    }
    if (!found) return;
    // spawnAt reports failure with a slot index of pedestrianSlotCount or more.
    const int slot = game.pedestrians.spawnAt(chosen, facing(chosen, player), chosen, 0);
    if (slot >= pedestrianSlotCount) return;
    startOfficerPursuit(game, slot);
    game.counters.add(Counter::footOfficersDispatched);
    sayOnRadio(game, radioFootOfficer);
}

}
