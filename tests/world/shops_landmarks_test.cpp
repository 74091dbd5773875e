// The shop buildings, the city landmarks, the Ferris wheel footing and the
// civic plots, each checked on a world holding only what its stage builds
// (the civic plots on the whole island, where the city blocks they replace stand).
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <vector>

#include "core/geography.h"
#include "gameplay/fuel_stations.h"
#include "gameplay/shops.h"
#include "scene/ferris_wheel.h"
#include "stage_world.h"
#include "world/world_build.h"

namespace dv {
namespace {

bool sameBox(const ColliderBox& a, const ColliderBox& b) {
    return nearlyEqual(a.min, b.min) && nearlyEqual(a.max, b.max);
}

bool segmentFree(const StaticWorld& w, Vec3 from, Vec3 to) { return w.castSegment(from, to, 0) >= 1.0f; }

// Walking out through the front: the opening is 2.36 m wide (x within 1.18 of
// the origin) and 2.93 m high under the lintel; the front wall and lintel
// stop everything else.
TEST(ShopBuildings, OpenFrontAndPlanters) {
    auto w = buildOnly({buildShopBuildings});
    struct Ray {
        float x, y;
        bool free;
    };
    const Ray rays[] = {{0, 1.5f, true},   {1.1f, 0.3f, true},  {-1.1f, 2.85f, true},
                        {1.3f, 1.5f, false}, {-1.3f, 1.5f, false}, {0, 3.0f, false}};
    for (Vec3 o : {armoryPoint, supplyShopPoint}) {
        for (const Ray& r : rays)
            EXPECT_EQ(segmentFree(*w, o + Vec3{r.x, r.y, -1}, o + Vec3{r.x, r.y, -8}), r.free)
                << o.x << ": " << r.x << "," << r.y;
        // A bush in a planter on each side of the front: the planter stops a
        // walker, the bush above it does not.
        for (float s : {-1.0f, 1.0f}) {
            Vec3 p = o + Vec3{6.43f * s, 0, -3.05f};
            EXPECT_FALSE(segmentFree(*w, p + Vec3{0, 0.3f, -2}, p + Vec3{0, 0.3f, 2}));
            EXPECT_TRUE(segmentFree(*w, p + Vec3{0, 0.9f, -2}, p + Vec3{0, 0.9f, 2}));
            int bushes = int(std::count_if(w->trees.begin(), w->trees.end(), [&](const Tree& t) {
                return t.kind == TreeKind::Bush && nearlyEqual(t.position, p + Vec3{0, 0.48f, 0});
            }));
            EXPECT_EQ(bushes, 1) << o.x << " " << s;
        }
    }
    EXPECT_EQ(w->trees.size(), 4u);
}

TEST(CityLandmarks, GlassPanelsPumpsAndPlotFootprints) {
    auto w = buildOnly({buildCityLandmarks});
    // Four breakable panes per building site, all on its -z side.
    ASSERT_EQ(w->glassPanels.size(), 8u);
    const Vec3 sites[] = {{-109, 0, 108}, {1548, 0, -468}};
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < 4; ++k) {
            const GlassPanel& g = w->glassPanels[size_t(4 * s + k)];
            Vec3 centre = (g.savedCollider.min + g.savedCollider.max) / 2;
            const float xs[] = {-12, -8, 8, 12};
            EXPECT_TRUE(nearlyEqual(centre, sites[s] + Vec3{xs[k], 1.58f, -13})) << s << " " << k;
            const Instance& pane = w->cells[g.cell].staticInstances[g.instanceIndex];
            EXPECT_FLOAT_EQ(pane.tint.w, 5.0f);
            EXPECT_TRUE(sameBox(w->cells[g.cell].colliders[g.colliderIndex], g.savedCollider));
        }

    // One pump per station, standing on the ground: beside the car stations,
    // on the apron for aircraft, on the quay 9 m toward -z of the boat station
    // whose point lies 1 m below the ground.
    const Vec3 pumpCentres[] = {{36, 1, 3.2f}, {1548, 1, -274.8f}, {-495, 1, -1665}, {1210, 1, -659},
                                {-1044, 1, 1299.2f}};
    static_assert(std::size(pumpCentres) == fuelStations.size());
    std::vector<Vec3> pumps;
    forEachInstance(*w, [&](const Instance& inst, const WorldCell&) {
        if (hasSize(inst, {0.85f, 1.9f, 0.65f})) pumps.push_back(instanceCentre(inst));
    });
    ASSERT_EQ(pumps.size(), 5u);
    for (Vec3 expected : pumpCentres)
        EXPECT_EQ(std::count_if(pumps.begin(), pumps.end(), [&](Vec3 p) { return nearlyEqual(p, expected); }), 1)
            << expected.x;

