#pragma once
// A fresh game per test with short names for the player's records, and a way
// to see the calls of one tick.
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/step_trace.h"
#include "core/tick.h"

namespace dvtest {

inline std::unique_ptr<dv::Game> newGame() { return std::make_unique<dv::Game>(); }

inline dv::Transform& carPose(dv::Game& g) { return *g.entities.transform(g.entities.playerVehicleId); }
inline dv::Vehicle& car(dv::Game& g) { return *g.entities.vehicle(g.entities.playerVehicleId); }
inline dv::Transform& bodyPose(dv::Game& g) { return *g.entities.transform(g.entities.playerCharacterId); }
inline dv::Character& body(dv::Game& g) { return *g.entities.character(g.entities.playerCharacterId); }

// Puts the player in his car.
inline void seatPlayer(dv::Game& g) {
    body(g).inVehicle = 1;
    bodyPose(g).position = carPose(g).position;
}

// The calls one tick makes, by name.
inline std::vector<std::string> tracedTick(dv::Game& g, const dv::ControlInput& input) {
    std::vector<const char*> calls;
    dv::stepHooks.trace = &calls;
    try {
        dv::tick(g, input, dv::tickSeconds);
    } catch (...) {
        dv::stepHooks.trace = nullptr;
        throw;
    }
    dv::stepHooks.trace = nullptr;
    return {calls.begin(), calls.end()};
}

inline bool contains(const std::vector<std::string>& calls, const std::string& name) {
    for (const std::string& c : calls)
        if (c == name) return true;
    return false;
}

// A wall box (collider only) in the static world.
inline void addWall(dv::Game& g, dv::Vec3 min, dv::Vec3 max) { g.world.addCollider({min, max}); }

}
