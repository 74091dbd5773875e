/*
 * Runs the probe with "game" and expects exit code 0 and every listed line of the constructed
 * game's state. Each line is searched anywhere in the output, so their order is not checked.
 */
#include <gtest/gtest.h>

#include "support/process.h"

namespace dv {
namespace {

TEST(GameProbe, PrintsTheConstructedGameAndDestroysIt) {
    dvtest::ProcessResult r = dvtest::runProbe({"game"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* line : {"entities.nextId 2\n", "entity.0.components transform vehicle \n",
                             "entity.1.components transform character\n", "car.rpm 900\n", "car.gear 1\n",
                             "player.health 150\n", "pursuit.sidestepSide 1\n", "combatEvent.age 1\n",
                             "weapons.ammo 0 60 0 0\n", "sentinelBase.missilesLeft 8\n", "navGraph.nodes 30752\n",
                             "pool.trafficCars 71\n", "pool.pedRagdolls 96\n", "destroyed 1\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
}

}
}
