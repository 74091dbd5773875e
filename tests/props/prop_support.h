#pragma once
// What the prop tests share: an empty pool, an open stretch of flat street and
// a proxy list the tests fill themselves.
#include <algorithm>
#include <array>

#include "core/game.h"
#include "props/destruction.h"

namespace dvtest {

// A lane of the north-south street at x = 4.6: flat asphalt at height 0 with
// nothing standing within several metres (the weight scene drives down it).
constexpr dv::Vec3 openStreet{4.6f, 0.0f, -300.0f};
constexpr float tick = 1.0f / 120.0f;

using Proxies = std::array<dv::VehicleProxy, dv::maxVehicleProxies>;

// No prop, no streamed cell, the city's start mode.
inline void clearProps(dv::Game& game) {
    game.props.fill(dv::Prop{});
    std::fill(game.propCells.begin(), game.propCells.end(), false);
    game.startMode = 0;
}

// An awake prop of kind resting at (x, z), or with its centre at y when given.
inline dv::Prop& placeProp(dv::Game& game, uint8_t kind, dv::Vec3 at, float yaw = 0, bool asleep = false) {
    int slot = dv::spawnProp(game, kind, at, yaw, -1, asleep);
    return game.props[size_t(slot)];
}

// A proxy of an ordinary car at position, facing heading, moving along it.
inline dv::VehicleProxy carProxy(dv::Vec3 position, float heading, float speed) {
    dv::VehicleProxy p;
    p.position = position;
    p.heading = heading;
    p.velocity = dv::yawDirection(heading) * speed;
    return p;
}

}
