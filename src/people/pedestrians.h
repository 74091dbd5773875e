#pragma once
// The pedestrian population: 96 fixed slots with one brain each, the sidewalk
// navigation graph of the whole grid, the small event queues the per-tick
// update fills for the main thread, and the spawn and random state.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/math.h"
#include "vehicles/vehicle_proxy.h"

namespace dv {

struct StaticWorld;

constexpr int pedestrianSlotCount = 96;
constexpr int navGridSize = 62;
constexpr int navNodesPerCell = 8;
constexpr int navNodeCount = navGridSize * navGridSize * navNodesPerCell; // 30752
constexpr float navCellSize = 72.0f;     // m
constexpr float navGridOrigin = -2232.0f; // m, corner of cell (0, 0)
constexpr uint32_t pedestrianSeed = 397418;
constexpr uint64_t defaultPopulation = 56;
constexpr float pedestrianHealth = 135.0f;
constexpr float pedestrianWalkSpeed = 1.4f; // m/s

// Clothing colours; a spawn picks row (random & 7).
constexpr std::array<Vec3, 8> clothingPalette = {{
    {0.3f, 0.07f, 0.052f},
    {0.13f, 0.24f, 0.31f},
    {0.19f, 0.24f, 0.12f},
    {0.32f, 0.21f, 0.08f},
    {0.15f, 0.13f, 0.29f},
    {0.38f, 0.31f, 0.23f},
    {0.065f, 0.27f, 0.21f},
    {0.43f, 0.12f, 0.066f},
}};

struct WitnessReport {
    float level = 0;
    Vec3 position;
};

struct DiveRequest {
    int64_t pedestrian = 0;
    Vec3 direction; // unit, horizontal
};

struct ShoveEvent {
    int64_t shover = 0;
    int64_t victim = 0;
    Vec3 direction;          // unit, from shover to victim
    float closingSpeed = 0;  // m/s
};

// The activity a pedestrian chose in the last update.
enum class PedState : int32_t {
    Walking = 0,
    WaitingAtLight,
    Startled,
    Fleeing,
    Wary,
    Cowering,
    Reporting,
    Diving,
};

struct Pedestrian {
    Vec3 position;          // feet point, m
    Vec3 previousPosition;
    Vec3 velocity;          // m/s
    Vec3 clothing;          // a clothingPalette row
    float heading = 0;
    float previousHeading = 0;
    float walkPhase = 0;    // rad, -pi..pi
    float strideAmount = 0; // 0..1
    uint8_t active = 0;
    uint8_t down = 0;        // lying as a ragdoll or getting up
    uint8_t lyingSolid = 0;  // a down body that blocks others
    uint8_t riding = 0;      // sits in a vehicle
    PedState state = PedState::Walking;
    float alarmPose = 0;     // arms raised 0..1
    float temperament = 0.5f; // below 0.3 timid
    float reportingPose = 0; // phone to ear 0..1
    uint8_t vengeful = 0;
    float attackPose = 0;    // fist swing 0..1
    float shovePose = 0;     // 0..1
    int32_t serial = 0;      // unique per spawn
    float health = pedestrianHealth;
    uint8_t dead = 0;
    uint8_t officer = 0;     // a police officer on foot
    uint8_t guard = 0;       // a base guard
};

struct PedestrianBrain {
    std::vector<int32_t> path; // navigation node indices; emptied, never shrunk
    uint64_t pathCursor = 0;   // next node to reach
    int32_t node = -1;         // last node reached or the anchor; -1 none
    float walkSpeed = pedestrianWalkSpeed;
    float pauseTimer = 0;      // s; a scripted walker's stuck timer
    uint8_t scripted = 0;
    int32_t bridge = -1;       // bridge 0..5 of a bridge walker
    Vec3 origin;               // centre of a scripted pacer's beat
    Vec3 walkAxis;             // unit
    float offset = 0;          // m along the axis from the origin
    int32_t direction = 1;     // +1 or -1 along the axis
    float fearTimer = 0;
    float stuckTimer = 0;
    float startleTimer = 0;
    float fearLevel = 0;       // 0..1
    Vec3 fearSource;
    float witnessTimer = 0;
    float witnessLevel = 0;
    float diveCooldown = 0;
    float threatBuildUp = 0;   // s, at most 0.75
    float shoveCooldown = 0;
    Vec3 pushImpulse;          // m/s from bumps, applied next update
    float bumpAmount = 0;      // 0..0.75
    int32_t alarmTag = 0;
    uint8_t fleeing = 0;
    uint8_t hasGoal = 0;
    Vec3 goal;
    float goalSpeed = 0;       // m/s
};

// A node with no link is unusable and is never chosen.
struct NavNode {
    Vec3 position; // y from groundHeight
    std::array<int32_t, 4> links{};
    int32_t linkCount = 0;
};

// Working arrays of the path search, kept with the system so that a search
// inside the per-tick job allocates nothing once they have grown.
struct PathSearchScratch {
    struct OpenEntry {
        float f;
        float g;
        int32_t node;
    };
    std::vector<float> cost;
    std::vector<int32_t> cameFrom;
    std::vector<OpenEntry> open;
    // Nodes whose cost was written by the last search; only these are reset.
    std::vector<int32_t> touched;
    // Flee path candidates: the one just searched and the best so far.
    std::vector<int32_t> candidate;
    std::vector<int32_t> best;
};

struct PedestrianSystem {
    std::array<WitnessReport, 8> witnessQueue{};
    std::array<DiveRequest, 8> diveQueue{};
    std::array<ShoveEvent, 4> shoveQueue{};
    uint64_t witnessCount = 0;
    uint64_t diveCount = 0;
    uint64_t shoveCount = 0;
    uint64_t panicIndex = 0;   // slot examined for panic spreading last
    int32_t alarmSequence = 0; // tags witness alarms, one report per crime
    std::vector<NavNode> navGraph;
    std::array<Pedestrian, pedestrianSlotCount> slots{};
    std::array<PedestrianBrain, pedestrianSlotCount> brains{};
    uint64_t population = defaultPopulation; // slots from 0 the random spawner fills
    uint32_t random = pedestrianSeed;
    int32_t serialCounter = 0; // last serial handed out; never reset
    float spawnTimer = 0;
    uint8_t firstSpawnDone = 0;
    PathSearchScratch pathScratch;

