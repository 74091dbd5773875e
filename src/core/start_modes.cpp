// The 32 start modes: the open city (0) and the fixed test scenes. Each mode
// starts from the default placement (car and player as the game constructs
// them) and changes only what it names.
#include <array>
#include <cmath>

#include "core/game.h"
#include "core/geography.h"
#include "core/reset_steps.h"
#include "core/roads.h"
#include "people/people.h"
#include "props/destruction.h"

namespace dv {

namespace {

// A mode that puts the player in the car, driving at a speed in a gear.
struct DrivingStart {
    int32_t mode;
    Vec3 position;
    float heading;
    float speed; // m/s along the heading
    int gear;
};

// One entry per mode. placeCarAndPlayer takes the matching entry and returns, so a mode listed
// here never reaches its switch. Each entry gives the car position, heading, speed in m/s and
// gear, and the player is always seated.
constexpr std::array<DrivingStart, 14> drivingStarts = {{
    {1, {4.6f, 0, -36}, 0, 32, 3},         // runover
    {2, {4.6f, 0, -181}, 0, 50, 5},        // crash
    {4, {4.6f, 0, -12}, 0, 9, 1},          // pursuit
    {6, {4.6f, 0, -30}, 0, 23, 3},         // push
    {7, {4.6f, 0, 561}, pi, 24, 3},        // coast
    {8, {154, 0, 216}, pi / 2, 19, 3},     // lake
    {9, {4.6f, 0, -24}, 0, 24, 3},         // weight
    {12, {4.6f, 0, -24}, 0, 9, 2},         // theft
    {16, {4.6f, 0, -150}, 0, 34, 4},       // death
    {21, {4.6f, 0, -30}, 0, 11, 2},        // corner
    {23, {4.6f, 0, -24}, 0, 14, 3},        // tumble
    {26, {4.6f, 0, -12}, 0, 15, 3},        // manhunt
    {27, {-1004.8f, 0, -1180}, 0, 12, 2},  // forest
    {29, {1105, 0, -284.8f}, pi / 2, 15, 3}, // causeway
}};

struct ScriptedWalker {
    Vec3 position;
    float heading;
};

// The scene's own pieces of the game, written once the mode is known.
struct Scene {
    // References into the entity store for the player's car and character, so writes through them
    // change the game directly.
    Game& game;
    Transform& car;
    Vehicle& vehicle;
    Transform& player;
    Character& character;
};

// Both position slots and both heading slots get the same values.
void setPose(Transform& t, Vec3 position, float heading) { t = Transform{position, position, heading, heading}; }

void drive(Scene& s, Vec3 position, float heading, float speed, int gear) {
    setPose(s.car, position, heading);
    s.vehicle.speed = speed;
    s.vehicle.gear = gear;
}

// Uses the car's current pose, so the car must be placed first.
void seatPlayer(Scene& s) {
    s.character.inVehicle = 1;
    setPose(s.player, s.car.position, s.car.heading);
}

void useType(Vehicle& v, int type) {
    v.type = type;
    v.paint = vehicleType(type).paint;
}

// Lying on a quarter or half turn, at rest there.
void rollOver(Vehicle& v, float angle) {
    // Roll, previous roll and rest roll are set equal, so the vehicle starts still, lying at that
    // angle.
    v.roll = angle;
    v.prevRoll = angle;
    v.restRoll = angle;
}

// Returns the slot that setVengeful, setGoal and makeOfficer then take.
int spawnWalker(Game& game, ScriptedWalker w) { return game.pedestrians.spawnScripted(w.position, w.heading); }

// Walks to the player's start point and stands there.
void holdAtPlayerStart(Game& game, int slot) { game.pedestrians.setGoal(slot, playerStart, 0); }

void makeOfficer(Game& game, int slot) { game.pedestrians.setOfficer(slot, true); }

// Scored by distance from a point 6.5 m east of the street at z -40, with
// distance along the street counting a fifth.
Vec3 lampPostApproach(const StaticWorld& world) {
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < world.lampPosts.size(); ++i) {
        const LampPost& post = world.lampPosts[i];
        Vec3 p = post.position;
        // Only posts with the arm along x, at x ≥ 0 and z between -70 and -30, count.
        if (!post.armAlongX || p.x < 0 || p.z < -70 || p.z > -30) continue;
        // Example: a post at x 7, z -45 scores 0.2 × 5 + 0.5 = 1.5; lower is better.
        float score = 0.2f * std::abs(p.z + 40) + std::abs(p.x - 6.5f);
        if (best < 0 || score < bestScore) {
            best = int(i);
            bestScore = score;
        }
    }
    // With no candidate post the car starts at a fixed point.
    if (best < 0) return {6.5f, 0, -12};
    Vec3 p = world.lampPosts[size_t(best)].position;
    // Heading 0 faces -z (see evergladesStartHeading), so the car starts 24 m before the post's z
    // and drives toward it.
    return {p.x, 0, p.z + 24};
}

// The first sampled x east of the city along z 4.6, at most 2232.
float cityEdgeX() {
    float x = 600;
    while (isCityGround({x, 0, 4.6f}) && x < 2232) x += 2;
    return x;
}

float evergladesStartHeading(Vec3 from) {
    Vec3 to = evergladesRoadPoint(12);
    // atan2(dx, -dz) makes heading 0 face -z and pi/2 face +x. Example: from the point 4 m along,
    // the point 12 m along is on the same first segment, 8 m further toward -x, so the heading is
    // atan2(-8, 0) = -pi/2.
    return std::atan2(to.x - from.x, -(to.z - from.z));
}

// Modes 17 and 18: one star, no patrol car for a minute, and the officer
// already aiming at the player.
void startArrest(Game& game, int officer) {
    setWantedLevel(game, 1);
    game.wanted.carSpawnTimer = 60;
    // An out-of-range slot, such as a negative one, keeps the wanted level and timer but starts no
    // pursuit.
    if (officer < 0 || officer >= pedestrianSlotCount) return;
    OfficerPursuit pursuit;
    pursuit.state = PursuitState::Pursue;
    // The pursuit is stored at the officer's slot index and also records that slot's serial.
    pursuit.pedSerial = game.pedestrians.slots[size_t(officer)].serial;
    game.pursuits[size_t(officer)] = pursuit;
}

// Runs after the car and player are posed and adds walkers, props, traffic and wanted state; modes
// not listed add nothing.
void setUpExtras(Scene& s, int32_t mode) {
    Game& game = s.game;
    PedestrianSystem& peds = game.pedestrians;
    switch (mode) {
    case 1:
        peds.spawnAt({4.6f, 0, -47}, 0, {0, 0, 0}, 0);
        spawnWalker(game, {{-2.7f, 0, -50}, -0.5f});
        break;
    case 3:
        for (int i = 0; i < 12; ++i) {
            float a = twoPi * float(i) / 12.0f;
            float r = 2.1f + 0.67f * float(i % 3);
            // Twelve walkers 30° apart around (0, -25), each facing its own angle, with the radius
            // cycling 2.1, 2.77 and 3.44 m. Example: i = 4 gives a = 2π/3 and r = 2.77.
            spawnWalker(game, {{r * std::cos(a), 0, r * std::sin(a) - 25}, a});
        }
        break;
    case 4:
        setWantedLevel(game, 2);
        spawnPoliceCar(game, true);
        break;
    case 6: {
        // Mode 6 uses the first path-vehicle slot, set moving at 6 m/s toward the junction at z
        // -72.
        PathVehicle& pv = game.pathVehicles[0];
        pv.active = 1;
        useType(pv.vehicle, 1);
        setPose(pv.transform, {3.2f, 0, -47}, 0);
        pv.vehicle.speed = 6;
        pv.junction = {0, 0, -72};
        break;
    }
    case 9: {
        struct Row {
            uint8_t kind;
            float z;
        };
        // Props of rising kind along x 4.6, spread over z -38 to -124, ahead of the car that mode
        // 9 starts at z -24 facing -z.
        constexpr Row rows[] = {{0, -38}, {0, -43}, {0, -48}, {1, -54}, {1, -61}, {2, -70},
                                {2, -77}, {3, -85}, {4, -91}, {5, -100}, {6, -124}};
        for (Row r : rows) spawnProp(game, r.kind, {4.6f, 0, r.z}, 0, -1, true);
        break;
    }
    case 11: {
        int a = spawnWalker(game, {{2, 0, -12.45f}, pi});
        peds.setVengeful(a, true);
        int b = spawnWalker(game, {{3.6f, 0, -12.2f}, pi / 2});
        peds.setVengeful(b, false);
        // Both walkers head for the player's start point, but only the first is vengeful.
        holdAtPlayerStart(game, a);
        holdAtPlayerStart(game, b);
        break;
    }
    case 12:
        peds.setVengeful(spawnWalker(game, {{4.6f, 0, -36}, pi / 2}), true);
        break;
    case 14:
        for (Vec3 p : {Vec3{8.6f, 0, -11}, Vec3{7.9f, 0, -16.5f}, Vec3{1.5f, 0, -17}, Vec3{-1, 0, -13}})
            spawnWalker(game, {p, pi / 2});
        break;
    case 15: {
        int a = spawnWalker(game, {{2, 0, -12.45f}, pi});
        peds.setVengeful(a, false);
        holdAtPlayerStart(game, a);
        int b = spawnWalker(game, {{-1.8f, 0, -14.5f}, 3 * pi / 4});
        makeOfficer(game, b);
        holdAtPlayerStart(game, b);
        break;
    }
    case 17:
    case 18: {
        int officer = spawnWalker(game, {{2, 0, -21}, 0});
        makeOfficer(game, officer);
        holdAtPlayerStart(game, officer);
        startArrest(game, officer);
        break;
    }
    case 19: {
        int officer = spawnWalker(game, {{2, 0, -12.25f}, 0});
        makeOfficer(game, officer);
        peds.setVengeful(officer, false);
        holdAtPlayerStart(game, officer);
        break;
    }
    case 23:
        spawnWalker(game, {{4.1f, 0, -44}, pi / 2});
        spawnWalker(game, {{5.6f, 0, -46.5f}, -pi / 2});
        spawnWalker(game, {{3.3f, 0, -50}, 0});
        break;
    case 26:
        setWantedLevel(game, 3);
        spawnPoliceCar(game, true);
        game.wanted.roadblockTimer = 1.5f;
        break;
    default:
        break;
    }
}

// The driving table is tried first, then the switch; a mode in neither keeps the default poses.
void placeCarAndPlayer(Scene& s, int32_t mode) {
    for (const DrivingStart& d : drivingStarts) {
        if (d.mode != mode) continue;
        drive(s, d.position, d.heading, d.speed, d.gear);
        seatPlayer(s);
        // Mode 16 also starts the player on 25 health.
        if (mode == 16) s.character.health = 25;
        return;
    }
    switch (mode) {
    case 5: // rollover
        useType(s.vehicle, 4);
        s.vehicle.damage = 0.22f;
        rollOver(s.vehicle, pi / 2);
        // The rolled car stays at the default car pose, and the player stands nearby on foot.
        setPose(s.player, {2.08f, 0, -13.45f}, 0);
        break;
    case 10: // boat
        useType(s.vehicle, speedboatType);
        setPose(s.car, {4.6f, -1.1f, 610}, pi);
        s.vehicle.speed = 6;
        seatPlayer(s);
        break;
    case 13: // post
        drive(s, lampPostApproach(s.game.world), 0, 15, 2);
        seatPlayer(s);
        break;
    case 14: // wreck
        s.vehicle.health = 0;
        s.vehicle.burnTime = -1.5f;
        s.vehicle.damage = 0.7f;
        s.vehicle.dents[0] = 0.6f;
        s.vehicle.dents[1] = 0.3f;
        s.vehicle.dents[2] = 0.4f;
        s.vehicle.dents[3] = 0.2f;
        setPose(s.player, {1.2f, 0, -6}, 0);
        break;
    case 20: // island
        // Heading pi/2 faces +x, so the car drives east toward the first non-city sample, 120 m
        // ahead, at 16 m/s, about 7.5 s.
        drive(s, {cityEdgeX() - 120, 0, 4.6f}, pi / 2, 16, 3);
        seatPlayer(s);
        break;
    case 22: // unflip
        useType(s.vehicle, 1);
        s.vehicle.damage = 0.18f;
        rollOver(s.vehicle, pi);
        seatPlayer(s);
        break;
    case 24: // sink
        useType(s.vehicle, speedboatType);
        setPose(s.car, {2032, -1.1f, -1200}, pi / 2);
        s.vehicle.speed = 12;
        seatPlayer(s);
        break;
    case 25: // drown
        setPose(s.car, playerCarStart, pi);
        // The car is left at the default car spot but turned to heading pi, while the player
        // starts swimming with little breath.
        setPose(s.player, {4.6f, -1, 726}, pi);
        s.character.swimming = 1;
        s.character.breath = 0.3f;
        break;
    case 28: { // everglades
        // The car starts 4 m along the road, with the road's raised height there, and faces the
        // point 12 m along.
        Vec3 p = evergladesRoadPoint(4);
        drive(s, p, evergladesStartHeading(p), 9, 2);
        seatPlayer(s);
        break;
    }
    case 30: // airport
        setPose(s.car, {-560, 0, -1660}, 0);
        setPose(s.player, {-654, 0, -1692}, 0);
        break;
    case 31: // sentinel
        setPose(s.car, {-112, 0, 1770}, 0);
        setPose(s.player, {-204, 0, 1703}, 0);
        break;
    default:
        break;
    }
}

}

// Both poses are reset to the defaults before placeCarAndPlayer, so a mode changes only what it
// sets. setUpExtras runs last, after the car and player are placed.
void applyStartMode(Game& game, int32_t mode) {
    EntityStore& e = game.entities;
    Scene s{game, *e.transform(e.playerVehicleId), *e.vehicle(e.playerVehicleId), *e.transform(e.playerCharacterId),
            *e.character(e.playerCharacterId)};
    setPose(s.car, playerCarStart, 0);
    setPose(s.player, playerStart, 0);
    placeCarAndPlayer(s, mode);
    setUpExtras(s, mode);
}

}
