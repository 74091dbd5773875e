// The career's step: charges for deaths and arrests, collects shells and
// sights, starts missions from their markers and runs them to their result,
// and plays the story lines.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/game.h"
#include "core/ground.h"
#include "gameplay/collectables.h"
#include "gameplay/gameplay.h"
#include "gameplay/loot.h"
#include "gameplay/missions.h"
#include "gameplay/road_graph.h"
#include "gameplay/story.h"
#include "people/people.h"

namespace dv {

namespace {

// Seconds a result stays set; updateCareer counts resultTime down to 0 each tick. Checkpoint
// results use the shorter checkpointSeconds instead.
constexpr float resultSeconds = 4;
constexpr float checkpointSeconds = 1.2f;
// Death and arrest charges are ceilings. charge takes at most what the player holds, so money
// never drops below 0 because of them.
constexpr int32_t deathCharge = 250;
constexpr int32_t arrestCharge = 400;
constexpr int32_t shellReward = 100;
constexpr int32_t allShellsBonus = 5000;
constexpr int32_t allMissionsBonus = 10000;
constexpr int32_t quietOperationBonus = 1200;
// Standing on a start marker this long, no faster than the walking limit, starts the mission.
constexpr float startHoldSeconds = 0.8f;
// Compared with the absolute speed of the player's vehicle. On foot the speed reads 0, so walking
// onto a marker always passes this check.
constexpr float startMaxSpeed = 3.5f; // m/s
// Start radii are horizontal only. A regatta marker on the water uses the wider
// regattaStartRadius.
constexpr float startRadius = 4.5f;   // m
constexpr float regattaStartRadius = 7;
constexpr float checkpointRadius = 9;
constexpr float regattaCheckpointRadius = 13;
// The out-of-vehicle counter returns to 0 on any tick that isPlayerInVehicle reports true, so this
// limits one continuous stretch on foot.
constexpr float maxOutOfVehicle = 8; // s
// A shell is picked up within 2.6 m horizontally and within shellHeightRange of the ground height
// beneath the shell.
constexpr float shellRadius = 2.6f;
constexpr float shellHeightRange = 3;
// A fixed water-level height used for a speedboat instead of a ground probe. The regatta rows put
// their start markers at this same -1.1.
constexpr float boatStartHeight = -1.1f;
// buildMissionRoute drops any point closer than this to the previous one, which removes the
// duplicate where a road leg ends on its goal.
constexpr float routePointSpacing = 0.05f; // m
// The tow truck at Dante's garage that a story scene sets on fire.
constexpr int towTruckType = 20;
// A Vec2 whose y holds the world z coordinate; setGarageOnFire compares it against position.z.
constexpr Vec2 burningGaragePoint{-1349, 1404};
constexpr float burningGarageRadius = 45;
// Health the truck is left with after its fire is put out.
constexpr float putOutHealth = 24;

// Distance in the x-z plane only. Markers, checkpoints and sights therefore match a player above
// or below them.
float horizontalDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Bounds-checked lookup. An index of -1 (no mission running) or any index past the table gives
// nullptr, which every caller treats as nothing to do.
const MissionDef* missionRow(int i) {
    const std::vector<MissionDef>& table = missionTable();
    return i >= 0 && size_t(i) < table.size() ? &table[size_t(i)] : nullptr;
}

// A row's storyStep indexes the scene list. Non-story rows hold -1 and so get nullptr.
const StoryScene* storyScene(const MissionDef& row) {
    const std::vector<StoryScene>& scenes = storyScenes();
    return row.storyStep >= 0 && size_t(row.storyStep) < scenes.size() ? &scenes[size_t(row.storyStep)] : nullptr;
}

// Overwrites all four result fields at once, so a later event in the same tick replaces an earlier
// one's result.
void setResult(Career& c, CareerResult code, int32_t amount, int32_t index, float seconds = resultSeconds) {
    c.resultCode = code;
    c.resultAmount = amount;
    c.resultIndex = index;
    c.resultTime = seconds;
}

void clearDialogue(Career& c) { c.dialogue = DialogueState{}; }

void showDialogue(Career& c, const std::vector<DialogueLine>& lines, bool holdsClock) {
    c.dialogue = DialogueState{&lines, 0, 0, uint8_t(holdsClock ? 1 : 0)};
}

// What every way out of a mission clears.
void clearRunState(Career& c, Game& game) {
    // Clearing activeMission is why endMission and completeMission record their result before
    // calling this.
    c.activeMission = -1;
    c.route = {};
    c.packItems.fill(0);
    c.camerasDisabled = 0;
    c.escapeRoute = 0;
    c.lootSpot = -1;
    c.lootHold = 0;
    // Rerun here so the sequence's carrying flag matches the cargo left after the run ends.
    recomputeCarriedLoot(c, game);
}

void unloadMissionCargo(const MissionDef& row, Game& game) {
    // Rows without cargo mass leave the vehicle alone. Otherwise the load is emptied from whatever
    // vehicle the player now holds.
    if (row.cargoMass <= 0) return;
    if (Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId)) car->cargoKg = 0;
}

// An index of -1 or any index out of range means no truck is burning.
TrafficCar* burningTruck(Career& c, Game& game) {
    return c.burningTruck >= 0 && c.burningTruck < trafficCarCount ? &game.trafficCars[size_t(c.burningTruck)]
                                                                    : nullptr;
}

// Ends the running mission with a failure, death or arrest code.
void endMission(Career& c, Game& game, CareerResult code) {
    // With no valid running mission, nothing happens, not even a result.
    const MissionDef* row = missionRow(c.activeMission);
    if (!row) return;
    unloadMissionCargo(*row, game);
    // Story rows also drop their dialogue and release the hold that setGarageOnFire put on the
    // truck.
    if (row->storyStep >= 0) {
        clearDialogue(c);
        if (TrafficCar* truck = burningTruck(c, game)) truck->vehicle.fuseHold = 0;
        c.burningTruck = -1;
    }
    // The result is recorded before clearRunState, because this reads activeMission and
    // clearRunState resets it.
    setResult(c, code, 0, c.activeMission);
    clearRunState(c, game);
}

// A world reset drops the running mission without a result.
void dropAfterReset(Career& c, Game& game) {
    // Unlike endMission, this sets no result and unloads no cargo. The death and arrest baselines
    // are resynced to the counters as they stand, so the reset itself is never charged.
    c.activeMission = -1;
    c.lootSpot = -1;
    c.packItems.fill(0);
    c.camerasDisabled = 0;
    c.escapeRoute = 0;
    c.lootHold = 0;
    recomputeCarriedLoot(c, game);
    c.route = {};
    c.lastDeaths = game.counters[Counter::playerDeaths];
    c.lastArrests = game.counters[Counter::arrests];
    clearDialogue(c);
    c.burningTruck = -1;
}

// Advances the story line on screen; a confirm press skips the line and is
// used up. Returns whether the press is still there for the later steps.
bool playDialogue(Career& c, float dt, bool confirm) {
    // With no lines showing, the press passes through untouched.
    if (!c.isDialogueActive()) return confirm;
    DialogueState& d = c.dialogue;
    d.lineTime += dt;
    if (confirm) {
        // Pushing the timer past any possible duration forces the advance below on this same tick.
        d.lineTime = 1e9f;
        confirm = false;
    }
    // At most one line advances per tick. For example, a 3.72 s line advances once lineTime
    // reaches 3.72, and the next line starts from 0.
    if (d.lineTime >= dialogueLineDuration((*d.lines)[size_t(d.index)])) {
        ++d.index;
        d.lineTime = 0;
    }
    // Clearing after the last line also ends holdsClock, so runMission resumes the mission timer.
    if (size_t(d.index) >= d.lines->size()) clearDialogue(c);
    return confirm;
}

// Example: with 180 in hand, a death charge takes 180; a negative balance gives 0. A running
// mission ends with this code. Otherwise the timer restarts only if a different code is showing,
// so a second death while Died is up keeps the timer running. Either way, the amount overwrites
// the 0 that endMission writes.
void charge(Career& c, Game& game, int32_t most, CareerResult code) {
    const int32_t amount = std::clamp(c.money, 0, most);
    c.money -= amount;
    c.dirty = 1;
    if (c.activeMission >= 0) {
        endMission(c, game, code);
    } else if (c.resultCode != code) {
        c.resultCode = code;
        c.resultIndex = -1;
        c.resultTime = resultSeconds;
    }
    c.resultAmount = amount;
}

// A counter below the remembered value (a counter reset) only lowers it.
bool counterRose(int32_t now, int32_t& remembered) {
    if (now < remembered) remembered = now;
    if (now <= remembered) return false;
    remembered = now;
    return true;
}

// Each counter is checked once per tick, so several deaths counted within one tick cost a single
// charge.
void chargeDeathsAndArrests(Career& c, Game& game) {
    if (counterRose(game.counters[Counter::playerDeaths], c.lastDeaths)) charge(c, game, deathCharge, ResultDied);
    if (counterRose(game.counters[Counter::arrests], c.lastArrests)) charge(c, game, arrestCharge, ResultArrested);
}

// Only indices present in both the shell table and the found flags are checked.
void collectShells(Career& c, Vec3 player) {
    const std::vector<Vec3>& shells = shellTable();
    const size_t n = std::min(shells.size(), c.shellsFound.size());
    for (size_t i = 0; i < n; ++i) {
        if (c.shellsFound[i]) continue;
        const Vec3 s = shells[i];
        // Only a player on the ground beside the shell picks it up, not one flying over.
        if (horizontalDistance(player, s) > shellRadius ||
            std::fabs(player.y - groundHeight({s.x, s.y + 50.0f, s.z})) > shellHeightRange)
            continue;
        c.shellsFound[i] = 1;
        addMoney(c, shellReward);
        c.dirty = 1;
        // A shell's result amount is the count found so far. The last shell instead reports this
        // shell's reward plus the all-shells bonus, 5100.
        const int found = countShellsFound(c);
        if (size_t(found) == shells.size()) {
            addMoney(c, allShellsBonus);
            setResult(c, ResultAllShells, shellReward + allShellsBonus, -1);
        } else {
            setResult(c, ResultShell, found, -1);
        }
    }
}

// Each sight pays once. Its result index is the sight's position in the table.
void visitSights(Career& c, Vec3 player) {
    const std::vector<Sight>& sights = sightsTable();
    const size_t n = std::min(sights.size(), c.sightsSeen.size());
    for (size_t i = 0; i < n; ++i) {
        if (c.sightsSeen[i] || horizontalDistance(player, sights[i].position) > sights[i].radius) continue;
        c.sightsSeen[i] = 1;
        addMoney(c, sights[i].reward);
        c.dirty = 1;
        setResult(c, ResultSight, sights[i].reward, int32_t(i));
    }
}

// Returns 0 on foot or when the player's vehicle id resolves to nothing.
float playerVehicleSpeed(const Game& game) {
    if (!game.isPlayerInVehicle()) return 0;
    const Vehicle* car = game.entities.vehicle(game.entities.playerVehicleId);
    return car ? std::fabs(car->speed) : 0.0f;
}

// Markers are ignored while the player is down, wanted, piloting an aircraft or not grounded.
bool mayStartMission(const Game& game) {
    return game.down.kind == DownKind::NotDown && game.wanted.stars == 0 && game.pilotedAircraft < 0 &&
           game.airborneMode == AirborneMode::Grounded;
}

// Non-story rows and step 0 are always open. Step k needs the row of step k-1 marked done. If no
// row tells step k-1, step k is open too.
bool unlockedIn(const Career& career, const std::vector<MissionDef>& table, int mission) {
    if (mission < 0 || size_t(mission) >= table.size()) return false;
    const int step = table[size_t(mission)].storyStep;
    if (step <= 0) return true;
    const int previous = storyRowIn(table, step - 1);
    if (previous < 0) return true;
    return size_t(previous) < career.missionsDone.size() && career.missionsDone[size_t(previous)] != 0;
}

// startHold builds only over consecutive qualifying ticks. Leaving every marker, moving too fast
// or the start gate closing resets it. The hold is not tied to one row, so overlapping markers
// share it.
void waitOnStartMarkers(Career& c, Game& game, Vec3 player, float dt) {
    const int row = mayStartMission(game) ? missionAtMarker(c, missionTable(), player) : -1;
    if (row < 0 || playerVehicleSpeed(game) > startMaxSpeed) {
        c.startHold = 0;
        return;
    }
    c.startHold += dt;
    // The comparison is strictly greater, so exactly 0.8 s does not start the mission yet.
    if (c.startHold > startHoldSeconds) {
        c.startHold = 0;
        startMission(c, game, row);
    }
}

// Called after the stage advances, so a cue's trigger names the stage just reached. If several
// cues share a trigger, the last one shown wins. These lines never hold the clock.
void playCues(Career& c, const MissionDef& row) {
    const StoryScene* scene = storyScene(row);
    if (!scene) return;
    for (const StoryCue& cue : scene->cues)
        if (cue.trigger == c.stage && !cue.lines.empty()) showDialogue(c, cue.lines, false);
}

// Races, regattas and deliveries: true when the mission was completed.
bool passCheckpoints(Career& c, Game& game, const MissionDef& row, Vec3 player) {
    // A stage past the last checkpoint leaves nothing to pass.
    if (size_t(c.stage) >= row.checkpoints.size()) return false;
    const float radius = row.kind == MissionKind::Regatta ? regattaCheckpointRadius : checkpointRadius;
    // Checkpoints count only from inside a vehicle, within a horizontal radius.
    if (!game.isPlayerInVehicle() || horizontalDistance(player, row.checkpoints[size_t(c.stage)]) >= radius)
        return false;
    ++c.stage;
    // Reaching a stage equal to the checkpoint count completes the mission. For example, a
    // delivery with one checkpoint completes on its first pass.
    if (size_t(c.stage) == row.checkpoints.size()) {
        completeMission(c, game);
        return true;
    }
    setResult(c, ResultCheckpoint, c.stage, c.activeMission, checkpointSeconds);
    playCues(c, row);
    return false;
}

// Order per tick: the timer, the operation hand-off, the vehicle check, progress, then timeout.
// Completion is checked before timeout, so finishing on the tick the time runs out still passes.
void runMission(Career& c, Game& game, Vec3 player, float dt) {
    const MissionDef* row = missionRow(c.activeMission);
    // An invalid index is dropped without a result.
    if (!row) {
        c.activeMission = -1;
        return;
    }
    if (!(c.isDialogueActive() && c.dialogue.holdsClock)) c.timeLeft -= dt;
    if (row->kind == MissionKind::Operation) {
        // Operations handle their own stages and timing. The vehicle and timeout checks below are
        // skipped for them.
        updateOperationMission(c, game, dt);
        return;
    }
    // Getaways allow leaving the car; other kinds with a mission vehicle fail after
    // maxOutOfVehicle seconds on foot.
    if (row->vehicleType >= 0 && row->kind != MissionKind::Getaway) {
        c.outOfVehicle = game.isPlayerInVehicle() ? 0.0f : c.outOfVehicle + dt;
        if (c.outOfVehicle > maxOutOfVehicle) {
            endMission(c, game, ResultFailed);
            return;
        }
    }
    if (row->kind == MissionKind::Getaway) {
        // Completes as soon as the wanted level that startMission raised falls to zero.
        if (game.wanted.stars == 0) {
            completeMission(c, game);
            return;
        }
    } else if (passCheckpoints(c, game, *row, player)) {
        return;
    }
    if (c.timeLeft <= 0) endMission(c, game, ResultFailed);
}

// The player's car becomes a fresh vehicle of the mission's type on the start
// marker, with the player at the wheel.
void seatInMissionVehicle(Game& game, const MissionDef& row, int mission) {
    EntityStore& e = game.entities;
    Vehicle car;
    initVehicle(car);
    car.type = row.vehicleType;
    // The paint seed comes from the mission index, e.g. mission 3 gives 22, so every start of a
    // mission passes the same seed.
    car.paint = pickPaint(row.vehicleType, unsigned(mission * 7 + 1));
    car.cargoKg = row.cargoMass;
    setVehicle(e, e.playerVehicleId, car);
    // The ground is probed from 50 m above the marker, while a speedboat takes the fixed water
    // height.
    const float y = row.vehicleType == speedboatType ? boatStartHeight
                                                     : groundHeight({row.start.x, row.start.y + 50.0f, row.start.z});
    const Vec3 p{row.start.x, y, row.start.z};
    const Transform pose{p, p, row.heading, row.heading};
    setTransform(e, e.playerVehicleId, pose);
    // A fresh character, marked as in a vehicle, is placed on the same pose as the car.
    Character driver;
    driver.inVehicle = 1;
    setCharacter(e, e.playerCharacterId, driver);
    setTransform(e, e.playerCharacterId, pose);
}

// The tow truck at Dante's garage catches fire and burns on without exploding.
void setGarageOnFire(Career& c, Game& game) {
    // The first tow truck within 45 m of the garage point is used. If none is there, burningTruck
    // stays at the -1 that startMission set.
    for (size_t i = 0; i < game.trafficCars.size(); ++i) {
        TrafficCar& car = game.trafficCars[i];
        const Vec3 p = car.transform.position;
        if (car.vehicle.type != towTruckType ||
            std::hypot(p.x - burningGaragePoint.x, p.z - burningGaragePoint.y) > burningGarageRadius)
            continue;
        // A wrecked truck is rebuilt with its paint kept, so the scene has a truck to set burning.
        if (car.vehicle.destroyed || car.vehicle.health <= 0) {
            const Vec3 paint = car.vehicle.paint;
            initVehicle(car.vehicle);
            car.vehicle.type = towTruckType;
            car.vehicle.paint = paint;
        }
        // The hold stays at 1 until putOutGarageFire or endMission clears it.
        car.vehicle.health = 0;
        car.vehicle.burnTime = 0;
        car.vehicle.fuseHold = 1;
        c.burningTruck = int32_t(i);
        return;
    }
}

void putOutGarageFire(Career& c, Game& game) {
    TrafficCar* truck = burningTruck(c, game);
    // A truck destroyed in the meantime is left as it is, but the index is dropped either way.
    if (truck && !truck->vehicle.destroyed) {
        truck->vehicle.burning = 0;
        truck->vehicle.fuseHold = 0;
        truck->vehicle.health = putOutHealth;
        truck->vehicle.burnTime = 0;
        truck->vehicle.puffAccumulator = 0;
    }
    c.burningTruck = -1;
}

// Sells the operation's pack into the cargo, each kind staying within its cap.
int32_t sellPack(Career& c) {
    // packItems is indexed in step with lootSpots. Each taken spot adds its value to its kind's
    // cargo up to the cap. For example, with a cap of 1000, 900 held and a value of 300, only 100
    // is added and counted in the returned total.
    int32_t secured = 0;
    for (size_t i = 0; i < lootSpots.size(); ++i) {
        if (!c.packItems[i]) continue;
        int32_t& held = c.cargo[size_t(lootSpots[i].cargoKind)];
        const int32_t added = std::min(lootSpots[i].value, maxCargo - held);
        held += added;
        secured += added;
    }
    return secured;
}

}

