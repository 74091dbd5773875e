// F4 in test mode swaps the player's car through the cycle of car types.
#include <gtest/gtest.h>

#include <cmath>

#include "app/input_frame.h"
#include "core/game.h"
#include "support/shared_game.h"
#include "vehicles/vehicle.h"

namespace {

class CarCycleTest : public dvtest::SharedGameTest<CarCycleTest> {};

TEST_F(CarCycleTest, EveryTypeGoesToTheNextOfTheCycle) {
    dv::Vehicle* car = game->entities.vehicle(game->entities.playerVehicleId);
    ASSERT_NE(car, nullptr);
    ASSERT_LT(std::fabs(car->speed), 2.0f);
    const dv::Vehicle start = *car;
    // Index: the type before F4; value: the type after it. The boat (12)
    // stays; a type past 14, such as the tank (15), goes to its remainder by 14.
    const int32_t after[23] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 12, 14, 0,
                               1, 2, 3, 4, 5, 6, 7, 8};
    for (int32_t type = 0; type <= 22; ++type) {
        car->type = type;
        car->cargoKg = 300;
        dv::cycleCarType(*game);
        EXPECT_EQ(car->type, after[type]) << "from type " << type;
        if (type != 12) {
            EXPECT_EQ(car->cargoKg, 0) << "from type " << type;
            EXPECT_EQ(car->paint, dv::vehicleType(after[type]).paint) << "from type " << type;
        }
    }
    *car = start;
}

}
