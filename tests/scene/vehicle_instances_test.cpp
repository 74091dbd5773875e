/*
 * Tests how a vehicle becomes a list of drawable instances. Each test builds a Vehicle with
 * ofType, changes its damage or the shared game state, and calls draw, which runs
 * emitVehicleInstances for a vehicle at the origin with heading 0. The checks pick instances out
 * by mesh slot, by tint colour (xyz), by the material number held in tint.w, or by the length of a
 * model-matrix column, which is the scale along that axis. The fixture works on one shared game.
 * After each test, TearDown calls resetWorld(0) and turns pack models back on. PackCarType and
 * doorOpenings are checked by calling them directly, without drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/game.h"
#include "scene/model_catalog.h"
#include "scene/scene_drawing.h"
#include "scene/vehicle_models.h"
#include "support/math_expect.h"
#include "support/shared_game.h"
#include "vehicles/body_pose.h"

using namespace dv;

namespace {

// Value-initialised, so only the type and the police flag differ from a default vehicle; every
// test adds the damage or motion it needs on top.
Vehicle ofType(int type, bool police = false) {
    Vehicle v{};
    v.type = type;
    v.isPolice = police ? 1 : 0;
    return v;
}

Vec3 colour(const Instance& i) { return {i.tint.x, i.tint.y, i.tint.z}; }
// Elements 12 to 14 are where the model matrix keeps its translation, so this is the instance's
// position.
Vec3 centre(const Instance& i) { return {i.model[12], i.model[13], i.model[14]}; }
// Column c occupies elements 4c to 4c+2. Its length is the instance's scale along its own axis c,
// which the tests use to tell sizes and stretches apart.
Vec3 columnOf(const Instance& i, int c) { return {i.model[4 * c], i.model[4 * c + 1], i.model[4 * c + 2]}; }
// The 1e-4 tolerance absorbs float rounding in tints that the drawing code computes, such as mixes
// of the paint.
bool sameColour(const Instance& i, Vec3 c) { return distance(colour(i), c) < 1e-4f; }
// The full edge length of a box along its own x axis.
float sizeX(const Instance& i) { return length(columnOf(i, 0)); }

// Counts the instances that pass the rule; it is used to find parts by colour, material, mesh slot
// or size.
int countIf(const InstanceList& list, const std::function<bool(const Instance&)>& rule) {
    return int(std::count_if(list.begin(), list.end(), rule));
}

class VehicleInstances : public dvtest::SharedGameTest<VehicleInstances> {
protected:
    // Runs after each test, because the cases below change the shared game (pack models, player
    // state, clock, wanted stars, climb and theft blends).
    void TearDown() override {
        game->resetWorld(0);
        game->usePackModels = true;
    }
    static Character& player() { return *game->entities.character(game->entities.playerCharacterId); }

    // Draws into a fresh list, so the result holds only this vehicle. Slot 0 behaves as the
    // player's own vehicle in the cases below (driver, cockpit, pull-outs). A non-null path marks
    // the vehicle as path traffic.
    static InstanceList draw(const Vehicle& v, bool detail, int slot, const PathVehicle* path = nullptr,
                             bool firstPerson = false) {
        InstanceList list;
        VehicleDrawContext context{1.0f, firstPerson, game, &list, 0.0f};
        emitVehicleInstances(context, vehicleBaseMatrix(Vec3{}, 0.0f), v, detail, slot, path);
        return list;
    }
};

}

// Pack car index for a type and police flag. Type 9 maps to pack car 0 as a plain car but to 15 as
// police, and a police type 3 also maps to 15. Types 10, 12, 16, negative and 23 have none (-1).
TEST(PackCarType, TypesToPackCars) {
    struct Case {
        int type;
        bool police;
        int packCar;
    };
    const Case cases[] = {
        {0, false, 0},  {8, false, 8},   {9, false, 0},  {9, true, 15},  {3, true, 15},  {10, false, -1},
        {12, true, -1}, {16, false, -1}, {17, false, 9}, {17, true, 9},  {22, false, 14}, {-1, false, -1},
        {23, false, -1},
    };
    // The type is streamed so that a failing row can be found.
    for (const Case& c : cases) EXPECT_EQ(packCarType(ofType(c.type, c.police)), c.packCar) << c.type;
}

TEST_F(VehicleInstances, SportsCarAtRestIsThirteenPartsFittedToItsWheelsAndEleven) {
    Vehicle car = ofType(0);
    InstanceList list = draw(car, true, 5);
    // A pack car draws its parts first and eleven more instances after them: 13 + 11 = 24.
    ASSERT_EQ(list.size(), 24u);
    // Body first, tinted with the paint through the negative-red rule.
    EXPECT_EQ(list[0].meshSlot, 34);
    expectNear(colour(list[0]), {-1.88f, 0.16f, 0.45f});
    EXPECT_EQ(list[0].tint.w, 3.0f);
    // Pack car 0's parts sit at consecutive mesh slots from 34. With 13 parts per car, pack car n
    // starts at 34 + 13n; for example, the police pack car 15 starts at 34 + 195 = 229, as in the
    // table below.
    for (int p = 0; p < packCarPartCount; ++p) EXPECT_EQ(list[size_t(p)].meshSlot, 34 + p) << p;
    // Each pack wheel's own centre lands on its simulated axle.
    const int quadrantWheel[4] = {0, 2, 1, 3};
    for (int q = 0; q < 4; ++q) {
        const Instance& wheel = list[size_t(PartWheelFL + q)];
        // The model row of a part is the car's firstModel plus the part's index.
        const ModelInfo& row = modelInfo(uint8_t(packCarInfo(0).firstModel + PartWheelFL + q));
        // The centre of the wheel model's bounds, carried through the instance matrix into world
        // space, is where the hub is drawn.
        Vec3 hub = transformPoint(wheel.model, (row.boundsMin + row.boundsMax) * 0.5f);
        Vec3 axle = vehiclePartPose(car, wheelPartBit(quadrantWheel[q])).position;
        expectNear(hub, axle, 1e-4f);
    }
}

TEST_F(VehicleInstances, DentsMakeThePackCarLowerAndShorter) {
    Vehicle car = ofType(1);
    Vehicle dented = car;
    dented.dents[0] = 1.0f;
    dented.dents[1] = 1.0f;
    // Element 0 is the body, as the first test shows.
    const Instance a = draw(car, true, 5)[0];
    const Instance b = draw(dented, true, 5)[0];
    // Full dents on both sides scale the body to 0.90 of its height (column 1) and 0.81 of its
    // length (column 2), and leave its width unchanged.
    EXPECT_NEAR(length(columnOf(b, 1)) / length(columnOf(a, 1)), 0.90f, 1e-4f);
    EXPECT_NEAR(length(columnOf(b, 2)) / length(columnOf(a, 2)), 0.81f, 1e-4f);
    EXPECT_NEAR(length(columnOf(b, 0)) / length(columnOf(a, 0)), 1.0f, 1e-5f);
}

// When count is 0, the list size is left unchecked. A first mesh of 1 marks the classic box
// drawing, 34 onward a pack car. The player's own car seen in first person draws only its 15
// cockpit instances.
TEST_F(VehicleInstances, TheLookFollowsTypeSwitchAndState) {
    struct Case {
        const char* name;
        int type;
        bool police, pack, burnt, detail, firstPerson, inVehicle;
        int slot;
        size_t count;
        int firstMesh;
    };
    const Case cases[] = {
        {"pack sports car", 0, false, true, false, true, false, false, 5, 24, 34},
        {"classic cars", 0, false, false, false, true, false, false, 5, 0, 1},
        {"burnt out", 0, false, true, true, true, false, false, 5, 0, 1},
        {"no pack car for its type", 10, false, true, false, true, false, false, 5, 0, 1},
        {"police pack car", 3, true, true, false, true, false, false, 5, 0, 34 + 13 * 15},
        {"box car far away", 0, false, false, false, false, false, false, 5, 9, 1},
        {"police box car far away", 0, true, false, false, false, false, false, 5, 10, 1},
        {"own car in first person", 0, false, true, false, true, true, true, 0, 15, 1},
        {"own car, player on foot", 0, false, true, false, true, true, false, 0, 24, 34},
        {"another car in first person", 0, false, true, false, true, true, true, 5, 24, 34},
    };
    for (const Case& c : cases) {
        // Every case sets each shared field it depends on, because the state stays changed from
        // one case to the next.
        game->usePackModels = c.pack;
        player().inVehicle = c.inVehicle ? 1 : 0;
        Vehicle v = ofType(c.type, c.police);
        v.destroyed = c.burnt ? 1 : 0;
        InstanceList list = draw(v, c.detail, c.slot, nullptr, c.firstPerson);
        ASSERT_FALSE(list.empty()) << c.name;
        if (c.count) {
            EXPECT_EQ(list.size(), c.count) << c.name;
        }
        EXPECT_EQ(list[0].meshSlot, c.firstMesh) << c.name;
    }
}

TEST_F(VehicleInstances, OnlyThePlayersBoatCarriesADriver) {
    Vehicle boat = ofType(speedboatType);
    // The size of the boat's list before the player is put in a vehicle, used as the baseline.
    size_t empty = draw(boat, true, 0).size();
    player().inVehicle = 1;
    // A driver (two more instances) appears only in slot 0 and only while the player is in a
    // vehicle. Slot 3 keeps the baseline.
    EXPECT_EQ(draw(boat, true, 0).size(), empty + 2);
    EXPECT_EQ(draw(boat, true, 3).size(), empty);
    boat.windscreenBroken = 1;
    // Breaking the windscreen removes one instance from the boat.
    EXPECT_EQ(draw(boat, true, 3).size(), empty - 1);
}

TEST_F(VehicleInstances, BurntOutBoxCarLosesItsGlassLampsAndTrim) {
    const Vec3 whitewall{0.8f, 0.8f, 0.77f}, plate{0.77f, 0.75f, 0.64f}, pipe{0.32f, 0.36f, 0.38f};
    const Vec3 greyRim{0.2233f, 0.2541f, 0.2695f};
    game->usePackModels = false;
    Vehicle sedan = ofType(1);
    InstanceList intact = draw(sedan, true, 5);
    sedan.destroyed = 1;
    // One wheel comes off, so the burnt car has three rims in place of four.
    sedan.detachedParts = WheelRearRight;
    InstanceList burnt = draw(sedan, true, 5);
    // The trim colour mixes a near-black with 8% of the paint, taking 0.35 of the way towards the
    // latter.
    Vec3 trim = mix(Vec3{0.03f, 0.027f, 0.025f}, sedan.paint * 0.08f, 0.35f);
    // Material numbers are compared through tint.w. The intact car has material 5 and the burnt
    // one has neither 5 nor 6.
    auto material = [](int m) { return [m](const Instance& i) { return i.tint.w == float(m); }; };
    auto tinted = [](Vec3 c) { return [c](const Instance& i) { return sameColour(i, c); }; };
    EXPECT_EQ(countIf(intact, tinted(whitewall)), 4);
    EXPECT_GT(countIf(intact, material(5)), 0);
    EXPECT_GT(countIf(intact, tinted(plate)), 0);
    for (int m : {5, 6}) EXPECT_EQ(countIf(burnt, material(m)), 0) << m;
    for (Vec3 c : {whitewall, plate, pipe}) EXPECT_EQ(countIf(burnt, tinted(c)), 0);
    EXPECT_EQ(countIf(burnt, tinted(greyRim)), 3);
    // The front body panel and the stub of the lost wheel take the trim colour.
    EXPECT_TRUE(sameColour(burnt[1], trim));
    EXPECT_EQ(countIf(burnt, [&](const Instance& i) { return sameColour(i, trim) && i.meshSlot == 4; }), 1);
    // The police car's and the taxi's door stripes burn off with the paint.
    auto stripe = [](const Instance& i) { return std::abs(length(columnOf(i, 2)) - 1.02f) < 1e-4f; };
    // v is a copy, so setting destroyed only affects this loop pass.
    for (Vehicle v : {ofType(7), ofType(1, true)}) {
        EXPECT_EQ(countIf(draw(v, true, 5), stripe), 2) << v.type;
        v.destroyed = 1;
        EXPECT_EQ(countIf(draw(v, true, 5), stripe), 0) << v.type;
    }
}

TEST_F(VehicleInstances, ABrokenWindscreen) {
    struct Case {
        const char* name;
        int type;
        bool pack;
        // The change is measured as the size when broken minus the size when whole. Remnants are
        // counted by material 12.
        int change, remnants; // instances added by the break, glass remnants left
    };
    // Left out of the boat, the bus and the pack car; the box car keeps its
    // frame and two remnants; the truck loses its pane and centre strip.
    const Case cases[] = {
        {"boat", speedboatType, true, -1, 0}, {"bus", 16, true, -1, 0},   {"pack car", 1, true, -1, 0},
        {"box car", 1, false, 4, 2},          {"box truck", 13, true, -2, 0},
    };
    for (const Case& c : cases) {
        game->usePackModels = c.pack;
        Vehicle v = ofType(c.type);
        // The baseline is drawn before the break, from the same vehicle, so only the windscreen
        // differs between the two lists.
        size_t whole = draw(v, true, 5).size();
        v.windscreenBroken = 1;
        InstanceList broken = draw(v, true, 5);
        EXPECT_EQ(int(broken.size()) - int(whole), c.change) << c.name;
        EXPECT_EQ(countIf(broken, [](const Instance& i) { return i.tint.w == 12.0f; }), c.remnants) << c.name;
    }
}

// The cockpit hangs on the same leaning, shaking body as the first-person
// eye, so the steering wheel stays centred ahead of the driver whatever the
// body does.
TEST_F(VehicleInstances, TheCockpitLeansWithTheBodyAheadOfTheEye) {
    // Non-zero pitch, roll, shake, terrain pitch and ride height make the check depend on the
    // body's pose, not on a level car at rest.
    player().inVehicle = 1;
    Vehicle car = ofType(5);
    car.bodyPitch = 0.3f;
    car.bodyRoll = -0.4f;
    car.shake = 1.2f;
    car.shakePhase = 0.9f;
    car.roll = car.prevRoll = 0.8f;
    car.terrainPitch = 0.2f;
    car.rideHeight = car.prevRideHeight = 0.2f;
    // The player's own car (slot 0) in first person draws only its 15 cockpit instances.
    InstanceList list = draw(car, true, 0, nullptr, true);
    ASSERT_EQ(list.size(), 15u);
    Transform at;
    Mat4 body = vehicleMatrix(at, car);
    // The eye is the driver's seat offset carried through the posed body matrix.
    Vec3 eye = transformPoint(body, driverSeatOffset(car));
    // Forward is the negated third column of the body matrix, which is the body's -z axis.
    Vec3 forward = -normalize(Vec3{body[8], body[9], body[10]});
    Vec3 rim{};
    for (size_t k = 0; k < list.size(); ++k) {
        Vec3 d = centre(list[k]) - eye;
        // Every cockpit instance lies within 1 unit of the eye and more than 0.4 ahead of it along
        // forward.
        EXPECT_LT(length(d), 1.0f) << k;
        EXPECT_GT(dot(d, forward), 0.4f) << k;
        // Instances 3 to 14 are the twelve pieces of the rim. Dividing each by 12 gives their mean
        // centre.
        if (k >= 3) rim = rim + centre(list[k]) / 12.0f;
    }
    // The mean centre is fixed in body space at the seat offset plus (0, -0.3, -0.49), so it moves
    // with every lean and shake.
    expectNear(rim, transformPoint(body, driverSeatOffset(car) + Vec3{0.0f, -0.3f, -0.49f}), 1e-4f);
}

TEST_F(VehicleInstances, BoxCarWheelsByType) {
    const Vec3 chrome{0.29f, 0.33f, 0.35f};
    struct Case {
        int type;
        bool burnt;
        int whitewalls, rims, hubs, spokes, caps;
    };
    // Whitewalls only on the saloon, wagon and taxi; spokes on the sports
    // car, SUV and coupe; every attached wheel a rim, hub and cap.
    const Case cases[] = {
        {1, false, 4, 4, 4, 0, 4}, {4, false, 4, 4, 4, 0, 4}, {7, false, 4, 4, 4, 0, 4}, {0, false, 0, 4, 4, 12, 4},
        {5, false, 0, 4, 4, 12, 4}, {9, false, 0, 4, 4, 12, 4}, {2, false, 0, 4, 4, 0, 4},  {7, true, 0, 4, 4, 0, 4},
    };
    // Only the box drawing has these wheel pieces, so pack models stay off for every case.
    game->usePackModels = false;
    for (const Case& c : cases) {
        Vehicle v = ofType(c.type);
        v.destroyed = c.burnt ? 1 : 0;
        InstanceList list = draw(v, true, 5);
        // A burnt car's rims take the same grey as the rims in the burnt-car test above.
        Vec3 rim = c.burnt ? Vec3{0.2233f, 0.2541f, 0.2695f} : Vec3{0.7f, 0.72f, 0.75f};
        const Vec3 dark{0.044f, 0.052f, 0.056f};
        EXPECT_EQ(countIf(list, [](const Instance& i) { return sameColour(i, {0.8f, 0.8f, 0.77f}); }), c.whitewalls)
            << c.type;
        EXPECT_EQ(countIf(list, [&](const Instance& i) { return sameColour(i, rim) && i.meshSlot == 4; }), c.rims)
            << c.type;
        EXPECT_EQ(countIf(list,
                          [&](const Instance& i) {
                              // Hubs are dark instances of mesh 4 that are 0.015 wide, one per
                              // wheel.
                              return sameColour(i, dark) && i.meshSlot == 4 && std::abs(sizeX(i) - 0.015f) < 1e-4f;
                          }),
                  c.hubs)
            << c.type;
        EXPECT_EQ(countIf(list,
                          [&](const Instance& i) {
                              // Spokes are chrome instances of mesh 1 that are 0.013 wide. Twelve
                              // on four wheels is three per wheel.
                              return sameColour(i, chrome) && i.meshSlot == 1 && std::abs(sizeX(i) - 0.013f) < 1e-4f;
                          }),
                  c.spokes)
            << c.type;
        // Caps are chrome instances of mesh 4, which sets them apart from the chrome spokes of
        // mesh 1.
        EXPECT_EQ(countIf(list, [&](const Instance& i) { return sameColour(i, chrome) && i.meshSlot == 4; }), c.caps)
            << c.type;
    }
}

TEST_F(VehicleInstances, PoliceBarsFlashOnlyWhileThePlayerIsWanted) {
    // Glow boxes are material 6, mesh 0, and wider than x along their own x axis.
    auto bigger = [](float x) {
        return [x](const Instance& i) { return i.tint.w == 6.0f && i.meshSlot == 0 && sizeX(i) > x; };
    };
    // Lit lamps have a tint channel above 3.5.
    auto glowing = [](const Instance& i) { return i.tint.w == 6.0f && std::max({i.tint.x, i.tint.y, i.tint.z}) > 3.5f; };
    struct Case {
        bool pack;
        int stars;
        float clock; // 0.02 puts both bars in their red phase
        int glows, lit;
    };
    // With no stars, nothing glows in either drawing. The box police car wanted at one star shows
    // one glow box and three lit lamps; the pack police car at two stars shows one of each.
    const Case cases[] = {
        {false, 0, 0.02f, 0, 0}, {false, 1, 0.02f, 1, 3}, {true, 0, 0.02f, 0, 0}, {true, 2, 0.02f, 1, 1},
    };
    for (const Case& c : cases) {
        game->usePackModels = c.pack;
        game->wanted.stars = c.stars;
        game->clock = c.clock;
        InstanceList list = draw(ofType(0, true), true, 5);
        // The glow boxes are the only wide lamps of a police car.
        EXPECT_EQ(countIf(list, bigger(0.9f)), c.glows) << c.pack << " " << c.stars;
        EXPECT_EQ(countIf(list, glowing), c.lit) << c.pack << " " << c.stars;
    }
}

TEST_F(VehicleInstances, EmergencyLightsRunForPathVehiclesAndTheMovingPlayer) {
    auto lamps = [](const InstanceList& list) {
        // Emergency lamps are material 6 and 0.5 wide. A lit bar counts as two.
        return countIf(list, [](const Instance& i) { return i.tint.w == 6.0f && std::abs(sizeX(i) - 0.5f) < 1e-4f; });
    };
    PathVehicle path;
    struct Case {
        const char* name;
        int type;
        bool asPath, inVehicle;
        int slot;
        float speed;
        int lamps;
    };
    // Path vehicles light up even at rest. The player's car lights at a speed of 2 in either
    // direction, but not when creeping at 0.9. A car outside slot 0, or one the player is not in,
    // stays dark at any speed.
    const Case cases[] = {
        {"ambulance in traffic", 17, true, false, 73, 0.0f, 2},
        {"fire engine in traffic", 18, true, false, 74, 0.0f, 2},
        {"player driving", 17, false, true, 0, 2.0f, 2},
        {"player reversing", 17, false, true, 0, -2.0f, 2},
        {"player creeping", 17, false, true, 0, 0.9f, 0},
        {"parked with the player out", 17, false, false, 0, 2.0f, 0},
        {"parked ambulance", 17, false, false, 9, 5.0f, 0},
    };
    for (const Case& c : cases) {
        player().inVehicle = c.inVehicle ? 1 : 0;
        Vehicle v = ofType(c.type);
        v.speed = c.speed;
        EXPECT_EQ(lamps(draw(v, true, c.slot, c.asPath ? &path : nullptr)), c.lamps) << c.name;
    }
}

TEST_F(VehicleInstances, DoorsOpenForPullOutsAndClimbsIntoThatVehicle) {
    struct Case {
        const char* name;
        int slot;
        bool detail;
        float pullOut;
        bool climbing, ontoRoof;
        int climbSlot;
        float side;
        std::array<float, 2> car, truck;
    };
    // The same weight is passed to doorOpenings and expected back for the side being climbed.
    const float w = 0.6f; // the climb's weight
    // Side -1 opens index 0 and side 1 opens index 1. A pull-out shows on the car only in slot 0
    // with detail and at a size above 0.0005, while the truck keeps it in both of those cases.
    // Climbing onto a roof, or into a slot other than the one drawn, opens nothing.
    const Case cases[] = {
        {"player pulled out", 0, true, 0.5f, false, false, 0, 1, {0.5f, 0}, {0.5f, 0}},
        {"pull-outs are the player's only", 5, true, 0.5f, false, false, 0, 1, {0, 0}, {0, 0}},
        {"no door opens without detail", 0, false, 0.5f, false, false, 0, 1, {0, 0}, {0.5f, 0}},
        {"a trace of a pull-out", 0, true, 0.0005f, false, false, 0, 1, {0, 0}, {0.0005f, 0}},
        {"climb into a traffic car", 12, true, 0, true, false, 12, -1, {w, 0}, {w, 0}},
        {"climb into a path vehicle", 73, true, 0, true, false, 73, 1, {0, w}, {0, w}},
        {"climb into a police car", 92, true, 0, true, false, 92, -1, {w, 0}, {w, 0}},
        {"climb onto a roof", 73, true, 0, true, true, 73, 1, {0, 0}, {0, 0}},
        {"climb into another vehicle", 74, true, 0, true, false, 73, 1, {0, 0}, {0, 0}},
        {"climb into the pulled car", 0, true, 0.3f, true, false, 0, 1, {w, w}, {0.3f, w}},
    };
    for (const Case& c : cases) {
        game->theft.pullOutBlend = c.pullOut;
        game->climb.climbing = c.climbing ? 1 : 0;
        game->climb.candidate.ontoRoof = c.ontoRoof ? 1 : 0;
        game->climb.candidate.slot = c.climbSlot;
        game->climb.candidate.side = c.side;
        // Reads the door openings straight from the game state, without drawing.
        DoorOpenings open = doorOpenings(*game, c.slot, c.detail, w);
        for (size_t s = 0; s < 2; ++s) {
            EXPECT_FLOAT_EQ(open.car[s], c.car[s]) << c.name << " car side " << s;
            EXPECT_FLOAT_EQ(open.truck[s], c.truck[s]) << c.name << " truck side " << s;
        }
    }
}

TEST_F(VehicleInstances, AnOpenOrMissingDoorShowsTheSeat) {
    auto seats = [](const InstanceList& list) {
        // Seats are the instances of material 8. Two of them appear when a door opens or is lost.
        return countIf(list, [](const Instance& i) { return i.tint.w == 8.0f; });
    };
    game->usePackModels = false;
    Vehicle car = ofType(1);
    EXPECT_EQ(seats(draw(car, true, 0)), 0);
    // A pulled-out blend shows the seats only in slot 0. A door lost on slot 7 shows them there.
    game->surrender.pulledOutBlend = 0.5f;
    EXPECT_EQ(seats(draw(car, true, 0)), 2);
    EXPECT_EQ(seats(draw(car, true, 7)), 0);
    game->surrender.pulledOutBlend = 0.0f;
    car.doorLost = 1;
    car.lostDoorSide = 1.0f;
    EXPECT_EQ(seats(draw(car, true, 7)), 2);
}

TEST_F(VehicleInstances, LostPanelsAreLeftOut) {
    Vehicle car = ofType(0);
    size_t whole = draw(car, true, 5).size();
    struct Case {
        const char* name;
        std::function<void(Vehicle&)> damage;
        int missingMesh; // the pack part that is left out
    };
    // A part's mesh slot is 10 above its model index, so this is the first part's mesh slot.
    const int first = 10 + packCarInfo(0).firstModel;
    const Case cases[] = {
        {"bonnet lost", [](Vehicle& v) { v.bonnetLost = 1; }, first + PartHood},
        {"bonnet detached", [](Vehicle& v) { v.detachedParts = Bonnet; }, first + PartHood},
        {"boot lid detached", [](Vehicle& v) { v.detachedParts = BootLid; }, first + PartTrunk},
        {"windscreen broken", [](Vehicle& v) { v.windscreenBroken = 1; }, first + PartGlass},
        {"door torn off",
         [](Vehicle& v) {
             v.doorLost = 1;
             v.lostDoorSide = -1.0f;
         },
         first + PartDoorL},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy of the undamaged car, so exactly one part is missing each
        // time.
        Vehicle v = car;
        c.damage(v);
        InstanceList list = draw(v, true, 5);
        EXPECT_EQ(list.size(), whole - 1) << c.name;
        EXPECT_EQ(countIf(list, [&](const Instance& i) { return i.meshSlot == c.missingMesh; }), 0) << c.name;
    }
    // A flat tyre draws its pack wheel at 0.8 of its diameter.
    Vehicle flat = car;
    flat.flatTyres = 1;
    const Instance round = draw(car, true, 5)[PartWheelFL];
    const Instance low = draw(flat, true, 5)[PartWheelFL];
    // The flat tyre is 0.8 of the round one's height along the y column and unchanged in width
    // along x.
    EXPECT_NEAR(length(columnOf(low, 1)) / length(columnOf(round, 1)), 0.8f, 1e-5f);
    EXPECT_NEAR(length(columnOf(low, 0)) / length(columnOf(round, 0)), 1.0f, 1e-5f);
}