// Looks at the career's cargo counts, not the pack, so a run's pack alone does not set the flag.
void recomputeCarriedLoot(const Career& c, Game& game) {
    const bool carrying = std::any_of(c.cargo.begin(), c.cargo.end(), [](int32_t v) { return v > 0; });
    game.sequence.carryingCargo = carrying ? 1 : 0;
}

bool missionUnlocked(const Career& career, int mission) { return unlockedIn(career, missionTable(), mission); }

// When markers overlap, table order decides which mission is returned.
int missionAtMarker(const Career& career, const std::vector<MissionDef>& table, Vec3 player) {
    for (size_t i = 0; i < table.size(); ++i) {
        const float radius = table[i].kind == MissionKind::Regatta ? regattaStartRadius : startRadius;
        if (unlockedIn(career, table, int(i)) && horizontalDistance(player, table[i].start) < radius) return int(i);
    }
    return -1;
}

MissionRoute buildMissionRoute(const MissionDef& row) {
    MissionRoute route;
    if (row.kind != MissionKind::Race && row.kind != MissionKind::Regatta) return route;
    // Skips a point within 5 cm of the last one kept.
    auto append = [&](Vec2 p) {
        if (route.points.empty() || distance(route.points.back(), p) > routePointSpacing) route.points.push_back(p);
    };
    // Route points are Vec2 values whose y carries the world z.
    route.points.push_back({row.start.x, row.start.z});
    for (Vec3 checkpoint : row.checkpoints) {
        const Vec2 goal{checkpoint.x, checkpoint.z};
        if (row.kind == MissionKind::Race) {
            // Race legs follow the roads from the previous point. If routeTo fails, only the goal
            // is appended, giving a straight leg.
            NavRoute leg;
            leg.originX = route.points.back().x;
            leg.originZ = route.points.back().y;
            if (routeTo(leg, goal))
                for (Vec2 p : leg.points) append(p);
        }
        // The goal is always offered, so each stage end is the checkpoint itself. For example, a
        // start and two checkpoints with no road points give points start, c1, c2 and stageEnds 1,
        // 2.
        append(goal);
        route.stageEnds.push_back(route.points.size() - 1);
    }
    return route;
}