    // Builds the navigation graph from the finished static world.
    explicit PedestrianSystem(const StaticWorld& world);

    void resetAll();
    // A pedestrian in the first free slot (else in place of the farthest
    // ordinary one), fleeing from the point when fear > 0; the slot or 96.
    int spawnAt(Vec3 position, float heading, Vec3 fleeFrom, float fear);
    // A scripted pacer that is never recycled; the slot or 96.
    int spawnScripted(Vec3 position, float heading);
    void teleport(int index, Vec3 position, float heading);
    bool boardVehicle(int index, Vec3 seat);
    void setGoal(int index, Vec3 target, float speed);
    void setVengeful(int index, bool flag);
    void setOfficer(int index, bool flag);
    void setAttackPose(int index, float amount);
    void knockDown(int index);
    // Frightens the standing pedestrians around a point (gunfire, blows,
    // impacts, horns); strength 0..1 sets the reach and the fear.
    void alarmNear(Vec3 position, float strength);
    bool applyDamage(int index, float amount);
};

// A vehicle box moving from one pose to the next, as the pedestrian sweep
// sees it; the span is the part of the tick the move covers.
struct VehicleSweep {
    Vec3 from;
    Vec3 to;
    float heading = 0;
    float halfWidth = 0;  // m, across the heading
    float halfLength = 0; // m, along the heading
    Vec3 velocity;        // m/s
    float spanStart = 0;  // 0..1
    float spanEnd = 1;
    float height = 0;     // m
    float yawRate = 0;    // rad/s
};

// A pedestrian struck by a sweep.
struct PedestrianHit {
    int32_t pedestrian = 0;
    Vec3 point;            // on the pedestrian's side, at bumper height
    Vec3 normal;           // unit, from the vehicle toward the pedestrian; horizontal for road vehicles
    float impactSpeed = 0; // m/s along the normal, the vehicle's turning included
    float fraction = 1;    // 0..1 of the move at the touch
    Vec3 position;         // the pedestrian's feet at the touch
    float heading = 0;     // the pedestrian's heading at the touch
};

// Sweeps a moving vehicle box against the active, standing pedestrians that
// ride in nothing; fills hits ordered by the time of the touch and returns
// their count.
int sweepVehicle(const PedestrianSystem& system, const VehicleSweep& sweep,
                 std::array<PedestrianHit, pedestrianSlotCount>& hits);
// True when the upright cylinder at point overlaps an active pedestrian not
// riding in a vehicle; skip names a slot to ignore (96 ignores none).
bool overlapsPedestrian(const PedestrianSystem& system, Vec3 point, float radius, int skip, float height);

// Spawning and choosing where to walk. The player position is the pose that
// stands for the player; proxies are the vehicles of this tick.
bool spawnPedNearPlayer(PedestrianSystem& system, const StaticWorld& world, int slot, Vec3 player,
                        std::span<const VehicleProxy> proxies);
bool spawnPedOnBridge(PedestrianSystem& system, const StaticWorld& world, int slot, Vec3 player);
// A path from the brain's node to a random node within two cells of it.
void pickWanderDestination(PedestrianSystem& system, PedestrianBrain& brain);
// Anchors the brain at the node nearest the position and picks, of three
// random paths, the one that ends farthest from its fear source.
void repathPed(PedestrianSystem& system, PedestrianBrain& brain, Vec3 position);

// Random numbers: xorshift32, then the new state is used.
uint32_t nextPedRandom(PedestrianSystem& system);
float pedRandomUnit(PedestrianSystem& system); // [0, 1)

void clearPedSlot(PedestrianSystem& system, int index);
void despawnPed(PedestrianSystem& system, int index);
void placePed(PedestrianSystem& system, int index, Vec3 position, bool solid);
void endPedChase(PedestrianSystem& system, int index);

bool popPedEvent(PedestrianSystem& system, int64_t& index, Vec3& direction);
bool popWitnessReport(PedestrianSystem& system, float& level, Vec3& position);
bool popShoveEvent(PedestrianSystem& system, ShoveEvent& event);

// Sidewalk navigation graph.
int navNodeIndex(int column, int row, int k);
// The grid column (of an x) or row (of a z) holding a coordinate, clamped to
// 0..61; a coordinate that is no number counts as 0.
int navCellCoordinate(float v);
void buildPedestrianNavGraph(std::vector<NavNode>& graph, const StaticWorld& world);
bool isWalkableLink(const StaticWorld& world, Vec3 from, Vec3 to);
int32_t nearestNavNode(const std::vector<NavNode>& graph, Vec3 point);
// A* from start to goal; empty when there is no path. Fills result in place.
void findPedPath(const std::vector<NavNode>& graph, int32_t start, int32_t goal, PathSearchScratch& scratch,
                 std::vector<int32_t>& result);
std::vector<int32_t> findPedPath(const std::vector<NavNode>& graph, int32_t start, int32_t goal);

}
