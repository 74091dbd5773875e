// The base's outer works: the perimeter wall with its checkpoint opening, the
// airstrip, the island roads, the walled hangar yard and the five gates,
// whose colliders the gate groups lift while a gate is open.
#include <cmath>

#include "gameplay/compound.h"
#include "world/sentinel.h"
#include "world/site_boxes.h"
#include "world/world_build.h"
#include "world/world_pieces.h"

namespace dv {

namespace {

constexpr float perimeterHeight = 10.4f;
constexpr float perimeterWidth = 2.2f;
constexpr float yardWallHeight = 9.4f;
constexpr float yardWallWidth = 1.75f;
// The checkpoint opening in the wall at x 493, which gate 4 closes.
constexpr float checkpointX = 493;
constexpr float checkpointOpenFrom = 1692.5f;
constexpr float checkpointOpenTo = 1711.5f;
constexpr float gatePieceLength = 4; // m at most per collider of a gate leaf

constexpr Vec3 roadLine{0.86f, 0.66f, 0.32f};
constexpr Vec3 roadStudGlow{0.35f, 1.27f, 1.42f};
constexpr Vec3 runwayPaint{0.87f, 0.87f, 0.75f};
constexpr Vec3 edgeLightGlow{0.51f, 1.62f, 1.72f};

void buildPerimeterWall(WorldBuild& b) {
    for (size_t k = 0; k < compoundCorners.size(); ++k) {
        Vec2 from = compoundCorners[k], to = compoundCorners[(k + 1) % compoundCorners.size()];
        if (from.x == checkpointX && to.x == checkpointX) {
            float lo = std::min(from.y, to.y), hi = std::max(from.y, to.y);
            addElevatedDeck(b, {checkpointX, lo}, {checkpointX, checkpointOpenFrom}, perimeterHeight, perimeterWidth);
            addElevatedDeck(b, {checkpointX, checkpointOpenTo}, {checkpointX, hi}, perimeterHeight, perimeterWidth);
        } else {
            addElevatedDeck(b, from, to, perimeterHeight, perimeterWidth);
        }
    }
}

void buildAirstripAndRoads(StaticWorld& w) {
    addSiteBox(w, {811.5f, 0.12f, 1668}, {615, 0.08f, 46}, {0.105f, 0.117f, 0.126f}, Asphalt);  // Runway
    addSiteBox(w, {864, 0.046f, 1718}, {91, 0.074f, 51}, {0.29f, 0.37f, 0.38f}, Concrete);      // Apron
    addSiteBox(w, {339.5f, 0.116f, 1702}, {975, 0.088f, 16}, {0.12f, 0.135f, 0.14f}, Asphalt);  // Island road
    for (int x = -134; x < 823; x += 21) {
        addSiteBox(w, {float(x), 0.204f, 1702}, {8, 0.025f, 0.28f}, roadLine, Marking, SiteList::Detail);
        for (float s : {-1.0f, 1.0f})
            addSiteBox(w, {float(x), 0.21f, 1702 + 7.8f * s}, {0.32f, 0.2f, 0.22f}, roadStudGlow, Lamp,
                       SiteList::Detail);
    }
    addSiteBox(w, {777, 0.06f, 1751}, {9, 0.1f, 98}, {0.15f, 0.19f, 0.2f}, Asphalt);   // Road to the docks
    addSiteBox(w, {794, 0.06f, 1796}, {49, 0.1f, 8}, {0.28f, 0.36f, 0.38f}, Concrete); // Dock apron
    for (float d : {-10.8f, 10.8f}) {
        addSiteBox(w, {checkpointX, 4.1f, 1702 + d}, {2.1f, 8.2f, 2.5f}, darkTrim, Sheet, SiteList::Solid);
        addSiteBox(w, {493.9f, 7.35f, 1702 + d}, {0.34f, 0.36f, 0.58f}, {2.0f, 1.48f, 0.42f}, Lamp);
    }
    addSiteBox(w, {checkpointX, 7.88f, 1702}, {3.2f, 0.46f, 22.6f}, olive, Sheet);            // Checkpoint beam
    addSiteBox(w, {-426.5f, 0.092f, 1875}, {347, 0.096f, 9.2f}, {0.38f, 0.31f, 0.22f}, Concrete); // Radar road
    for (int x = -589; x < -253; x += 27) {
        addSiteBox(w, {float(x), 0.48f, 1869.92f}, {0.25f, 0.95f, 0.27f}, darkTrim, Sheet, SiteList::Solid);
        addSiteBox(w, {float(x), 0.82f, 1869.92f}, {0.28f, 0.18f, 0.31f}, {1.75f, 1.12f, 0.35f}, Lamp);
    }
    for (int x = 529; x < 1107; x += 26) {
        addSiteBox(w, {float(x), 0.205f, 1668}, {12, 0.035f, 0.46f}, runwayPaint, Marking, SiteList::Detail);
        for (float z : {1646.0f, 1690.0f})
            addSiteBox(w, {float(x), 0.096f, z}, {0.58f, 0.19f, 0.39f}, edgeLightGlow, Lamp, SiteList::Detail);
    }
    for (float x : {517.0f, 1106.0f})
        for (int l = -5; l <= 5; ++l)
            if (l != 0)
                addSiteBox(w, {x, 0.207f, 1668 + 3.3f * float(l)}, {7.25f, 0.038f, 1.56f}, runwayPaint, Marking,
                           SiteList::Detail);
}

// The yard around the hangar; its east wall keeps the 24 m opening of gate 2.
void buildHangarYardWalls(WorldBuild& b) {
    const Vec2 walls[][2] = {
        {{-245, 1660}, {-148, 1660}}, {{-245, 1746}, {-148, 1746}}, {{-245, 1660}, {-245, 1746}},
        {{-148, 1660}, {-148, 1690}}, {{-148, 1714}, {-148, 1746}},
    };
    for (const auto& wall : walls) addElevatedDeck(b, wall[0], wall[1], yardWallHeight, yardWallWidth);
}

// A gate's leaf as colliders of at most 4 m, each 2 % longer than its piece so
// that neighbours overlap; the group remembers every one by cell and index.
void buildGate(StaticWorld& w, int group, const GateSpec& g) {
    int pieces = int(std::ceil(g.width / gatePieceLength));
    if (pieces >= 1) {
        float d = g.width / float(pieces);
        for (int m = 0; m < pieces; ++m) {
            float a = d * (float(m) + 0.5f) - g.width / 2;
            Vec3 c = g.position + (g.alongX ? Vec3{a, g.height / 2, 0} : Vec3{0, g.height / 2, a});
            Vec3 e = g.alongX ? Vec3{0.51f * d, g.height / 2, 0.52f} : Vec3{0.52f, g.height / 2, 0.51f * d};
            ColliderBox box{c - e, c + e};
            int cell = cellIndexAt(box.max.x - 0.01f, box.max.z - 0.01f);
            w.gates[size_t(group)].push_back({uint64_t(cell), w.cells[size_t(cell)].colliders.size(), box});
            w.addCollider(box);
        }
    }
    Vec3 beam = g.alongX ? Vec3{g.width + 1, 0.6f, 1.6f} : Vec3{1.6f, 0.6f, g.width + 1};
    addSiteBox(w, g.position + Vec3{0, g.height + 0.15f, 0}, beam, darkTrim, Sheet, SiteList::Solid);
}

}

void buildSentinelCompound(WorldBuild& b) {
    StaticWorld& w = *b.world;
    b.deckColour = darkTrim;
    buildPerimeterWall(b);
    buildAirstripAndRoads(w);
    buildHangarYardWalls(b);
    for (size_t g = 0; g < gateTable.size(); ++g) buildGate(w, int(g), gateTable[g]);
}

}
