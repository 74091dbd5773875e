#include <gtest/gtest.h>

#include <cmath>

#include "vehicles/traffic.h"

using namespace dv;

TEST(TrafficLights, OneClockForTheWholeCity) {
    const Vec3 alongX{1.0f, 0.0f, 0.0f};
    const Vec3 alongZ{0.0f, 0.0f, -1.0f};
    struct Case {
        Vec3 point;
        Vec3 direction;
        float time;
        bool green;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        // Junction (0, 0) has no offset.
        {{0, 0, 0}, alongZ, 3.0f, true},
        {{0, 0, 0}, alongZ, 8.0f, false},
        {{0, 0, 0}, alongX, 3.0f, false},
        {{0, 0, 0}, alongX, 10.0f, true},
        {{0, 0, 0}, alongX, 17.0f, false},
        {{0, 0, 0}, alongZ, 17.0f, false},
        {{0, 0, 0}, alongZ, 18.5f, true},
        // A point rounds to its nearest junction, half away from zero:
        // x = 36 belongs to junction 1 (offset 7), not 0.
        {{36, 0, 0}, alongZ, 1.0f, false},
        {{35.9f, 0, 0}, alongZ, 1.0f, true},
        // Junction -1 has offset 1 (-7 taken non-negative), so c = 8 here.
        {{-72, 0, 0}, alongZ, 7.0f, false},
        {{-72, 0, 0}, alongZ, 6.7f, true},
        // Time before the clock starts counts as 0.
        {{0, 0, 0}, alongZ, -50.0f, true},
        // Points off any map count as junction 0; a time that is no number
        // gives red both ways.
        {{nan, 0, 1e30f}, alongZ, 3.0f, true},
        {{0, 0, 0}, alongZ, nan, false},
        {{0, 0, 0}, alongX, INFINITY, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isTrafficLightGreen(c.point, c.direction, c.time), c.green)
            << c.point.x << " " << c.point.z << " t " << c.time << " dx " << c.direction.x;
}
