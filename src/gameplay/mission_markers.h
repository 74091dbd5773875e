#pragma once
// The career's objects in the world as box instances (start rings,
// checkpoints, the operation's target, shells with their beams, loot caches)
// and the next turn on the running mission's route.
#include <cstdint>

#include "core/math.h"
#include "core/world_grid.h"

namespace dv {

struct MissionRoute;

// Twelve small boxes circling centre at radius, turning with time, and a post
// of postHeight (none at 0) in the middle at 75 % of the colour.
void addCheckpointRing(float time, InstanceList& list, Vec3 centre, float radius, Vec3 colour, float postHeight);
// One unturned box of the glowing material.
void pushMarkerBox(InstanceList& list, Vec3 position, Vec3 size, Vec3 colour);

enum MissionTurnKind : int32_t {
    turnStraight = 0,
    turnLeft = 1,
    turnRight = 2,
    turnBack = 3,
    turnFinish = 4, // straight on to the finish
};

struct MissionTurn {
    int32_t kind = turnStraight;
    float distance = 0; // m
    uint8_t valid = 0;
};

// The next turn within 250 m on the stage's part of the route, else straight
// on to the stage's last point.
MissionTurn nextMissionTurn(const MissionRoute& route, int32_t stage, float x, float z);

}
