#include "support/shared_game.h"
#include <gtest/gtest.h>

#include <cmath>

#include "core/collision.h"
#include "core/game.h"
#include "world/tree_hits.h"
#include "world/trees.h"

namespace dv {
namespace {

// Building the island is the slow part: one game serves the suite. Each test
// plants its own trees far out at sea, where nothing else stands, and clears
// the knocked-tree records it leaves.
class TreeHits : public dvtest::SharedGameTest<TreeHits> {
protected:
    void TearDown() override {
        game->knockedTrees.clear();
        game->fallenTrees.clear();
    }

    // A fresh tree at its own spot in the empty south-east corner of the map.
    static int plant(TreeKind kind, float scale = 1.0f) {
        static int spots = 0;
        int n = spots++;
        Vec3 p{2000.0f - 6.0f * float(n % 30), 0.0f, -2000.0f - 6.0f * float(n / 30)};
        int index = cellIndexAt(p.x, p.z);
        addTree(game->world, game->world.cells[size_t(index)], index, kind, p, 0.0f, scale, {1, 1, 1});
        return int(game->world.trees.size()) - 1;
    }

    // A vehicle of the given mass (kg) of the first road type.
    static Vehicle vehicleOfMass(float mass, int type = 0) {
        Vehicle v;
        v.type = type;
        v.cargoKg = mass - vehicleType(type).mass;
        v.speed = 20;
        v.lateralSpeed = 2;
        v.spinRate = 1;
        return v;
    }

    // The contact of a vehicle coming from -x against the trunk of tree t.
    static BoxContact contactWith(int t, Vec3 offset = {}) {
        const Tree& tree = game->world.trees[size_t(t)];
        BoxContact c;
        c.hit = 1;
        c.normal = {-1, 0, 0};
        c.point = tree.position + Vec3{-tree.trunkRadius, 0.5f, 0} + offset;
        return c;
    }

    static bool hit(int t, Vehicle& v, float speed, BoxContact c) {
        Transform pose;
        return hitTreeWithVehicle(*game, pose, v, c, {speed, 0, 0}, speed);
    }
    static bool hit(int t, Vehicle& v, float speed) { return hit(t, v, speed, contactWith(t)); }