    // The depot hall and the plaza roof collide and also count as plot buildings of their cells.
    struct Footprint {
        Vec3 at;
        ColliderBox box;
    };
    const Footprint footprints[] = {{{1188, 0, -1534}, {{1165, 0.14f, -1543}, {1211, 6.46f, -1525}}},
                                    {{246, 0, 110}, {{237.1f, 3.29f, 104.2f}, {254.9f, 3.63f, 115.8f}}}};
    for (const Footprint& f : footprints) {
        const auto& plots = w->cellAt(f.at.x, f.at.z).plotColliders;
        ASSERT_EQ(plots.size(), 1u) << f.at.x;
        EXPECT_TRUE(sameBox(plots[0], f.box)) << f.at.x;
        Vec3 mid = (f.box.min + f.box.max) / 2;
        EXPECT_FALSE(segmentFree(*w, mid + Vec3{0, 0, -30}, mid + Vec3{0, 0, 30})) << f.at.x;
    }
}

// The four legs run exactly from their feet on the ground, 9 m in front of
// and behind the hub and 2.2 m to its sides, up to the hub; only their feet
// and the booth collide. Threads asking for the site at once get one answer.
TEST(FerrisWheel, LegsRunFromFootToHubOnOneSite) {
    std::vector<std::future<Vec3>> asks;
    for (int k = 0; k < 8; ++k) asks.push_back(std::async(std::launch::async, ferrisWheelSite));
    const Vec3 site = findFerrisWheelSite();
    for (auto& a : asks) EXPECT_EQ(a.get(), site);
    EXPECT_EQ(ferrisWheelSite(), site);
    EXPECT_EQ(site.y, 25.0f);
    EXPECT_EQ(site.z, -900.0f);
    EXPECT_GE(site.x, 1790.0f);
    EXPECT_LT(site.x, 1860.0f);
    for (float z = -925; z <= -875; z += 5) {
        EXPECT_NE(landCellAt({site.x, 0, z}), LandClass::Land) << z;
        EXPECT_LT(coastDistance(site.x, z), -10.0f) << z;
    }

    auto w = buildOnly({buildFerrisWheelAndCivicPlots});
    std::vector<std::pair<Vec3, Vec3>> legs;
    for (const WorldCell& cell : w->cells)
        for (const Instance& inst : cell.staticInstances)
            if (inst.tint.w == 4.0f && nearlyEqual(axisScale(inst, 0), 0.8f) && axisScale(inst, 1) > 20)
                legs.push_back({transformPoint(inst.model, {0, -0.5f, 0}), transformPoint(inst.model, {0, 0.5f, 0})});
    ASSERT_EQ(legs.size(), 4u);
    for (float s : {-1.0f, 1.0f})
        for (float t : {-1.0f, 1.0f}) {
            Vec3 foot{site.x + 2.2f * s, 0, site.z + 9 * t}, hub{site.x + 2.2f * s, 25, site.z};
            EXPECT_EQ(std::count_if(legs.begin(), legs.end(),
                                    [&](const auto& leg) {
                                        return nearlyEqual(leg.first, foot, 1e-2f) &&
                                               nearlyEqual(leg.second, hub, 1e-2f);
                                    }),
                      1)
                << s << " " << t;
            // A foot collider 3 m high; above it the leg lets a walker through.
            EXPECT_FALSE(segmentFree(*w, foot + Vec3{-3, 2.9f, 0}, foot + Vec3{3, 2.9f, 0})) << s << " " << t;
            EXPECT_TRUE(segmentFree(*w, foot + Vec3{-3, 3.1f, 0}, foot + Vec3{3, 3.1f, 0})) << s << " " << t;
        }
}

// The hospital and the police station replace the generic buildings of their
// plots: each cell's plot list then holds the new building and nothing else.
TEST(CivicPlots, PlotListsHoldOnlyTheNewBuildings) {
    auto world = std::make_unique<StaticWorld>();
    buildWorld(*world, worldSeed);
    struct Plot {
        int i, j;
        ColliderBox building;
    };
    const Plot plots[] = {{30, 31, {{-42, 0, 14}, {-11, 14, 58}}}, {30, 30, {{-42, 0, -42}, {-11, 10, -12}}}};
    for (const Plot& p : plots) {
        const WorldCell& cell = world->cells[cellIndex(p.i, p.j)];
        ASSERT_EQ(cell.plotColliders.size(), 1u) << p.j;
        EXPECT_TRUE(sameBox(cell.plotColliders[0], p.building)) << p.j;
        EXPECT_TRUE(std::any_of(cell.colliders.begin(), cell.colliders.end(),
                                [&](const ColliderBox& c) { return sameBox(c, p.building); }));
    }
}

}
}
