/*
 * Checks the collectables tables against fixed data. Shell positions are compared in order with
 * the saved list, each 2D pair giving x and z. The sights table is checked for its size, for the
 * placements tied to the ferris wheel and the everglades road, and for its rewards.
 */
#include <gtest/gtest.h>

#include "core/roads.h"
#include "gameplay/collectables.h"
#include "scene/ferris_wheel.h"

namespace dv {
namespace {

// The shell table as the island's geography gives it. Its order is the order
// of the "shells" line of every saved career, so it must never change.
constexpr Vec2 savedShellOrder[] = {
    {1846, -1750}, {1848, -1500}, {1854, -1250}, {1812, -1000},
    {1812, -750}, {1802, -500}, {1834, -250}, {1850, 0},
    {1850, 250}, {-420, 1018}, {-160, 564}, {140, 564},
    {400, 564}, {1028.421f, 1396.978f}, {773.486f, 1462.589f}, {780.327f, 1202.345f},
    {1495.484f, 1599.848f}, {1490.015f, 1359.504f}, {-1940, -1624}, {-1908, -888},
    {-1972, -216}, {-1900, 552}, {-1586, -1288}, {-1594, -1160},
    {-1650, -520}, {-1602, 136}, {-1594, 848}, {-900, -1764},
    {-468, -1548}, {-36, -1836}, {324, -1476}, {756, -1692},
    {-252, -1332}, {1365, -1008}, {1157, 1440}, {300, 216},
    {-288, 372}, {1018, -1286}, {-650, 596}, {650, 628},
};

TEST(Collectables, ShellTableKeepsItsOrder) {
    const auto& shells = shellTable();
    ASSERT_EQ(shells.size(), std::size(savedShellOrder));
    // Every shell lies at height 0, and positions must match within a millimetre.
    for (size_t i = 0; i < shells.size(); ++i) {
        EXPECT_NEAR(shells[i].x, savedShellOrder[i].x, 0.001f) << i;
        EXPECT_EQ(shells[i].y, 0.0f) << i;
        EXPECT_NEAR(shells[i].z, savedShellOrder[i].y, 0.001f) << i;
    }
}

TEST(Collectables, Sights) {
    const auto& sights = sightsTable();
    ASSERT_EQ(sights.size(), 12u);
    const Vec3 wheel = ferrisWheelSite();
    // The first sight sits at the ferris wheel's x and z but at height 0.
    EXPECT_EQ(sights[0].position, (Vec3{wheel.x, 0, wheel.z}));
    EXPECT_STREQ(sights[0].nameEn, "PELIMAR BEACH FERRIS WHEEL");
    // Sight 9 is at the far end of the everglades road, the point at the road's full length.
    const Vec3 roadEnd = evergladesRoadPoint(evergladesRoadLength());
    EXPECT_EQ(sights[9].position.x, roadEnd.x);
    EXPECT_EQ(sights[9].position.z, roadEnd.z);
    EXPECT_EQ(sights[4].position, (Vec3{-300, 0, -1640}));
    EXPECT_EQ(sights[4].radius, 90.0f);
    EXPECT_EQ(sights[4].reward, 300);
    int total = 0;
    for (const Sight& s : sights) total += s.reward;
    // The twelve rewards add up to 3800.
    EXPECT_EQ(total, 3800);
}

}
}
