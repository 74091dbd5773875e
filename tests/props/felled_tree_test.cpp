// A tree felled by the player's car falls on as a loose prop, through the
// whole tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/control_input.h"
#include "core/game.h"
#include "core/ground.h"
#include "core/tick.h"
#include "props/prop_support.h"
#include "world/trees.h"

namespace dv {
namespace {

TEST(FelledTree, ABirchHitByACarFallsOnAsAPropAndComesToRest) {
    auto game = std::make_unique<Game>();
    game->resetWorld(1);
    // A birch in the open lane, 16 m ahead of the car.
    const Vec3 foot{4.6f, 0.0f, -40.0f};
    const int cell = cellIndexAt(foot.x, foot.z);
    // The birch is added at the end of the tree list, so its index is size - 1.
    addTree(game->world, game->world.cells[size_t(cell)], cell, TreeKind::Birch, foot, 0.0f, 1.0f, {1, 1, 1});
    const int tree = int(game->world.trees.size()) - 1;

    Transform& pose = *game->entities.transform(game->entities.playerVehicleId);
    Vehicle& car = *game->entities.vehicle(game->entities.playerVehicleId);
    ASSERT_TRUE(game->isPlayerInVehicle());
    // The car starts on the tree's x with previousPosition matching, so the first tick moves it
    // from here at speed 12 toward -z.
    pose.position = pose.previousPosition = {4.6f, 0, -24};
    pose.heading = pose.previousHeading = 0;
    car.speed = 12;

    const ControlInput input = emptyInput(0);
    int ticks = 0;
    // Ticks with empty input until knockedTrees gets an entry, giving up after 240 ticks.
    while (game->knockedTrees.empty() && ticks < 240) {
        tick(*game, input, dvtest::tick);
        ++ticks;
    }
    ASSERT_FALSE(game->knockedTrees.empty()) << "the car never reached the tree";
    ASSERT_EQ(game->knockedTrees[0].tree, tree);
    EXPECT_EQ(game->knockedTrees[0].falling, 1);
    // The driver stops right after the hit.
    car.speed = 0;
    car.lateralSpeed = 0;

    const Prop* trunk = nullptr;
    // Runs for up to 2400 ticks, finding the first active birch prop each tick and stopping once
    // that prop sleeps.
    for (ticks = 0; ticks < 20 * 120; ++ticks) {
        tick(*game, input, dvtest::tick);
        auto found = std::find_if(game->props.begin(), game->props.end(),
                                  [](const Prop& p) { return p.active && p.kind == PropBirch; });
        trunk = found == game->props.end() ? nullptr : &*found;
        if (trunk && trunk->asleep) break;
    }
    ASSERT_NE(trunk, nullptr) << "the tree never became a prop";
    EXPECT_EQ(trunk->asleep, 1) << "the trunk never came to rest";
    // The trunk prop keeps the cell of the tree it came from.
    EXPECT_EQ(trunk->cell, game->world.trees[size_t(tree)].cell);
    // Lying along the ground beyond the stump, away from the car.
    Vec3 along = trunk->orientation * Vec3{0, 1, 0};
    EXPECT_LT(std::fabs(along.y), 0.15f);
    // The trunk's centre rests 0.16 m above the ground, to within 5 cm.
    EXPECT_NEAR(trunk->position.y, groundHeight(trunk->position) + 0.16f, 0.05f);
    // Its centre lies past the stump along -z, the way the car was driving.
    EXPECT_LT(trunk->position.z, foot.z);
    // The standing tree is hidden, listed as fallen and counted once in treesBroken.
    EXPECT_EQ(game->world.trees[size_t(tree)].hidden, 1);
    EXPECT_NE(std::find(game->fallenTrees.begin(), game->fallenTrees.end(), tree), game->fallenTrees.end());
    EXPECT_EQ(game->counters[Counter::treesBroken], 1);
}

}
}
