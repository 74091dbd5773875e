#pragma once
#include "core/game.h"
#include "core/ground.h"

namespace dvtest {

// Moves a body to a spot as a teleport: the previous pose is set too, so the
// next tick's sweeps and interpolation start there instead of crossing the
// island from where it stood.
inline void putAt(dv::Transform& t, dv::Vec3 p, float heading = 0.0f) {
    t.position = t.previousPosition = p;
    t.heading = t.previousHeading = heading;
}

// The player on foot at a spot, keeping his heading.
inline void standPlayerAt(dv::Game& game, dv::Vec3 p) {
    dv::Transform& t = *game.entities.transform(game.entities.playerCharacterId);
    t.position = t.previousPosition = p;
}

// No pedestrian and no lying body anywhere, and none spawned by the
// pedestrian update.
inline void clearPeople(dv::Game& game) {
    game.pedestrians.population = 0;
    game.pedestrians.resetAll();
    for (int i = 0; i < dv::pedestrianSlotCount; ++i) game.pedRagdolls[size_t(i)].reset();
}

// The default scene with nobody about: no pedestrians (and none spawning), no
// lying bodies, no path vehicles, the player on his feet, so a test places
// exactly whom it needs.
inline void resetQuietCity(dv::Game& game) {
    game.resetWorld(0);
    clearPeople(game);
    game.playerRagdoll.reset();
    for (dv::PathVehicle& v : game.pathVehicles) v.active = 0;
}

// The point moved up or down onto the ground.
inline dv::Vec3 onGround(dv::Vec3 p) {
    p.y = dv::groundHeight(p);
    return p;
}

// The traffic cars parked in a row far from the player's start, out of any
// test's way.
inline void parkTrafficFarAway(dv::Game& game) {
    for (int i = 0; i < dv::trafficCarCount; ++i)
        putAt(game.trafficCars[size_t(i)].transform, {600.0f + 9.0f * float(i), 0.0f, -600.0f});
}

}
