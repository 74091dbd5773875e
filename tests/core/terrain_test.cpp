#include <gtest/gtest.h>

#include <cmath>

#include "core/geography.h"
#include "core/roads.h"
#include "core/terrain.h"
#include "first_build.h"

using namespace dv;

namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Nodes of the cached wild grid, in the marsh and away from the road.
std::vector<Vec2> wildNodes() {
    std::vector<Vec2> nodes;
    for (int r = 200; r < 1000; r += 37) {
        for (int c = 20; c < 400; c += 29) {
            float x = -2232.0f + 4.0f * float(c);
            float z = -2232.0f + 4.0f * float(r);
            float along = 0;
            if (blockKindAt({x, 0, z}) == BlockKind::Wild && x < -480 && evergladesRoadNearest(x, z, along) > 20) {
                nodes.push_back({x, z});
            }
        }
    }
    return nodes;
}

}

TEST(Terrain, WildGridBuiltOnceUnderConcurrentFirstCallers) {
    std::vector<Vec2> nodes = wildNodes();
    ASSERT_GT(nodes.size(), 50u);
    std::vector<std::vector<float>> seen(8);
    runTogether(8, [&](int t) {
        for (Vec2 n : nodes) seen[size_t(t)].push_back(terrainHeight(n.x, n.y));
    });
    int relief = 0;
    for (size_t k = 0; k < nodes.size(); ++k) {
        float x = nodes[k].x;
        float z = nodes[k].y;
        float direct = (coastDistance(x, z) <= -2 && wildEdgeFade(x, z) > 0) ? wildTerrainHeight(x, z) : 0.0f;
        for (int t = 0; t < 8; ++t) ASSERT_NEAR(seen[size_t(t)][k], direct, 1e-4f) << x << ", " << z;
        relief += direct != 0.0f;
    }
    EXPECT_GT(relief, 20);
}

TEST(Terrain, RoadsBuiltOnceUnderConcurrentFirstCallers) {
    std::vector<float> everglades(8);
    std::vector<float> loop(8);
    std::vector<Vec3> points(8);
    runTogether(8, [&](int t) {
        everglades[size_t(t)] = evergladesRoadLength();
        loop[size_t(t)] = sentinelLoopLength();
        points[size_t(t)] = sentinelLoopPoint(500.0f);
    });
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(everglades[size_t(t)], everglades[0]);
        EXPECT_EQ(loop[size_t(t)], loop[0]);
        EXPECT_EQ(points[size_t(t)], points[0]);
    }
    EXPECT_EQ(evergladesRoad().points.size(), 8u);
    EXPECT_EQ(sentinelLoop().points.size(), 136u);
    EXPECT_EQ(sentinelLoop().points.front(), sentinelLoop().points.back());
}

TEST(Terrain, FlatPlacesAndIslandLandmarks) {
    struct Case {
        float x, z, height;
    };
    const Case cases[] = {
        {0, -1700, 0},      // airport field
        {36, 36, 0},        // a city cell
        {800, 1668, 0},     // on the island runway strip
        {975, 1745, 0.28f}, // the party disc
        {-404, 1573, 2.9f}, // the shipyard plateau
        {std::nanf(""), 0, 0}, // not a position: the border's flat ground
    };
    for (const Case& c : cases) EXPECT_NEAR(terrainHeight(c.x, c.z), c.height, 1e-4f) << c.x << ", " << c.z;
    // The highest island hill rises well above the flats.
    EXPECT_GT(terrainHeight(453, 1830), 12.0f);
    expectNear(terrainNormal(36, 36), {0, 1, 0});
    Vec3 slope = terrainNormal(453 + 60, 1830);
    EXPECT_GT(slope.x, 0.02f);
    EXPECT_NEAR(length(slope), 1.0f, 1e-5f);
}

TEST(Terrain, HillCellsRiseOnlyInTheMiddle) {
    // Shifted cell (25, 5) is a hills cell of the southern band.
    float cx = 72.0f * 25 - 2239.0f + 36.0f;
    float cz = 72.0f * 5 - 2239.0f + 36.0f;
    ASSERT_EQ(blockKindAt({cx, 0, cz}), BlockKind::Hills);
    float centre = terrainHeight(cx, cz);
    EXPECT_GT(centre, 0.0f);
    EXPECT_LE(centre, 1.1f * 1.25f);
    EXPECT_EQ(terrainHeight(cx - 26.0f, cz), 0.0f);
    EXPECT_EQ(terrainHeight(cx, cz + 26.0f), 0.0f);
    EXPECT_EQ(hillCellHeight(cx - 35.0f, cz - 35.0f), 0.0f);
}

TEST(Terrain, WildCountryHasMarshCreeksAndTheRoad) {
    // Mostly just below 0; the canal at z = -760 cuts about 2.6 m deeper.
    EXPECT_LT(terrainHeight(-1700, -760), -2.0f);
    EXPECT_GE(wildChannelDepth(-1700, -760), 1.25f);
    EXPECT_EQ(wildChannelDepth(-1700, 100), 0.0f);
    // The road surface along its centre line.
    Vec3 onRoad = evergladesRoadPoint(400);
    EXPECT_NEAR(terrainHeight(onRoad.x, onRoad.z), 0.42f, 1e-3f);
    // Fade: 0 at the edge of a city neighbour, full 60 m inside the wild area.
    EXPECT_EQ(wildEdgeFade(0, 0), 0.0f);
    EXPECT_EQ(wildEdgeFade(-1800, -1000), 1.0f);
    EXPECT_NEAR(channelDistance(-381, 1816), 0.0f, 1e-3f);
}

TEST(Terrain, RoadPointsByDistance) {
    expectNear(evergladesRoadPoint(-5), {-1428, 0, -288});
    expectNear(evergladesRoadPoint(evergladesRoadLength()), {-1790, 0.42f, -1480});
    expectNear(evergladesRoadPoint(1e9f), {-1790, 0.42f, -1480});
    float along = 0;
    EXPECT_NEAR(evergladesRoadNearest(-1540, -300, along), 12.0f, 1e-3f);
    EXPECT_NEAR(along, 112.0f, 1e-3f);
    float height = 0;
    evergladesRoadDistance({-1428, 0, -280}, &height, &along);
    EXPECT_NEAR(along, 0.0f, 1e-4f);
    EXPECT_NEAR(height, 0.0f, 1e-4f);

    float l = sentinelLoopLength();
    expectNear(sentinelLoopPoint(l + 10), sentinelLoopPoint(10));
    expectNear(sentinelLoopPoint(-10), sentinelLoopPoint(l - 10), 2e-3f);
    Vec3 p = sentinelLoopPoint(123);
    EXPECT_NEAR(sentinelLoopDistance(p), 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, terrainHeight(p.x, p.z), 1e-5f);
    // A corner is cut by its curve: the loop passes inside the corner point.
    EXPECT_GT(sentinelLoopDistance({613, 0, 1813}), 1.0f);
}
