/*
 * Checks what resetWorld(mode) leaves behind on one shared game. It covers each scene's stated car
 * and player start, the damaged and rolled cars, the starts derived from world data, and that two
 * resets of a scene hash the same. It also covers which counters and choices survive a reset, the
 * weapon and career rules, traffic placement, and the restoring of knocked lamps and trees. It
 * ends with pools and plain members going back to their defaults. Scene numbers are passed as
 * plain integers; a number outside the known scenes still resets, using the default placement.
 */
#include "support/shared_game.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/game.h"
#include "core/geography.h"
#include "core/reset_hash.h"
#include "core/roads.h"
#include "world/trees.h"

namespace dv {
namespace {

// One game for the suite: building the island is the slow part. Every test
// starts from a reset, so what one test changes the next does not see.
class ResetTest : public dvtest::SharedGameTest<ResetTest> {
protected:
    // Career and weapons are cleared before the reset because resetWorld reads them to choose
    // slot, item and ammunition. Left set, they would change the next test's start.
    void TearDown() override {
        game->career = Career{};
        game->weapons = WeaponState{};
        game->resetWorld(0);
    }

    // These accessors dereference the entity lookups without a check; they rely on the player car
    // and character existing after every reset.
    static Transform& car() { return *game->entities.transform(game->entities.playerVehicleId); }
    static Vehicle& carState() { return *game->entities.vehicle(game->entities.playerVehicleId); }
    static Transform& player() { return *game->entities.transform(game->entities.playerCharacterId); }
    static Character& character() { return *game->entities.character(game->entities.playerCharacterId); }
};


// The stated start of a scene. A player position of nullopt means in the car.
struct StartState {
    // The scene number passed to resetWorld and expected back in startMode.
    int32_t mode;
    Vec3 carPosition;
    float carHeading;
    float speed;
    int gear;
    // Where the player stands on foot; nullopt means the player sits in the car at the car's pose.
    std::optional<Vec3> onFoot;
    // The car's vehicle type; most scenes use type 0.
    int carType = 0;
};

constexpr Vec3 defaultCar{4.6f, 0, -13.5f};
constexpr Vec3 defaultPlayer{2, 0, -11};

// Scenes 13, 20 and 28 are not listed: their car is placed from lamp posts, city ground or the
// road, and each has its own test below. A scene number can appear in both a row and a special
// case in the loop, as 25 and 16 do.
const StartState startStates[] = {
    {0, defaultCar, 0, 0, 1, defaultPlayer},
    {1, {4.6f, 0, -36}, 0, 32, 3, std::nullopt},
    {2, {4.6f, 0, -181}, 0, 50, 5, std::nullopt},
    {3, defaultCar, 0, 0, 1, defaultPlayer},
    {4, {4.6f, 0, -12}, 0, 9, 1, std::nullopt},
    {5, defaultCar, 0, 0, 1, Vec3{2.08f, 0, -13.45f}, 4},
    {6, {4.6f, 0, -30}, 0, 23, 3, std::nullopt},
    {7, {4.6f, 0, 561}, pi, 24, 3, std::nullopt},
    {8, {154, 0, 216}, pi / 2, 19, 3, std::nullopt},
    {9, {4.6f, 0, -24}, 0, 24, 3, std::nullopt},
    {10, {4.6f, -1.1f, 610}, pi, 6, 1, std::nullopt, 12},
    {11, defaultCar, 0, 0, 1, defaultPlayer},
    {12, {4.6f, 0, -24}, 0, 9, 2, std::nullopt},
    {14, defaultCar, 0, 0, 1, Vec3{1.2f, 0, -6}},
    {15, defaultCar, 0, 0, 1, defaultPlayer},
    {16, {4.6f, 0, -150}, 0, 34, 4, std::nullopt},
    {17, defaultCar, 0, 0, 1, defaultPlayer},
    {18, defaultCar, 0, 0, 1, defaultPlayer},
    {19, defaultCar, 0, 0, 1, defaultPlayer},
    {21, {4.6f, 0, -30}, 0, 11, 2, std::nullopt},
    {22, defaultCar, 0, 0, 1, std::nullopt, 1},
    {23, {4.6f, 0, -24}, 0, 14, 3, std::nullopt},
    {24, {2032, -1.1f, -1200}, pi / 2, 12, 1, std::nullopt, 12},
    {25, defaultCar, pi, 0, 1, Vec3{4.6f, -1, 726}},
    {26, {4.6f, 0, -12}, 0, 15, 3, std::nullopt},
    {27, {-1004.8f, 0, -1180}, 0, 12, 2, std::nullopt},
    {29, {1105, 0, -284.8f}, pi / 2, 15, 3, std::nullopt},
    {30, {-560, 0, -1660}, 0, 0, 1, Vec3{-654, 0, -1692}},
    {31, {-112, 0, 1770}, 0, 0, 1, Vec3{-204, 0, 1703}},
};

// Current and previous pose must match, so a reset leaves no motion between the last pose and the
// current one.
void expectPoseAt(const Transform& t, Vec3 position, float heading, const char* what) {
    EXPECT_EQ(t.position, position) << what;
    EXPECT_EQ(t.previousPosition, position) << what;
    EXPECT_FLOAT_EQ(t.heading, heading) << what;
    EXPECT_EQ(t.previousHeading, t.heading) << what;
}

TEST_F(ResetTest, EveryListedSceneStartsAsStated) {
    for (const StartState& s : startStates) {
        SCOPED_TRACE(testing::Message() << "mode " << s.mode);
        game->resetWorld(s.mode);
        EXPECT_EQ(game->startMode, s.mode);
        expectPoseAt(car(), s.carPosition, s.carHeading, "car");
        EXPECT_EQ(carState().speed, s.speed);
        EXPECT_EQ(carState().gear, s.gear);
        EXPECT_EQ(carState().type, s.carType);
        if (s.onFoot) {
            EXPECT_EQ(character().inVehicle, 0);
            // Only scene 25 turns the player on foot to face pi; every other on-foot start faces
            // 0.
            expectPoseAt(player(), *s.onFoot, s.mode == 25 ? pi : 0.0f, "player");
        } else {
            EXPECT_EQ(character().inVehicle, 1);
            expectPoseAt(player(), s.carPosition, s.carHeading, "player in the car");
        }
        // Scene 25 alone starts swimming with 0.3 breath, and scene 16 alone starts with 25 health
        // instead of 150.
        EXPECT_EQ(character().swimming, s.mode == 25 ? 1 : 0);
        EXPECT_FLOAT_EQ(character().breath, s.mode == 25 ? 0.3f : 1.0f);
        EXPECT_FLOAT_EQ(character().health, s.mode == 16 ? 25.0f : 150.0f);
        // The clock restarts at zero for every scene.
        EXPECT_EQ(game->clock, 0.0f);
    }
}

// Scenes 5 and 22 start with an overturned car and scene 14 with a burning wreck. Their roll,
// damage, health and dents must all be set by the reset itself.
TEST_F(ResetTest, DamagedAndRolledCarsOfTheirScenes) {
    game->resetWorld(5);
    EXPECT_FLOAT_EQ(carState().roll, pi / 2);
    EXPECT_FLOAT_EQ(carState().prevRoll, pi / 2);
    EXPECT_FLOAT_EQ(carState().restRoll, pi / 2);
    EXPECT_FLOAT_EQ(carState().damage, 0.22f);
    EXPECT_EQ(carState().paint, vehicleType(4).paint);
    EXPECT_TRUE(isOverturned(carState()));

    game->resetWorld(22);
    EXPECT_FLOAT_EQ(carState().roll, pi);
    EXPECT_FLOAT_EQ(carState().damage, 0.18f);
    EXPECT_TRUE(isOverturned(carState()));

    game->resetWorld(14);
    EXPECT_EQ(carState().health, 0.0f);
    EXPECT_FLOAT_EQ(carState().burnTime, -1.5f);
    EXPECT_FLOAT_EQ(carState().damage, 0.7f);
    EXPECT_FLOAT_EQ(carState().dents[0], 0.6f);
    EXPECT_FLOAT_EQ(carState().dents[3], 0.2f);

    // The next scene starts from a fresh car again.
    game->resetWorld(2);
    // Checked after three damaged scenes in a row, so no roll, damage or lost health may carry
    // over into a plain scene.
    EXPECT_EQ(carState().roll, 0.0f);
    EXPECT_EQ(carState().damage, 0.0f);
    EXPECT_EQ(carState().health, 100.0f);
}

// Scene 13 has two outcomes. A qualifying post has its arm along X, x at least 0 and z within
// [-70, -30]. With no such post the car waits at (6.5, 0, -12); otherwise it starts 24 m on the +z
// side of the best-scoring post.
TEST_F(ResetTest, PostSceneDrivesAtTheChosenLampPost) {
    game->resetWorld(13);
    EXPECT_EQ(carState().speed, 15.0f);
    EXPECT_EQ(carState().gear, 2);
    EXPECT_EQ(character().inVehicle, 1);
    EXPECT_EQ(car().heading, 0.0f);
    Vec3 p = car().position;
    // The fallback start is valid only if no post qualifies.
    if (p == Vec3{6.5f, 0, -12}) {
        for (const LampPost& post : game->world.lampPosts)
            EXPECT_FALSE(post.armAlongX && post.position.x >= 0 && post.position.z >= -70 && post.position.z <= -30);
        return;
    }
    // The post 24 m ahead has the lowest score of all qualifying ones.
    auto score = [](Vec3 q) { return 0.2f * std::abs(q.z + 40) + std::abs(q.x - 6.5f); };
    float chosen = score({p.x, 0, p.z - 24});
    bool found = false;
    for (const LampPost& post : game->world.lampPosts) {
        Vec3 q = post.position;
        if (!post.armAlongX || q.x < 0 || q.z < -70 || q.z > -30) continue;
        EXPECT_GE(score(q), chosen);
        // The chosen post must lie exactly below the car in x and exactly 24 m lower in z.
        found = found || (q.x == p.x && q.z + 24 == p.z);
    }
    EXPECT_TRUE(found);
}

// The car starts at z 4.6 facing +x, and the point 120 m ahead of it is checked.
TEST_F(ResetTest, IslandSceneStartsBeforeTheCityEdge) {
    game->resetWorld(20);
    // That point is at most 2232, and it is either off city ground or at that limit. The point 2 m
    // before it is city ground, so the point lands at the edge within a 2 m step.
    float x = car().position.x + 120;
    EXPECT_EQ(car().position.z, 4.6f);
    EXPECT_FLOAT_EQ(car().heading, pi / 2);
    EXPECT_LE(x, 2232.0f);
    EXPECT_TRUE(x >= 2232 || !isCityGround({x, 0, 4.6f}));
    EXPECT_TRUE(isCityGround({x - 2, 0, 4.6f}));
}

TEST_F(ResetTest, EvergladesSceneFacesAlongTheRoad) {
    game->resetWorld(28);
    Vec3 p4 = evergladesRoadPoint(4), p12 = evergladesRoadPoint(12);
    EXPECT_EQ(car().position, p4);
    // Heading 0 faces -z, so the heading is atan2 of the x step over the negated z step toward the
    // road's point 12. If point 12 lay straight toward -z, the heading would be 0.
    EXPECT_FLOAT_EQ(car().heading, std::atan2(p12.x - p4.x, -(p12.z - p4.z)));
    EXPECT_EQ(carState().speed, 9.0f);
    EXPECT_EQ(carState().gear, 2);
}

TEST_F(ResetTest, TwoResetsOfOneSceneHashTheSame) {
    // Every integer scene from 0 to 31 is checked, including those outside the start table.
    for (int32_t mode = 0; mode < 32; ++mode) {
        game->resetWorld(mode);
        uint64_t first = hashSimulatedState(*game);
        // Disturb what a run changes, then reset again.
        car().position = {100, 3, 100};
        carState().damage = 0.5f;
        character().health = 10;
        game->clock = 12.5f;
        game->counters.add(Counter::impacts, 3);
        game->lastImpact.serial += 1;
        game->trafficCars[7].transform.position.x += 9;
        game->resetWorld(mode);
        EXPECT_EQ(hashSimulatedState(*game), first) << "mode " << mode;
    }
    game->resetWorld(0);
    uint64_t city = hashSimulatedState(*game);
    game->resetWorld(2);
    // The hash must also tell two different scenes apart, or the equality above would prove
    // nothing.
    EXPECT_NE(hashSimulatedState(*game), city);
}

TEST_F(ResetTest, SerialsKeepCountingAcrossResets) {
    // Serial numbers keep counting through a reset; only the payload beside them is cleared.
    // Strength goes to 0, kind to Vehicle and the glass position to the origin.
    game->lastImpact.serial = 41;
    game->lastImpact.strength = 0.8f;
    game->lastShot.serial = 7;
    game->glassSound.glass.serial = 3;
    game->glassSound.glass.position = {1, 2, 3};
    game->resetWorld(0);
    EXPECT_EQ(game->lastImpact.serial, 41);
    EXPECT_EQ(game->lastImpact.strength, 0.0f);
    EXPECT_EQ(game->lastImpact.kind, int32_t(ImpactKind::Vehicle));
    EXPECT_EQ(game->lastShot.serial, 7);
    EXPECT_EQ(game->glassSound.glass.serial, 3);
    EXPECT_EQ(game->glassSound.glass.position, Vec3{});
}

TEST_F(ResetTest, PistolAmmunitionIsAtLeastTwelve) {
    // Slot 1 ammunition is raised to 12 when lower and left alone when higher: 3 becomes 12, while
    // 30 stays 30.
    game->weapons.ammo[1] = 3;
    game->resetWorld(0);
    EXPECT_EQ(game->weapons.ammo[1], 12);
    game->weapons.ammo[1] = 30;
    game->resetWorld(0);
    EXPECT_EQ(game->weapons.ammo[1], 30);
}

TEST_F(ResetTest, CareerWeaponsNeedTheirSupplies) {
    struct Case {
        int32_t item;
        uint32_t supplies;
        int32_t slot;
        int32_t itemAfter;
    };
    // Each case gives the selected item, the career supplies, and the slot and item expected after
    // a reset. A shotgun item without SupplyShotgun falls back to item 1, and item 2 with only the
    // shotgun supply does too. Item 0 stays in slot 0.
    const Case cases[] = {
        {3, 0, 1, 1},
        {3, SupplyShotgun, 3, 3},
        {2, SupplyShotgun, 1, 1},
        {2, SupplySmg, 2, 2},
        {0, 0, 0, 0},
        // A potion selected holds no weapon: the fists.
        {9, 0, 0, 9},
    };
    for (const Case& c : cases) {
        game->career.enabled = 1;
        game->career.supplies = c.supplies;
        // With the career on, slots 2 and 3 take the career's ammunition on each reset.
        game->career.ammo = {0, 45, 120, 14};
        game->weapons.item = c.item;
        game->resetWorld(0);
        EXPECT_EQ(game->weapons.slot, c.slot) << "item " << c.item;
        EXPECT_EQ(game->weapons.item, c.itemAfter) << "item " << c.item;
        EXPECT_EQ(game->weapons.ammo[2], 120);
        EXPECT_EQ(game->weapons.ammo[3], 14);
    }
    // Off the career the ammunition stays the game's own.
    game->career = Career{};
    game->weapons.ammo = {0, 20, 5, 0};
    game->resetWorld(0);
    // With the career off, slot 2 keeps its 5 rounds instead of the career's 120.
    EXPECT_EQ(game->weapons.ammo[2], 5);
}

TEST_F(ResetTest, TrafficCarsAtTheirSpots) {
    // Disturbed before the reset to show that damage and passengers are cleared.
    game->trafficCars[3].vehicle.damage = 0.9f;
    game->trafficCars[3].passenger = 4;
    game->resetWorld(0);
    for (int i = 0; i < trafficCarCount; ++i) {
        const TrafficCar& c = game->trafficCars[size_t(i)];
        // Only traffic car 19 carries cargo, 800 kg.
        EXPECT_EQ(c.vehicle.cargoKg, i == 19 ? 800.0f : 0.0f) << i;
        EXPECT_EQ(c.passenger, -1);
        // Timers are staggered by 0.4 per car, so car 0 waits 1.25 and car 10 waits 5.25.
        EXPECT_FLOAT_EQ(c.timer, 1.25f + 0.4f * float(i));
        EXPECT_EQ(c.transform.previousPosition, c.transform.position);
        EXPECT_EQ(c.vehicle.damage, 0.0f);
    }
    const TrafficCar& first = game->trafficCars[0];
    EXPECT_EQ(first.transform.position, (Vec3{-26, 0, 4.4f}));
    EXPECT_FLOAT_EQ(first.transform.heading, pi / 2);
    EXPECT_EQ(first.vehicle.type, 1);
    EXPECT_EQ(first.vehicle.paint, pickPaint(1, 4));

    // A boat on Sentinel Island keeps its spot and wears the island livery;
    // a car there wears the island paint and moves at most to a nearby place.
    const TrafficCar& boat = game->trafficCars[30];
    EXPECT_EQ(boat.transform.position, (Vec3{-289, -1.1f, 1821}));
    EXPECT_EQ(boat.vehicle.isPolice, 1);
    EXPECT_EQ(boat.vehicle.paint, (Vec3{0.31f, 0.35f, 0.24f}));
    const TrafficCar& tank = game->trafficCars[21];
    // The tank's stated spot must itself be on the island, or the paint check below would test
    // nothing.
    ASSERT_TRUE(onSentinelIsland(-128, 1748));
    EXPECT_EQ(tank.vehicle.paint, (Vec3{0.29f, 0.34f, 0.2f}));
    // The tank may move up to 8 m in x and 5 m in z from its spot.
    EXPECT_LE(std::abs(tank.transform.position.x + 128), 8.0f);
    EXPECT_LE(std::abs(tank.transform.position.z - 1748), 5.0f);
}

TEST_F(ResetTest, KnockedLampPostsStandAgain) {
    ASSERT_FALSE(game->world.lampPosts.empty());
    const ColliderBox saved = game->world.lampPosts[0].savedCollider;
    // Removing the post knocks it and changes its collider. The index is recorded in knockedLamps
    // as play would record it, and the reset must undo both from savedCollider.
    game->world.removeLampPost(0);
    game->knockedLamps.push_back(0);
    ASSERT_EQ(game->world.lampPosts[0].knocked, 1);
    game->resetWorld(0);
    const LampPost& post = game->world.lampPosts[0];
    EXPECT_EQ(post.knocked, 0);
    EXPECT_TRUE(game->knockedLamps.empty());
    const ColliderBox& now = game->world.cells[size_t(post.cell)].colliders[size_t(post.collider)];
    EXPECT_EQ(now.min, saved.min);
    EXPECT_EQ(now.max, saved.max);
}

// Returns the index of the first tree whose kind has a collider, or -1 when none has one.
int firstTreeWithCollider(const StaticWorld& world) {
    for (size_t i = 0; i < world.trees.size(); ++i)
        if (treeKindInfo(world.trees[i].kind).hasCollider) return int(i);
    return -1;
}

TEST_F(ResetTest, HiddenAndFallingTreesStandWithTheirColliders) {
    StaticWorld& world = game->world;
    int hidden = firstTreeWithCollider(world);
    ASSERT_GE(hidden, 0);
    // The first tree is hidden and listed in fallenTrees, as a fully fallen tree would be.
    hideTree(world, hidden);
    game->fallenTrees.push_back(hidden);

    // A second tree still in its fall: tilted, its collider out of the world.
    int falling = -1;
    for (size_t i = size_t(hidden) + 1; i < world.trees.size() && falling < 0; ++i)
        if (treeKindInfo(world.trees[i].kind).hasCollider) falling = int(i);
    ASSERT_GE(falling, 0);
    const Tree& tree = world.trees[size_t(falling)];
    WorldCell& cell = world.cells[size_t(tree.cell)];
    const Mat4 upright = cell.nearVegetation[size_t(tree.nearFirst)].model;
    // A quaternion built from the sine and cosine of 0.6, used as the tilt of a tree caught
    // mid-fall.
    Quat tilt{std::sin(0.6f), 0, 0, std::cos(0.6f)};
    setTreeTransform(world, falling, Quat{}, tilt);
    Vec3 p = tree.position;
    // Moves the falling tree's collider 1000 m below the tree, out of reach, as during a fall.
    cell.colliders[size_t(tree.collider)] = ColliderBox{{p.x, p.y - 1001, p.z}, {p.x, p.y - 1000, p.z}};
    KnockedTree record;
    record.tree = falling;
    record.orientation = tilt;
    record.falling = 1;
    game->knockedTrees.push_back(record);

    game->resetWorld(0);
    EXPECT_EQ(world.trees[size_t(hidden)].hidden, 0);
    const Tree& h = world.trees[size_t(hidden)];
    EXPECT_EQ(world.cells[size_t(h.cell)].colliders[size_t(h.collider)].min, h.savedCollider.min);
    EXPECT_EQ(cell.colliders[size_t(tree.collider)].min, tree.savedCollider.min);
    EXPECT_EQ(cell.colliders[size_t(tree.collider)].max, tree.savedCollider.max);
    const Mat4& now = cell.nearVegetation[size_t(tree.nearFirst)].model;
    // The reset must rebuild the upright model matrix; all 16 entries are compared within 1e-3.
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(now[k], upright[k], 1e-3f) << k;
    EXPECT_TRUE(game->knockedTrees.empty());
    EXPECT_TRUE(game->fallenTrees.empty());
}

TEST_F(ResetTest, PoolsAndPlainMembersBackToDefaults) {
    // Each line sets a pool entry or member away from its default before the reset.
    game->props[50].active = 1;
    game->sparks[3].life = 2;
    game->policeUnits[1].active = true;
    game->pathVehicles[4].active = 1;
    game->smokeNext = 17;
    game->wanted.stars = 4;
    game->route.points.assign(50, Vec2{1, 1});
    game->route.destination = 3;
    game->gps.place = 12;
    game->aiming = true;
    game->playerRagdoll.emplace();
    game->pedRagdolls[7].emplace();
    game->propCells[100] = true;
    game->sequence.state = SequenceState::Cruise;
    game->shop.open = 2;
    game->resetWorld(0);
    EXPECT_EQ(game->props[50].active, 0);
    // Only the ten floating props are placed anew.
    EXPECT_EQ(std::count_if(game->props.begin(), game->props.end(), [](const Prop& p) { return p.active != 0; }), 10);
    EXPECT_EQ(game->sparks[3].life, 0.0f);
    EXPECT_FALSE(game->policeUnits[1].active);
    EXPECT_EQ(game->pathVehicles[4].active, 0);
    EXPECT_EQ(game->pathVehicles[4].routeDistance, -1.0f);
    EXPECT_EQ(game->smokeNext, 0u);
    EXPECT_EQ(game->wanted.stars, 0);
    EXPECT_TRUE(game->route.points.empty());
    // Capacity 0 means the reset frees the route's storage, not only its points.
    EXPECT_EQ(game->route.points.capacity(), 0u);
    EXPECT_EQ(game->route.destination, -1);
    // The GPS destination is the player's and survives.
    EXPECT_EQ(game->gps.place, 12);
    EXPECT_FALSE(game->aiming);
    EXPECT_FALSE(game->playerRagdoll.has_value());
    EXPECT_FALSE(game->pedRagdolls[7].has_value());
    EXPECT_FALSE(game->propCells[100]);
    EXPECT_EQ(game->sequence.state, SequenceState::None);
    EXPECT_EQ(game->shop.open, 0);
    // The surviving GPS place is cleared by hand, because TearDown does not touch it and the game
    // is shared.
    game->gps.place = -1;
}

TEST_F(ResetTest, ModeOutsideTheTableGetsTheDefaultPlacement) {
    // Numbers below, at and far above the table's range all take the default placement: player on
    // foot, car at defaultCar. startMode still records the number as given.
    for (int32_t mode : {-1, 32, 1000}) {
        game->resetWorld(mode);
        EXPECT_EQ(game->startMode, mode);
        expectPoseAt(car(), defaultCar, 0, "car");
        expectPoseAt(player(), defaultPlayer, 0, "player");
        EXPECT_EQ(character().inVehicle, 0);
    }
}

TEST_F(ResetTest, PushSceneSendsPathVehicleZeroAhead) {
    // Scene 6 activates path vehicle 0 ahead of the player car, with type 1, its default paint,
    // speed 6 and a junction ahead.
    game->resetWorld(6);
    const PathVehicle& pv = game->pathVehicles[0];
    EXPECT_EQ(pv.active, 1);
    EXPECT_EQ(pv.vehicle.type, 1);
    EXPECT_EQ(pv.vehicle.paint, vehicleType(1).paint);
    EXPECT_EQ(pv.transform.position, (Vec3{3.2f, 0, -47}));
    EXPECT_EQ(pv.vehicle.speed, 6.0f);
    EXPECT_EQ(pv.junction, (Vec3{0, 0, -72}));
}

}
}
