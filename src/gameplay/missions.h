#pragma once
// The career's twenty missions: the fixed table, the queries over it and the
// run of a mission from its start marker to its result.
#include <cstdint>
#include <vector>

#include "core/math.h"
#include "gameplay/career.h"
#include "gameplay/gps.h"

namespace dv {

struct Game;

enum class MissionKind : uint8_t { Race = 0, Delivery, Regatta, Getaway, Operation };

struct MissionDef {
    const char* titlePt = "";
    const char* titleEn = "";
    const char* subtitlePt = "";
    const char* subtitleEn = "";
    MissionKind kind = MissionKind::Race;
    Vec3 start;                   // start marker, where the mission vehicle is placed
    float heading = 0;            // rad, of the mission vehicle at the start
    int32_t vehicleType = -1;     // given to the player at the start, -1 none
    std::vector<Vec3> checkpoints; // in order; a delivery's last one is the destination
    float timeLimit = 0;          // s
    int32_t reward = 0;           // dollars for the first completion
    int32_t wantedStars = 0;      // getaway: wanted level set at the start
    float cargoMass = 0;          // delivery: kg loaded into the vehicle
    int32_t storyStep = -1;       // story scene told with this mission, -1 none
};

// What the last career event was; the HUD shows it as a banner.
enum CareerResult : uint8_t {
    ResultNone = 0,
    ResultStarted = 1,
    ResultCheckpoint = 2,
    ResultPassed = 3,
    ResultFailed = 4,
    ResultShell = 5,
    ResultAllShells = 6,
    ResultAllMissions = 7,
    ResultDied = 8,
    ResultArrested = 9,
    ResultPassedAgain = 10,
    ResultSight = 11,
    ResultLoot = 12,
    ResultPackFull = 13,
};

// The twenty rows, built on first use (safe against concurrent first callers)
// and never changed; a row's index is the mission's identity everywhere.
const std::vector<MissionDef>& missionTable();

// Sum of the horizontal distances from the start through the points; 0 for none.
float polylineLength(Vec3 start, const std::vector<Vec3>& points);
// The first row that tells the story step, -1 none.
int missionForStoryStep(int step);
int storyRowIn(const std::vector<MissionDef>& table, int step);
// The first point of a stage of the route; a stage past the route's last
// starts where the route ends.
size_t stageStartIndex(const MissionRoute& route, int stage);
// The operation runs.
bool operationActive(const Career& career);

// A mission can be started: its row exists and its story step, if any, follows
// a completed one.
bool missionUnlocked(const Career& career, int mission);
// The first unlocked row of a table, in table order, whose start marker the
// player stands on (4.5 m, 7 m for a regatta), -1 none.
int missionAtMarker(const Career& career, const std::vector<MissionDef>& table, Vec3 player);
// Races follow the roads between checkpoints, regattas take straight legs,
// the other kinds draw no route.
MissionRoute buildMissionRoute(const MissionDef& row);
// Seconds a story line stays on screen, the same in both languages.
float dialogueLineDuration(const DialogueLine& line);

void startMission(Career& career, Game& game, int mission);
void completeMission(Career& career, Game& game);
// Ends the running mission with a result code; nothing when none runs.
void abortMission(Career& career, Game& game, CareerResult code);

// The loot-carried flag of the scripted sequence: any cargo kind above 0.
void recomputeCarriedLoot(const Career& career, Game& game);

// The operation's stage machine, once per tick while it runs.
void updateOperationMission(Career& career, Game& game, float dt);
// Where the operation's current stage leads; invalid unless it runs.
TargetPoint operationTarget(const Career& career, const Game& game);
// Taking a loot cache on the island, started by a confirm press.
void updateLootPickup(Career& career, Game& game, float dt, bool confirm);

}
