/*
 * Keeps the pedestrian slots and their brains, the random state, the nav graph and three event
 * queues. The constructor builds the nav graph from the static world and clears every slot.
 * clearPedSlot resets a pedestrian and its brain but keeps the path vector's storage. One xorshift
 * state, reseeded by resetAll, feeds every random draw. The members that take an index ignore
 * out-of-range indices, most also skip inactive slots, and the pop functions drain the dive,
 * witness and shove queues newest first.
 */
#include "people/pedestrians.h"

#include <algorithm>

namespace dv {

namespace {

bool validSlot(int index) { return index >= 0 && index < pedestrianSlotCount; }

void clearBrain(PedestrianBrain& brain) {
    // Emptying keeps the path's storage for the next walk.
    std::vector<int32_t> path = std::move(brain.path);
    path.clear();
    brain = PedestrianBrain{};
    brain.path = std::move(path);
}

void clearGoal(PedestrianBrain& brain) {
    brain.hasGoal = 0;
    brain.goal = {};
    brain.goalSpeed = 0;
}

// Treats the array as a stack: the count is capped at N, then decremented, and the entry at the
// new count is returned. A count of 5 reads queue[4] and leaves 4; with N = 8, a count of 11 reads
// queue[7] and leaves 7.
template <typename T, size_t N>
bool popNewest(std::array<T, N>& queue, uint64_t& count, T& out) {
    if (count == 0) return false;
    count = std::min<uint64_t>(count, N) - 1;
    out = queue[count];
    return true;
}

}

PedestrianSystem::PedestrianSystem(const StaticWorld& world) {
    buildPedestrianNavGraph(navGraph, world);
    for (int i = 0; i < pedestrianSlotCount; ++i) clearPedSlot(*this, i);
}

// A 32-bit xorshift with shifts 13, 17 and 5 on system.random, so every caller shares one sequence
// and results depend on the order of calls.
uint32_t nextPedRandom(PedestrianSystem& system) {
    uint32_t x = system.random;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    system.random = x;
    return x;
}

// The top 24 bits scaled by 2^-24 give a value in [0, 1) that a float holds exactly; the largest,
// 16777215 / 16777216, stays below 1.
float pedRandomUnit(PedestrianSystem& system) { return float(nextPedRandom(system) >> 8) * (1.0f / 16777216.0f); }

void clearPedSlot(PedestrianSystem& system, int index) {
    system.slots[size_t(index)] = Pedestrian{};
    clearBrain(system.brains[size_t(index)]);
}

void despawnPed(PedestrianSystem& system, int index) {
    if (validSlot(index)) clearPedSlot(system, index);
}

// Reseeding makes spawns after a reset replay the same random sequence; the nav graph is kept.
void PedestrianSystem::resetAll() {
    for (int i = 0; i < pedestrianSlotCount; ++i) clearPedSlot(*this, i);
    witnessCount = diveCount = shoveCount = 0;
    panicIndex = 0;
    alarmSequence = 0;
    spawnTimer = 0;
    firstSpawnDone = 0;
    random = pedestrianSeed;
}

// Dead or inactive pedestrians are ignored. Others stand up, leave any vehicle, lose goal, path,
// fear and scripting, find their nearest node again and pause 0.35 s.
void PedestrianSystem::teleport(int index, Vec3 position, float heading) {
    if (!validSlot(index)) return;
    Pedestrian& p = slots[size_t(index)];
    if (!p.active || p.dead) return;
    p.position = p.previousPosition = position;
    p.heading = p.previousHeading = heading;
    p.velocity = {};
    p.down = p.lyingSolid = p.riding = 0;
    p.walkPhase = p.strideAmount = 0;
    p.state = PedState::Walking;
    p.alarmPose = 0;
    p.attackPose = p.shovePose = 0;
    PedestrianBrain& b = brains[size_t(index)];
    clearGoal(b);
    b.path.clear();
    b.pathCursor = 0;
    b.node = nearestNavNode(navGraph, position);
    b.threatBuildUp = 0;
    b.fearTimer = 0;
    b.startleTimer = 0;
    b.scripted = 0;
    b.pauseTimer = 0.35f;
}

void placePed(PedestrianSystem& system, int index, Vec3 position, bool solid) {
    Pedestrian& p = system.slots[size_t(index)];
    p.previousPosition = p.position;
    p.position = position;
    p.lyingSolid = solid ? 1 : 0;
}

bool PedestrianSystem::boardVehicle(int index, Vec3 seat) {
    if (!validSlot(index)) return false;
    Pedestrian& p = slots[size_t(index)];
    if (!p.active || p.down || p.riding) return false;
    p.position = p.previousPosition = seat;
    p.velocity = {};
    p.riding = 1;
    return true;
}

// A negative speed becomes 0, and scripting is switched off so the goal takes over; the current
// path is left as it is.
void PedestrianSystem::setGoal(int index, Vec3 target, float speed) {
    if (!validSlot(index) || !slots[size_t(index)].active) return;
    PedestrianBrain& b = brains[size_t(index)];
    b.goal = target;
    b.hasGoal = 1;
    b.scripted = 0;
    b.witnessTimer = 0;
    b.startleTimer = 0;
    b.goalSpeed = std::max(speed, 0.0f);
}

// Only a goal holder loses its path, gets a 0.3 s pause and, when active, a fresh node; the attack
// pose is cleared in every case.
void endPedChase(PedestrianSystem& system, int index) {
    if (!validSlot(index)) return;
    Pedestrian& p = system.slots[size_t(index)];
    PedestrianBrain& b = system.brains[size_t(index)];
    if (b.hasGoal) {
        b.hasGoal = 0;
        b.goalSpeed = 0;
        b.path.clear();
        b.pathCursor = 0;
        b.pauseTimer = 0.3f;
        if (p.active) b.node = nearestNavNode(system.navGraph, p.position);
    }
    p.attackPose = 0;
}

void PedestrianSystem::setVengeful(int index, bool flag) {
    if (validSlot(index)) slots[size_t(index)].vengeful = flag ? 1 : 0;
}

void PedestrianSystem::setOfficer(int index, bool flag) {
    if (!validSlot(index)) return;
    slots[size_t(index)].officer = flag ? 1 : 0;
    if (flag) slots[size_t(index)].vengeful = 0;
}

void PedestrianSystem::setAttackPose(int index, float amount) {
    if (validSlot(index)) slots[size_t(index)].attackPose = clamp(amount, 0.0f, 1.0f);
}

void PedestrianSystem::knockDown(int index) {
    if (!validSlot(index)) return;
    Pedestrian& p = slots[size_t(index)];
    if (!p.active || p.riding) return;
    p.down = 1;
    p.velocity = {};
    p.reportingPose = 0;
    PedestrianBrain& b = brains[size_t(index)];
    b.witnessTimer = 0;
    b.pushImpulse = {};
    b.bumpAmount = 0;
}

// Negative amounts do no harm and health stops at 0. Only the call that kills returns true: health
// 30 hit for 50 drops to 0 and returns true, and later calls return false.
bool PedestrianSystem::applyDamage(int index, float amount) {
    if (!validSlot(index)) return false;
    Pedestrian& p = slots[size_t(index)];
    if (!p.active || p.dead) return false;
    p.health = std::max(p.health - std::max(amount, 0.0f), 0.0f);
    if (p.health > 0) return false;
    p.dead = 1;
    p.down = 1;
    p.velocity = {};
    p.reportingPose = 0;
    p.attackPose = 0;
    PedestrianBrain& b = brains[size_t(index)];
    b.witnessTimer = 0;
    clearGoal(b);
    return true;
}

bool popPedEvent(PedestrianSystem& system, int64_t& index, Vec3& direction) {
    DiveRequest request;
    if (!popNewest(system.diveQueue, system.diveCount, request)) return false;
    index = request.pedestrian;
    direction = request.direction;
    return true;
}

bool popWitnessReport(PedestrianSystem& system, float& level, Vec3& position) {
    WitnessReport report;
    if (!popNewest(system.witnessQueue, system.witnessCount, report)) return false;
    level = report.level;
    position = report.position;
    return true;
}

bool popShoveEvent(PedestrianSystem& system, ShoveEvent& event) {
    return popNewest(system.shoveQueue, system.shoveCount, event);
}

}