// The longer of the two texts decides, at 0.058 s per character plus 1.4 s, kept within 2.6 to 7
// s. For example, 40 characters give 3.72 s, 10 characters give 1.98 raised to 2.6, and 100
// characters give 7.2 cut to 7.
float dialogueLineDuration(const DialogueLine& line) {
    const size_t n = std::max(std::strlen(line.textPt), std::strlen(line.textEn));
    return std::clamp(float(n) * 0.058f + 1.4f, 2.6f, 7.0f);
}

void startMission(Career& c, Game& game, int mission) {
    const MissionDef* row = missionRow(mission);
    // An invalid index does nothing; the previous run state stays as it was.
    if (!row) return;
    c.activeMission = mission;
    c.stage = 0;
    c.timeLeft = row->timeLimit;
    c.outOfVehicle = 0;
    c.route = buildMissionRoute(*row);
    c.escapeRoute = 0;
    c.packItems.fill(0);
    c.camerasDisabled = 0;
    c.lootSpot = -1;
    c.lootHold = 0;
    recomputeCarriedLoot(c, game);
    // The operation's quiet bonus needs undetected still set at completion, so each run starts
    // undetected.
    c.undetected = 1;
    c.packValueSecured = 0;
    // The operation row carries -1 and keeps the player's current vehicle.
    if (row->vehicleType >= 0) seatInMissionVehicle(game, *row, mission);
    // runMission completes a getaway once this wanted level returns to zero.
    if (row->kind == MissionKind::Getaway) setWantedLevel(game, row->wantedStars);
    setResult(c, ResultStarted, 0, mission);
    if (const StoryScene* scene = storyScene(*row)) {
        // The clock waits while the intro is read.
        if (!scene->intro.empty()) showDialogue(c, scene->intro, true);
        // Reset only for story rows; endMission and completeMission clear it afterwards.
        c.burningTruck = -1;
        if (scene->burningGarage) setGarageOnFire(c, game);
    }
}

