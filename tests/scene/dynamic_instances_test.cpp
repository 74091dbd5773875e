/*
 * Checks buildDynamicInstances, which returns one instance list and, when asked, fills
 * InstanceGroups with each group's range in that list and counts of pedestrian figures by kind.
 * The shared-game fixture empties the city before each test: it resets world 0, moves every
 * traffic car and the player's car to a far point, deactivates path vehicles, police and
 * pedestrians, and stands the player on foot at the origin. Tests then place a few things and
 * compare group sizes, group ranges or the matrices and tints inside a range. TearDownTestSuite
 * resets the world again so later suites sharing the game start from a fresh city.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/game.h"
#include "core/geography.h"
#include "scene/scene_drawing.h"
#include "support/math_expect.h"
#include "support/placing.h"
#include "support/shared_game.h"

using namespace dv;

namespace {

// About 2970 m from the origin, past every vehicle range tested here, yet the player's car is
// still drawn there.
constexpr Vec3 farAway{2100.0f, 0.0f, 2100.0f};

using dvtest::putAt;

Vec3 centre(const Instance& i) { return {i.model[12], i.model[13], i.model[14]}; }
Vec3 colour(const Instance& i) { return {i.tint.x, i.tint.y, i.tint.z}; }

// A city with nothing in it but the player on foot at the origin, the
// player's car and the traffic cars parked far away.
class DynamicInstances : public dvtest::SharedGameTest<DynamicInstances> {
protected:
    void SetUp() override {
        game->resetWorld(0);
        for (TrafficCar& car : game->trafficCars) putAt(car.transform, farAway);
        for (PathVehicle& p : game->pathVehicles) p.active = 0;
        for (PoliceUnit& u : game->policeUnits) u.active = false;
        for (Pedestrian& p : game->pedestrians.slots) p.active = 0;
        game->entities.character(game->entities.playerCharacterId)->inVehicle = 0;
        placePlayer({});
        putAt(*game->entities.transform(game->entities.playerVehicleId), farAway);
    }
    static void TearDownTestSuite() {
        game->resetWorld(0);
        SharedGameTest::TearDownTestSuite();
    }
    static void placePlayer(Vec3 p) { putAt(*game->entities.transform(game->entities.playerCharacterId), p); }
    // The list is copied out only when a test needs individual instances; the groups are always
    // returned.
    static InstanceGroups build(float alpha = 1.0f, InstanceList* out = nullptr) {
        InstanceGroups groups;
        InstanceList list = buildDynamicInstances(*game, alpha, false, &groups);
        if (out) *out = list;
        return groups;
    }
};

}

// Ranges include their limit: traffic at 200 m, path vehicles at 165 m and police at 190 m are
// drawn, a millimetre beyond is not, and detail needs strictly less than 38 m.
TEST_F(DynamicInstances, VehiclesAreDrawnUpToTheirRangeAndInDetailWithin38m) {
    struct Case {
        const char* name;
        InstanceGroup group;
        float distance;
        uint32_t instances; // a sports car: 24 with detail, 14 without
    };
    const Case cases[] = {
        {"traffic at 200 m", InstanceGroup::Traffic, 200.0f, 14},
        {"traffic past 200 m", InstanceGroup::Traffic, 200.001f, 0},
        {"traffic just within 38 m", InstanceGroup::Traffic, 37.99f, 24},
        {"traffic at 38 m", InstanceGroup::Traffic, 38.0f, 14},
        {"path vehicle at 165 m", InstanceGroup::Path, 165.0f, 14},
        {"path vehicle past 165 m", InstanceGroup::Path, 165.001f, 0},
        {"police at 190 m", InstanceGroup::Police, 190.0f, 14},
        {"police past 190 m", InstanceGroup::Police, 190.001f, 0},
    };
    for (const Case& c : cases) {
        // Each case fills a different slot, so the world is emptied again before it.
        SetUp();
        // A default Vehicle is the sports car whose counts the table gives.
        Vehicle sports{};
        Transform* pose = nullptr;
        if (c.group == InstanceGroup::Traffic) {
            game->trafficCars[3].vehicle = sports;
            pose = &game->trafficCars[3].transform;
        } else if (c.group == InstanceGroup::Path) {
            game->pathVehicles[2].vehicle = sports;
            game->pathVehicles[2].active = 1;
            pose = &game->pathVehicles[2].transform;
        } else {
            game->policeUnits[1].vehicle = sports;
            game->policeUnits[1].active = true;
            pose = &game->policeUnits[1].transform;
        }
        putAt(*pose, {0.0f, 0.0f, c.distance});
        InstanceGroups g = build();
        EXPECT_EQ(g.size(c.group), c.instances) << c.name;
        // The player's car is drawn however far it stands.
        EXPECT_EQ(g.size(InstanceGroup::Player), 24u) << c.name;
    }
}

// Half-way blending must give exactly what a still object at the midpoint gives: the car from z 10
// to 20 turning 0 to 0.4 must match one at z 15 heading 0.2, and the walker one at z 5 heading
// 1.3.
TEST_F(DynamicInstances, MovingThingsAreBlendedBetweenTheLastTwoTicks) {
    TrafficCar& car = game->trafficCars[0];
    car.vehicle = Vehicle{};
    car.transform.previousPosition = {0.0f, 0.0f, 10.0f};
    car.transform.position = {0.0f, 0.0f, 20.0f};
    car.transform.previousHeading = 0.0f;
    car.transform.heading = 0.4f;
    // A far pedestrian walking away from the player, turning as it goes.
    Pedestrian& walker = game->pedestrians.slots[7];
    walker.active = 1;
    walker.previousPosition = {80.0f, 0.0f, 0.0f};
    walker.position = {80.0f, 0.0f, 10.0f};
    walker.previousHeading = 1.0f;
    walker.heading = 1.6f;
    InstanceList blended, settled;
    InstanceGroups g = build(0.5f, &blended);
    putAt(car.transform, {0.0f, 0.0f, 15.0f}, 0.2f);
    walker.previousPosition = walker.position = {80.0f, 0.0f, 5.0f};
    walker.previousHeading = walker.heading = 1.3f;
    build(1.0f, &settled);
    // Equal sizes keep instance indices aligned between the two builds.
    ASSERT_EQ(blended.size(), settled.size());
    // The walker, 80 m away, is a far figure of two boxes.
    ASSERT_EQ(g.size(InstanceGroup::Pedestrians), 2u);
    for (InstanceGroup group : {InstanceGroup::Traffic, InstanceGroup::Pedestrians})
        for (uint32_t i = g.first(group); i < g.end[size_t(group)]; ++i) expectNear(blended[i].model, settled[i].model, 1e-4f);
}

TEST_F(DynamicInstances, AJunctionGetsFourSignalsInAFixedOrder) {
    ASSERT_EQ(blockKindAt({}), BlockKind::City);
    ASSERT_EQ(landCellAt({}), LandClass::Land);
    // High above the origin only the junction below is within 102 m.
    placePlayer({0.0f, 90.0f, 0.0f});
    game->clock = 10.0f; // green along x, red along z at this junction
    InstanceList list;
    InstanceGroups g = build(1.0f, &list);
    // Four signals of four pieces each: pole, head, upper lamp and lower lamp.
    ASSERT_EQ(g.size(InstanceGroup::Signals), 16u);
    const Vec3 pole{0.12f, 0.15f, 0.14f}, head{0.052f, 0.065f, 0.07f}, dim{0.085f, 0.1f, 0.09f};
    const Vec3 red{2.65f, 0.055f, 0.025f}, green{0.07f, 2.25f, 0.32f};
    struct Piece {
        Vec3 centre;
        Vec3 colour;
        float material;
    };
    // Along x: sides at z = -6.65 and +6.65; along z: sides at x = +6.65 and -6.65;
    // the lamps hang 0.15 m beyond the pole, away from the junction.
    const Piece pieces[16] = {
        {{7.8f, 1.5f, -6.65f}, pole, 4},      {{7.8f, 2.95f, -6.65f}, head, 4},
        {{7.95f, 3.05f, -6.65f}, dim, 3},     {{7.95f, 2.85f, -6.65f}, green, 6},
        {{-7.8f, 1.5f, 6.65f}, pole, 4},      {{-7.8f, 2.95f, 6.65f}, head, 4},
        {{-7.95f, 3.05f, 6.65f}, dim, 3},     {{-7.95f, 2.85f, 6.65f}, green, 6},
        {{6.65f, 1.5f, 7.8f}, pole, 4},       {{6.65f, 2.95f, 7.8f}, head, 4},
        {{6.65f, 3.05f, 7.95f}, red, 6},      {{6.65f, 2.85f, 7.95f}, dim, 3},
        {{-6.65f, 1.5f, -7.8f}, pole, 4},     {{-6.65f, 2.95f, -7.8f}, head, 4},
        {{-6.65f, 3.05f, -7.95f}, red, 6},    {{-6.65f, 2.85f, -7.95f}, dim, 3},
    };
    // The fixed order is the signals at +x, -x, +z, -z, each as pole, head, upper lamp, lower
    // lamp; lit lamps have material 6, dim ones 3.
    uint32_t first = g.first(InstanceGroup::Signals);
    for (uint32_t k = 0; k < 16; ++k) {
        const Instance& i = list[first + k];
        SCOPED_TRACE(k);
        expectNear(centre(i), pieces[k].centre);
        expectNear(colour(i), pieces[k].colour);
        EXPECT_EQ(i.tint.w, pieces[k].material);
        EXPECT_EQ(i.meshSlot, 0);
    }
}

TEST_F(DynamicInstances, SignalsOnlyInTheCityModesOnCityLandWithin102m) {
    // A junction on water and one on land outside the city.
    Vec3 onWater{}, offCity{};
    bool water = false, country = false;
    // Scans junctions at 72 m spacing out to 2160 m each way, stopping once both kinds are found.
    for (int i = -30; i <= 30 && !(water && country); ++i)
        for (int j = -30; j <= 30; ++j) {
            Vec3 j0{72.0f * float(i), 0.0f, 72.0f * float(j)};
            if (!water && landCellAt(j0) != LandClass::Land && blockKindAt(j0) == BlockKind::City) {
                onWater = j0;
                water = true;
            }
            if (!country && landCellAt(j0) == LandClass::Land && blockKindAt(j0) != BlockKind::City) {
                offCity = j0;
                country = true;
            }
        }
    ASSERT_TRUE(water && country);
    struct Case {
        const char* name;
        int mode;
        Vec3 player;
        uint32_t signals;
    };
    // 102 m is inclusive; mode 4 draws signals like mode 0 while modes 1 and 2 draw none.
    const Case cases[] = {
        {"city mode, 102 m above", 0, {0.0f, 102.0f, 0.0f}, 16},
        {"city mode, just past 102 m", 0, {0.0f, 102.001f, 0.0f}, 0},
        {"mode 4", 4, {0.0f, 90.0f, 0.0f}, 16},
        {"mode 1", 1, {0.0f, 90.0f, 0.0f}, 0},
        {"mode 2", 2, {0.0f, 90.0f, 0.0f}, 0},
        {"junction on water", 0, onWater + Vec3{0.0f, 90.0f, 0.0f}, 0},
        {"junction outside the city", 0, offCity + Vec3{0.0f, 90.0f, 0.0f}, 0},
    };
    for (const Case& c : cases) {
        game->startMode = c.mode;
        placePlayer(c.player);
        EXPECT_EQ(build().size(InstanceGroup::Signals), c.signals) << c.name;
    }
}

// Slot order matters: slots 0, 1 and 3 are the far plain figure, the guard and the officer, slot 2
// rides, slot 4 is fallen and slot 5 stands 5 m away.
TEST_F(DynamicInstances, TheRangeBracketsExactlyThePedestrians) {
    const Vec3 guard{0.29f, 0.33f, 0.16f}, officer{0.03f, 0.045f, 0.105f}, skin{0.5f, 0.28f, 0.16f};
    struct Ped {
        Vec3 position;
        bool riding, isGuard, isOfficer, ragdoll;
    };
    // Far figures are two boxes, a fallen body 21, a near figure a full
    // figure; a rider is not drawn.
    const Ped peds[] = {
        {{80.0f, 0.0f, 0.0f}, false, false, false, false}, {{0.0f, 0.0f, 90.0f}, false, true, false, false},
        {{0.0f, 0.0f, 90.0f}, true, false, false, false},  {{-100.0f, 0.0f, 0.0f}, false, false, true, false},
        {{80.0f, 0.0f, 0.0f}, false, false, false, true},  {{5.0f, 0.0f, 0.0f}, false, false, false, false},
    };
    for (size_t k = 0; k < std::size(peds); ++k) {
        Pedestrian& p = game->pedestrians.slots[k];
        p.active = 1;
        p.position = p.previousPosition = peds[k].position;
        p.clothing = {0.3f, 0.07f, 0.052f};
        p.riding = peds[k].riding;
        p.guard = peds[k].isGuard;
        p.officer = peds[k].isOfficer;
        if (peds[k].ragdoll) game->pedRagdolls[k].emplace();
    }
    InstanceList list;
    InstanceGroups g = build(1.0f, &list);
    // Without a record asked for, the same list is built.
    EXPECT_EQ(buildDynamicInstances(*game, 1.0f, false).size(), list.size());
    // SetUp never clears ragdolls and the game is shared, so the fallen body is removed here.
    game->pedRagdolls[4].reset();
    // The pedestrian range begins right where the crowd range ends, leaving no instances between
    // them.
    EXPECT_EQ(g.first(InstanceGroup::Pedestrians), g.end[size_t(InstanceGroup::Crowd)]);
    EXPECT_EQ(g.farFigures, 3u);
    EXPECT_EQ(g.bodies, 1u);
    EXPECT_EQ(g.fullFigures, 1u);
    // Three far figures of two boxes and a 21-piece body leave the near figure's own instance
    // count.
    const uint32_t figure = g.size(InstanceGroup::Pedestrians) - 6u - 21u;
    EXPECT_GE(figure, 40u);
    EXPECT_LE(figure, 60u);
    const Vec3 bodies[3] = {{0.3f, 0.07f, 0.052f}, guard, officer};
    uint32_t first = g.first(InstanceGroup::Pedestrians);
    // The far figures come in slot order as body then head, the body tinted by clothing or uniform
    // with material 8 and the head skin-coloured with material 9, 0.82 m higher.
    for (uint32_t k = 0; k < 3; ++k) {
        const Instance& body = list[first + 2 * k];
        const Instance& head = list[first + 2 * k + 1];
        expectNear(colour(body), bodies[k]);
        EXPECT_EQ(body.tint.w, 8.0f);
        expectNear(colour(head), skin);
        EXPECT_EQ(head.tint.w, 9.0f);
        EXPECT_NEAR(centre(head).y - centre(body).y, 1.53f - 0.71f, 1e-5f);
    }
}
