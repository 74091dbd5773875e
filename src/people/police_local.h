#pragma once
// Pieces shared by the wanted level, the police cars and the officers on foot.
#include <cmath>

#include "core/math.h"
#include "people/police.h"
#include "ui/word_tables.h"

namespace dv {

struct Game;

constexpr float radioTime = 4; // s a radio line stays on screen
constexpr float gridStep = 72; // m between street intersections

// Rows of the radio table besides the five dispatch lines (rows 0..4, one per
// star level).
enum RadioRow : int {
    radioSearchBegins = 5,
    radioSpottedAgain = 6,
    radioSearchEnded = 7,
    radioRoadblock = 8,
    radioFootOfficer = 9,
    radioPit = 10,
};

// The row of the line announcing a rise to stars 1..5.
int dispatchLine(int stars);
void sayOnRadio(Game& game, int row);

// The died-or-arrested sequence starts as an arrest.
void arrestPlayer(Game& game);
// Makes the pedestrian an officer on foot with a fresh pursuit of the player.
void startOfficerPursuit(Game& game, int slot);

inline float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The street grid: intersections at multiples of 72 m, directions -z, +x, +z, -x.
Vec3 gridDirectionVector(int d);
Vec3 nearestIntersection(Vec3 p);
// City ground at the point and 6 m further in +z: a street a car may use.
bool onCityStreet(Vec3 p);
// The neighbouring intersection that leads best towards target, with a penalty
// for turning back against forward; from itself when none qualifies.
Vec3 nextIntersection(Vec3 from, Vec3 target, Vec3 forward);
// A fresh patrol car at the spot, responding, its first waypoint the
// intersection nearest to the point 20 m ahead.
void initPoliceUnit(PoliceUnit& unit, Vec3 position, float heading, int role);

}