void completeMission(Career& c, Game& game) {
    const int i = c.activeMission;
    const MissionDef* row = missionRow(i);
    if (!row) return;
    // Replays pay a quarter by integer division, e.g. a reward of 1750 pays 437.
    const bool replay = size_t(i) < c.missionsDone.size() && c.missionsDone[size_t(i)] != 0;
    const int32_t paid = replay ? row->reward / 4 : row->reward;
    const bool operation = row->kind == MissionKind::Operation;
    // Paid only for an operation with cameras disabled and never detected, including on replays.
    const int32_t bonus = operation && c.camerasDisabled && c.undetected ? quietOperationBonus : 0;
    // This must run before clearRunState, which empties packItems.
    c.packValueSecured = operation ? sellPack(c) : 0;
    addMoney(c, int64_t(paid) + bonus);
    // The mission is marked before countDoneMissions, so it counts toward the full set.
    if (size_t(i) < c.missionsDone.size()) c.missionsDone[size_t(i)] = 1;
    c.dirty = 1;
    unloadMissionCargo(*row, game);
    if (const StoryScene* scene = storyScene(*row)) {
        if (!scene->outro.empty()) showDialogue(c, scene->outro, true);
        putOutGarageFire(c, game);
    }
    clearRunState(c, game);
    // The replay check comes first, so the all-missions bonus is paid only on the first completion
    // that fills the set.
    if (replay) {
        setResult(c, ResultPassedAgain, paid + bonus, i);
    } else if (size_t(countDoneMissions(c)) == missionTable().size()) {
        addMoney(c, allMissionsBonus);
        setResult(c, ResultAllMissions, paid + bonus + allMissionsBonus, i);
    } else {
        setResult(c, ResultPassed, paid + bonus, i);
    }
}

void abortMission(Career& c, Game& game, CareerResult code) {
    if (c.activeMission >= 0) endMission(c, game, code);
}

// Order matters. The rewind check runs first. The dialogue takes the confirm press before loot
// pickup sees it. Charges need no pose, so they run before the pose check. With no player pose,
// the rest of the tick is skipped.
void updateCareer(Career& c, Game& game, float dt, bool confirm) {
    if (!c.enabled) return;
    c.resultTime = std::max(c.resultTime - dt, 0.0f);
    // The game clock running backwards is taken as a world reset.
    if (c.lastClock > game.clock) dropAfterReset(c, game);
    confirm = playDialogue(c, dt, confirm);
    // Stored after the check, so the next tick compares against this tick's clock.
    c.lastClock = game.clock;
    chargeDeathsAndArrests(c, game);
    const Transform* pose = game.playerTransform();
    if (!pose) return;
    const Vec3 player = pose->position;
    collectShells(c, player);
    visitSights(c, player);
    updateLootPickup(c, game, dt, confirm);
    if (c.activeMission < 0) waitOnStartMarkers(c, game, player, dt);
    else runMission(c, game, player, dt);
}

}