    static const KnockedTree* recordOf(int t) {
        for (const KnockedTree& k : game->knockedTrees)
            if (k.tree == t) return &k;
        return nullptr;
    }

};


TEST_F(TreeHits, ContactsThatAreOnlyWalls) {
    struct Case {
        const char* name;
        float speed;
        int type;
        Vec3 normal;
        Vec3 offset;
    };
    const Case cases[] = {
        {"too slow", 1.9f, 0, {-1, 0, 0}, {}},
        {"boat", 20, speedboatType, {-1, 0, 0}, {}},
        {"vertical normal", 20, 0, {0.0005f, 1, 0}, {}},
        {"beside the trunk on z", 20, 0, {-1, 0, 0}, {0.22f, 0, 0.6f}},
    };
    for (const Case& c : cases) {
        int t = plant(TreeKind::Pine);
        Vehicle v = vehicleOfMass(1450, c.type);
        BoxContact contact = contactWith(t, c.offset);
        contact.normal = c.normal;
        EXPECT_FALSE(hit(t, v, c.speed, contact)) << c.name;
        EXPECT_EQ(recordOf(t), nullptr) << c.name;
        EXPECT_EQ(v.speed, 20.0f) << c.name;
    }
}

TEST_F(TreeHits, HardHitFellsAtOnceAndSlowsTheVehicle) {
    int t = plant(TreeKind::Pine);
    Vehicle v = vehicleOfMass(1450);
    int serial = game->crashSound.serial;
    EXPECT_TRUE(hit(t, v, 23));
    const KnockedTree* k = recordOf(t);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->falling, 1);
    // Tipped away from the vehicle, which came from -x: about -z.
    EXPECT_NEAR(k->axis.z, -1.0f, 1e-6f);
    EXPECT_NEAR(k->rate, 1.55f, 1e-5f);
    const Tree& tree = game->world.trees[size_t(t)];
    const ColliderBox& box = game->world.cells[size_t(tree.cell)].colliders[size_t(tree.collider)];
    EXPECT_FLOAT_EQ(box.max.y, tree.position.y - 1000);
    float keep = 1 - 420.0f / (420.0f + 1450.0f) - 0.1f;
    EXPECT_NEAR(v.speed, 20 * keep, 1e-4f);
    EXPECT_NEAR(v.lateralSpeed, 2 * keep, 1e-5f);
    EXPECT_NEAR(v.spinRate, 0.72f, 1e-6f);
    EXPECT_EQ(v.hitThisTick, 1);
    EXPECT_EQ(game->crashSound.serial, serial + 1);
    EXPECT_FLOAT_EQ(game->crashSound.strength, 0.6f);
    // A falling tree lets the vehicle through.
    Vehicle second = vehicleOfMass(1450);
    EXPECT_TRUE(hit(t, second, 3));
    EXPECT_EQ(second.speed, 20.0f);
}

TEST_F(TreeHits, LightHitsWobbleAndAddUpUntilTheTreeFalls) {
    int t = plant(TreeKind::Pine);
    Vehicle v = vehicleOfMass(1450);
    EXPECT_FALSE(hit(t, v, 11.5f));
    const KnockedTree* k = recordOf(t);
    ASSERT_NE(k, nullptr);
    EXPECT_NEAR(k->rate, 0.775f, 1e-5f);
    EXPECT_NEAR(k->damage, 0.085f, 1e-5f);
    EXPECT_EQ(k->falling, 0);
    for (int n = 2; n <= 11; ++n) EXPECT_FALSE(hit(t, v, 11.5f)) << "hit " << n;
    EXPECT_TRUE(hit(t, v, 11.5f));
    EXPECT_EQ(recordOf(t)->falling, 1);
}

TEST_F(TreeHits, FellingThresholdsFollowStrengthAndMass) {
    struct Case {
        TreeKind kind;
        float mass, speed;
        bool falls;
    };
    const Case cases[] = {
        {TreeKind::Birch, 1450, 8.0f, true},
        {TreeKind::Birch, 1450, 7.9f, false},
        // The mass factor is capped at 2.4.
        {TreeKind::Birch, 20000, 5.2f, true},
        {TreeKind::Birch, 20000, 5.1f, false},
        {TreeKind::Oak, 1450, 29.0f, true},
        {TreeKind::Palm, 1450, 13.0f, true},
        {TreeKind::Palm, 1450, 12.5f, false},
    };
    for (const Case& c : cases) {
        int t = plant(c.kind);
        Vehicle v = vehicleOfMass(c.mass);
        EXPECT_EQ(hit(t, v, c.speed), c.falls) << int(c.kind) << " " << c.mass << " " << c.speed;
    }
}

TEST_F(TreeHits, SpeedKeptAfterFelling) {
    struct Case {
        TreeKind kind;
        float mass, keep;
    };
    const Case cases[] = {
        {TreeKind::Oak, 1450, 1 - 635.0f / 2085.0f - 0.1f}, // About 0.595
        {TreeKind::Oak, 600, 0.42f},                        // The floor (about 690 kg and lighter)
        {TreeKind::Birch, 20000, 1 - 95.0f / 20095.0f - 0.1f},
    };
    for (const Case& c : cases) {
        int t = plant(c.kind);
        Vehicle v = vehicleOfMass(c.mass);
        ASSERT_TRUE(hit(t, v, 60));
        EXPECT_NEAR(v.speed, 20 * c.keep, 1e-4f);
    }
}

TEST_F(TreeHits, RecordCapMakesTheNextTreeAWall) {
    int trees[maxKnockedTrees + 1];
    for (int& t : trees) t = plant(TreeKind::Oak);
    Vehicle v = vehicleOfMass(1450);
    for (int n = 0; n < maxKnockedTrees; ++n) EXPECT_FALSE(hit(trees[n], v, 10));
    ASSERT_EQ(game->knockedTrees.size(), size_t(maxKnockedTrees));
    EXPECT_FALSE(hit(trees[maxKnockedTrees], v, 40));
    EXPECT_EQ(recordOf(trees[maxKnockedTrees]), nullptr);
    EXPECT_EQ(game->knockedTrees.size(), size_t(maxKnockedTrees));
    // Trees that already have a record still take hits.
    EXPECT_TRUE(hit(trees[3], v, 40));
}

// A lone record started at a rate, updated until it settles (the record goes)
// or falls (it reaches the fallen angle); gives that update's number.
TEST_F(TreeHits, WobblesSettleAndFallsTopple) {
    struct Case {
        float rate;
        bool falling;
        int updates;
    };
    const Case cases[] = {
        {0.23f, false, 92}, {0.775f, false, 144}, {2.15f, false, 172},
        {0.23f, true, 55},  {1.55f, true, 35},    {2.15f, true, 30},
    };
    for (const Case& c : cases) {
        int t = plant(TreeKind::Pine);
        KnockedTree k;
        k.tree = t;
        k.axis = {0, 0, 1};
        k.rate = c.rate;
        k.falling = c.falling ? 1 : 0;
        game->knockedTrees = {k};
        int done = -1;
        for (int n = 1; n <= 1000 && done < 0; ++n) {
            updateKnockedTrees(*game, 1.0f / 120.0f);
            if (recordOf(t) == nullptr || recordOf(t)->angle == treeFallenAngle) done = n;
        }
        EXPECT_EQ(done, c.updates) << c.rate << (c.falling ? " falling" : " wobbling");
    }
}

// A settled tree stands exactly as planted; its record lives on while damaged.
TEST_F(TreeHits, SettledTreeStandsUprightAgain) {
    int t = plant(TreeKind::Oak);
    const Tree& tree = game->world.trees[size_t(t)];
    const WorldCell& cell = game->world.cells[size_t(tree.cell)];
    Mat4 planted = cell.nearVegetation[size_t(tree.nearFirst + 1)].model;
    KnockedTree k;
    k.tree = t;
    k.axis = {1, 0, 0};
    k.rate = 1;
    k.damage = 0.5f;
    game->knockedTrees = {k};
    updateKnockedTrees(*game, 1.0f / 120.0f);
    EXPECT_GT(std::fabs(cell.nearVegetation[size_t(tree.nearFirst + 1)].model[13] - planted[13]), 0.0f);
    bool settled = false;
    for (int n = 0; n < 400 && !settled; ++n) {
        updateKnockedTrees(*game, 1.0f / 120.0f);
        // Damage decays only once the tree has settled.
        settled = recordOf(t)->damage < 0.5f;
    }
    ASSERT_TRUE(settled);
    EXPECT_EQ(recordOf(t)->orientation.w, 1.0f);
    const Mat4& now = cell.nearVegetation[size_t(tree.nearFirst + 1)].model;
    for (int e = 0; e < 16; ++e) EXPECT_NEAR(now[e], planted[e], 1e-3f) << e;
}

}
}
