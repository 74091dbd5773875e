/*
 * Builds each pier in the pier table from its deck row: a ramp over the first 10 m from minZ, a
 * flat deck beyond it, railings, side beams and piles along both sides, an end rail and beam
 * across maxZ, two lamps, plank joints and cleats. Every drawn box of a pier goes into the cell
 * holding the deck's centre, while colliders go through the world to their own cells, so that
 * cell's bounds are grown at the end to cover the whole pier. pierRailingGap opens boarding places
 * in the railing, either at fixed spots for each pier or where a landing stage deck touches the
 * railing line. The landing stages, the street ring around each harbour basin and the pier shelter
 * are made from the world's tiled boxes and slabs.
 */
#include "world/piers.h"

#include <algorithm>
#include <cmath>

#include "world/world_build.h"

namespace dv {

namespace {

constexpr Vec3 wood{0.30f, 0.19f, 0.11f};
constexpr Vec3 darkWood{0.17f, 0.11f, 0.07f};
constexpr Vec3 asphalt{0.072f, 0.083f, 0.094f};
constexpr Vec3 stageWood{0.34f, 0.22f, 0.14f};
constexpr Vec3 pierLampColour{1.8f, 1.0f, 0.35f};
constexpr Vec3 cleatColour{0.66f, 0.57f, 0.34f};
// Material slots given to makeInstance; the tiled boxes below pass the same numbers 3 and 6 as
// literals.
constexpr int woodMaterial = 3;
constexpr int lightMaterial = 6;
constexpr float rampLength = 10;     // Metres from the shore end up to the deck
constexpr float railingSegment = 4;  // Metres
constexpr float pileFoot = -14;      // Metres; below any sea floor near a pier
constexpr float plankStep = 0.77f;   // Metres between plank joints
constexpr float cleatSpacing = 21;   // Metres

// The model matrix for the axis-aligned boxes, whose position and size come from makeInstance's
// own arguments.
const Mat4 identity(1.0f);

// The part of a pier that everything is placed from.
struct PierFrame {
    PierDeck row;
    // row is a copy of the table row, w and length are its x and z extents, cx and cz are its
    // centre, and cell is where every drawn box of the pier goes.
    float w = 0, length = 0, cx = 0, cz = 0;
    WorldCell* cell = nullptr;
};

// True when t lies strictly within reach of c, so a segment whose midpoint is 3.9 m or more from a
// boarding spot stays closed.
bool near(float t, float c, float reach) { return std::fabs(t - c) < reach; }

// Walks one side (s -1 at minX, +1 at maxX) in 4 m segments from the ramp top to maxZ, with the
// last one cut short at maxZ; a deck from z 10 to 40 gives 20..24 up to 36..40. A gap drops the
// rail collider, top rail and post, but the side beam and pile are still built.
void addRailingSide(StaticWorld& world, const PierFrame& p, float s) {
    // h is the deck top; each pile spans pileFoot up to h, so h 2 gives a 16 m box centred at y
    // -6.
    const float h = p.row.deckHeight;
    // xa sits 0.08 m inside the deck edge on that side.
    const float xa = p.cx + s * (p.w / 2 - 0.08f);
    WorldCell& c = *p.cell;
    for (float z = p.row.minZ + rampLength; z < p.row.maxZ; z += railingSegment) {
        float e = std::min(p.row.maxZ, z + railingSegment);
        float t = (z + e) / 2;
        bool gap = pierRailingGap(p.cx, s, xa, t, z, e);
        if (!gap) {
            // The collider reaches 0.62 m above the deck, a little above the drawn rail top at h +
            // 0.6.
            world.addCollider({{xa - 0.1f, h, z}, {xa + 0.1f, h + 0.62f, e}});
            addBoxWithCollider(c.staticInstances, world, {xa, h + 0.55f, t}, {0.12f, 0.1f, e - z}, darkWood, false);
        }
        // The side beam under the deck edge.
        addBoxWithCollider(c.staticInstances, world, {xa, h - 1, t}, {0.34f, 1.66f, e - z}, wood * 0.73f, true);
        // The post is a detail instance with no collider of its own; the rail collider above
        // already blocks the segment.
        if (!gap)
            c.detailInstances.push_back(makeInstance({xa, h + 0.28f, t}, {0.12f, 0.56f, 0.12f}, darkWood,
                                                     woodMaterial, identity));
        // A pile from below the sea floor up to the deck.
        addBoxWithCollider(c.staticInstances, world, {xa, (h + pileFoot) / 2, t}, {0.38f, h - pileFoot, 0.38f},
                           darkWood, true);
    }
}

void buildPier(StaticWorld& world, const PierDeck& row) {
    PierFrame p;
    p.row = row;
    p.w = row.maxX - row.minX;
    p.length = row.maxZ - row.minZ;
    p.cx = (row.minX + row.maxX) / 2;
    p.cz = (row.minZ + row.maxZ) / 2;
    // Every instance goes to the cell of the pier's centre; colliders to their own cells.
    p.cell = &world.cellAt(p.cx, p.cz);
    WorldCell& c = *p.cell;
    const float h = row.deckHeight, w = p.w, cx = p.cx;
    const float x0 = row.minX, z0 = row.minZ, x1 = row.maxX, z1 = row.maxZ;

    // The flat deck runs from minZ + 10 to maxZ with its top at deckHeight; a pier from z 0 to 60
    // gives a 50 m slab centred at z 35.
    c.staticInstances.push_back(
        makeInstance({cx, h - 0.12f, z1 - (p.length - rampLength) / 2}, {w, 0.24f, p.length - rampLength}, wood,
                     woodMaterial, identity));
    // The ramp box is centred halfway up and halfway along the first 10 m, then tilted about x by
    // atan2(h, 10) so its maxZ end rises to the deck. Its length is the hypotenuse, so h 2 gives
    // about 10.2 m at about 11.3 degrees.
    Mat4 ramp = rotate(translate(identity, {cx, h / 2 - 0.12f, z0 + rampLength / 2}), -std::atan2(h, rampLength),
                       {1, 0, 0});
    c.staticInstances.push_back(
        makeInstance({}, {w, 0.24f, std::sqrt(h * h + rampLength * rampLength)}, wood, woodMaterial, ramp));

    // Both long sides get the same railing, beams and piles, each with its own gap choices.
    addRailingSide(world, p, -1);
    addRailingSide(world, p, 1);

    // The end rail across maxZ is drawn here only; its colliders come from the 4 m pieces below.
    c.staticInstances.push_back(makeInstance({cx, h + 0.55f, z1 - 0.06f}, {w, 0.1f, 0.12f}, darkWood, woodMaterial,
                                             identity));
    // Splits the end along x into 4 m pieces, each with a rail collider and the beam under the far
    // edge, the last piece cut at maxX.
    for (float x = x0; x < x1; x += railingSegment) {
        float e = std::min(x1, x + railingSegment);
        world.addCollider({{x, h, z1 - 0.16f}, {e, h + 0.62f, z1}});
        addBoxWithCollider(c.staticInstances, world, {(x + e) / 2, h - 1, z1 - 0.14f}, {e - x, 1.66f, 0.28f},
                           wood * 0.73f, true);
    }
    // A lamp post stands 0.38 m in from each side near the far end, topped by a glowing cap with
    // no collider.
    for (float s : {-1.0f, 1.0f}) {
        float xl = cx + s * (w / 2 - 0.38f);
        addBoxWithCollider(c.staticInstances, world, {xl, h + 0.42f, z1 - 0.43f}, {0.19f, 0.84f, 0.19f}, darkWood,
                           true);
        c.staticInstances.push_back(makeInstance({xl, h + 0.89f, z1 - 0.43f}, {0.25f, 0.14f, 0.25f}, pierLampColour,
                                                 lightMaterial, identity));
    }
    // Plank joints every 0.77 m over the flat deck only, drawn as detail without colliders and
    // 0.42 m narrower than the deck.
    for (float z = z0 + rampLength; z < z1; z += plankStep)
        c.detailInstances.push_back(
            makeInstance({cx, h + 0.013f, z}, {w - 0.42f, 0.022f, 0.052f}, wood * 0.66f, woodMaterial, identity));
    // Cleat pairs start 15 m from minZ and repeat every 21 m while they are more than 10 m short
    // of maxZ; z 0 to 60 gives cleats at 15 and 36, because 57 is past 50.
    for (float z = z0 + 15; z < z1 - 10; z += cleatSpacing)
        for (float s : {-1.0f, 1.0f}) {
            float xb = cx + s * (w / 2 - 0.4f);
            addBoxWithCollider(c.staticInstances, world, {xb, h + 0.18f, z}, {0.23f, 0.36f, 0.23f}, darkWood, true);
            addBoxWithCollider(c.staticInstances, world, {xb, h + 0.38f, z}, {0.43f, 0.11f, 0.22f}, cleatColour,
                               false);
        }
    // The instances went straight into the cell's lists, so this call sets the bounds: the pier's
    // x and z footprint, from 29 m below zero up to 2 m.
    growBounds(c, {x0, -29, z0}, {x1, 2, z1});
}

// Everything here goes through addTiledBox rather than into one chosen cell: a deck slab, a dark
// crossbeam 0.36 m in from each z end, and at the four corners a pile, a post and a glowing cap.
void buildLandingStage(StaticWorld& world, const PierDeck& row) {
    const float x0 = row.minX, z0 = row.minZ, x1 = row.maxX, z1 = row.maxZ, h = row.deckHeight;
    const float w = x1 - x0, length = z1 - z0, cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
    world.addTiledBox({cx, h - 0.13f, cz}, {w, 0.26f, length}, stageWood, 3, false, false);
    for (float ze : {z0 + 0.36f, z1 - 0.36f}) {
        world.addTiledBox({cx, -0.3f, ze}, {w, 0.78f, 0.49f}, {0.083f, 0.086f, 0.081f}, 7, true, false);
        for (float xe : {x0 + 0.55f, x1 - 0.55f}) {
            world.addTiledBox({xe, -1.1f, ze}, {0.32f, 3.7f, 0.32f}, stageWood * 0.55f, 4, true, false);
            world.addTiledBox({xe, h + 0.15f, ze}, {0.37f, 0.31f, 0.37f}, stageWood * 0.74f, 4, true, false);
            world.addTiledBox({xe, h + 0.35f, ze}, {0.45f, 0.095f, 0.45f}, {1.47f, 0.82f, 0.34f}, lightMaterial,
                              false, false);
        }
    }
    // Plank joints every 0.73 m from the first crossbeam to maxZ.
    for (float z = z0 + 0.36f; z < z1; z += 0.73f)
        world.addTiledBox({cx, h + 0.014f, z}, {w, 0.022f, 0.042f}, stageWood * 0.61f, 3, false, true);
}

}

// The bounds are inclusive, so a segment that only touches a deck's edge or end counts as a hit.
bool segmentHitsDeckBox(const PierDeck* first, const PierDeck* end, float x, float zStart, float zEnd) {
    for (const PierDeck* r = first; r < end; ++r)
        if (r->minX <= x && x <= r->maxX && zEnd >= r->minZ && r->maxZ >= zStart) return true;
    return false;
}

// The fixed boarding spots are chosen by the pier's centre x and by the side; a gap opens the
// segment whose midpoint lies within 3.9 or 4 m of a spot.
bool pierRailingGap(float cx, float s, float xa, float t, float z, float e) {
    bool left = s < 0;
    if (cx < -300) {
        if (left && (near(t, 1071, 3.9f) || near(t, 1111, 3.9f) || near(t, 1135, 3.9f))) return true;
        if (!left && (near(t, 1095, 3.9f) || near(t, 1149, 3.9f))) return true;
    }
    if (cx < -550 && near(t, left ? 1965 : 1978, 4)) return true;
    if (cx > -440 && cx < -410 && left && near(t, 1619, 4)) return true;
    if (cx > 750) {
        // The two piers east of 750 are told apart by whether cx is below 800, and each has one
        // spot per side.
        float c = cx < 800 ? (left ? 1833 : 1848) : (left ? 1829 : 1844);
        if (near(t, c, 4)) return true;
    }
    // Where a landing stage meets the pier.
    return cx < -300 &&
           segmentHitsDeckBox(landingStageTable.data(), landingStageTable.data() + landingStageTable.size(), xa, z, e);
}

void buildPiers(WorldBuild& b) {
    for (const PierDeck& row : pierTable) buildPier(*b.world, row);
}

// Around each basin centre and for each sign sg, the ring is built from two 72 m long, 14 m wide
// asphalt slabs per edge 72 m out, quay strips 63.5 m out, seven 6 m dashes every 19 m from -57 to
// 57 on each edge, and 14 m square corner patches, which come to four per basin across both signs.
void buildHarbourBasinStreets(WorldBuild& b) {
    StaticWorld& world = *b.world;
    constexpr Vec3 quayColour{0.30f, 0.31f, 0.29f};
    constexpr Vec3 lineColour{0.77f, 0.60f, 0.20f};
    for (const HarbourBasin& basin : harbourBasinTable) {
        float bx = basin.x, bz = basin.z;
        for (float sg : {-1.0f, 1.0f}) {
            for (float t : {-36.0f, 36.0f}) {
                world.addSlab(bx + t, bz + 72 * sg, 72, 14, 0.018f, asphalt, 1);
                world.addSlab(bx + 72 * sg, bz + t, 14, 72, 0.018f, asphalt, 1);
            }
            for (float t : {-31.0f, 31.0f}) {
                world.addSlab(bx + t, bz + 63.5f * sg, 62, 2.4f, 0.055f, quayColour, 0);
                world.addSlab(bx + 63.5f * sg, bz + t, 2.4f, 62, 0.055f, quayColour, 0);
            }
            for (float t = -57; t <= 57; t += 19) {
                world.addSlab(bx + t, bz + 72 * sg, 6, 0.13f, 0.031f, lineColour, 11);
                world.addSlab(bx + 72 * sg, bz + t, 0.13f, 6, 0.031f, lineColour, 11);
            }
            for (float u : {-1.0f, 1.0f}) world.addSlab(bx + 72 * u, bz + 72 * sg, 14, 14, 0.019f, asphalt, 1);
        }
    }
}

void buildLandingStages(WorldBuild& b) {
    for (const PierDeck& row : landingStageTable) buildLandingStage(*b.world, row);
}

// A roof on four posts at a fixed spot on the pier, with a glowing strip just under the roof and
// two benches 2 m to the +x side.
void buildPierShelter(WorldBuild& b) {
    StaticWorld& world = *b.world;
    const Vec3 o{-356, 0.72f, 1033};
    world.addTiledBox(o + Vec3{0, 3.15f, 0}, {5.8f, 0.21f, 12}, {0.19f, 0.48f, 0.48f}, 4, false, false);
    for (float x : {-2.55f, 2.55f})
        for (float z : {-5.6f, 5.6f})
            world.addTiledBox(o + Vec3{x, 1.57f, z}, {0.21f, 3.14f, 0.21f}, {0.16f, 0.23f, 0.24f}, 4, true, false);
    world.addTiledBox(o + Vec3{0, 2.99f, 0}, {4.6f, 0.13f, 0.28f}, {1.42f, 1.83f, 1.69f}, lightMaterial, false, false);
    for (float z : {-3.0f, 3.0f})
        world.addTiledBox(o + Vec3{2, 0.5f, z}, {0.69f, 0.24f, 2.7f}, {0.53f, 0.35f, 0.21f}, 3, true, false);
}

}
