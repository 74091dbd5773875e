/*
 * Builds one 72 m city cell: a street plate and raised block, then either a park or four plot
 * buildings, then special sites, street furniture, lamp posts and markings. buildCityBlock picks
 * the block style from which random engine is current, works out reserved and special cells, and
 * hands a shared BlockContext to buildPark or buildPlot, which add spires and crowns in turn.
 * Inside buildPark and buildPlot every engine draw is taken before anything decides to skip
 * geometry, so reserved cells and scratch builds use the same draws as real ones. The context's
 * running top height becomes the cell's bounds height at the end.
 */
#include "world/city_blocks.h"

#include <algorithm>
#include <cmath>

#include "core/geography.h"
#include "gameplay/garages.h"
#include "world/city_block_sites.h"
#include "world/trees.h"

namespace dv {

namespace {

// Grid coordinates of a cell; i maps to world x and j to world z through cellOrigin.
struct CellCoord {
    int i, j;
};
// Needed by std::find in listed and by the compile-time comparisons in the static_assert.
constexpr bool operator==(CellCoord a, CellCoord b) { return a.i == b.i && a.j == b.j; }

// Colour multiplier per quadrant, indexed like quadrantRules; only low buildings taken from the
// builder's palettes get it.
constexpr Vec3 quadrantTint[4] = {{1.00f, 0.96f, 0.84f}, {0.87f, 1.00f, 1.20f}, {1.16f, 0.92f, 0.83f},
                                  {0.87f, 1.08f, 0.87f}};

// Colours for plot buildings taller than 18 m or with a position hash below 0.55; int(7.99 * hash)
// keeps a hash just under 1 on index 7.
constexpr Vec3 tallBuildingPalette[8] = {{0.74f, 0.71f, 0.63f}, {0.72f, 0.50f, 0.44f}, {0.40f, 0.62f, 0.60f},
                                         {0.72f, 0.54f, 0.60f}, {0.72f, 0.68f, 0.48f}, {0.48f, 0.58f, 0.72f},
                                         {0.80f, 0.79f, 0.74f}, {0.56f, 0.66f, 0.58f}};

// Park modulus and height multiplier (metres) per quadrant.
struct QuadrantRule {
    // A cell becomes a park when 13 * (ci - 15) + 7 * (cj - 15) is a multiple of this, so smaller
    // values give more parks.
    int parkModulus;
    // Scales the random term h1 * h2 * hf of plot height; with all three at 1 a quadrant-1 plot
    // gains 69 m over its 5 to 19 m base.
    float heightMultiplier;
};
// Indexed by quadrant = 2 * (cj >= 31) + (ci >= 31); cellOrigin(31) is 0, so the quarters split at
// world x = 0 and z = 0.
constexpr QuadrantRule quadrantRules[4] = {{11, 48}, {14, 69}, {11, 48}, {6, 24}};

// Overrides the height of plot 0 in its cell outside the Amber Port style, widens it to at least
// 21 m and gives it a crown.
struct FixedHeight {
    CellCoord cell;
    float height; // Metres
};
constexpr FixedHeight fixedHeights[] = {
    {{32, 28}, 178}, {{35, 28}, 165}, {{37, 30}, 152}, {{28, 29}, 170}, {{31, 26}, 184}, {{33, 26}, 158},
    {{30, 27}, 162}, {{38, 27}, 150}, {{53, 20}, 168}, {{54, 16}, 160}, {{53, 29}, 172},
};

// Plot 0 here gets height 116 + 9 * ((7 * cj + 13 * ci) % 5) and a spire; for (34, 27) that is 631
// % 5 = 1, so 125 m.
constexpr CellCoord landmarkTowers[] = {{34, 27}, {37, 29}, {29, 28}, {53, 25}, {54, 28}};

// Cells whose plots, bus stop and benches are left to hand-made sites.
constexpr CellCoord fullyReserved[] = {{47, 9}, {34, 32}};
// Cells whose plots alone are left to hand-made sites.
constexpr CellCoord plotReserved[] = {{33, 32}, {33, 29}, {29, 32}, {52, 24}};
// The city cell whose corner is a garage's place.
constexpr CellCoord garageCell(const Place& p) { return {int((p.x + 2232) / 72), int((p.z + 2232) / 72)}; }
// Derived at compile time from the garage places by inverting cellOrigin, so moving a garage moves
// its reserved cell with it.
constexpr CellCoord garageCells[] = {garageCell(garagePlaces[0]), garageCell(garagePlaces[1]),
                                     garageCell(garagePlaces[2])};
// Pins the first and third garage cells, so a garage place that moves either cell stops the build.
static_assert(garageCells[0] == CellCoord{28, 30} && garageCells[2] == CellCoord{12, 50});

// These three cells count as special only while the Amber Port engine is current.
constexpr CellCoord amberTowerCell{14, 53};
constexpr CellCoord amberClinicCell{17, 49};
constexpr CellCoord amberGarageCell = garageCells[2];

// Linear search; the lists are a handful of entries long.
template <size_t N>
bool listed(const CellCoord (&cells)[N], CellCoord c) {
    return std::find(std::begin(cells), std::end(cells), c) != std::end(cells);
}

// Smoothstep: 0 at 0, 0.5 at 0.5, 1 at 1, with zero slope at both ends; every caller clamps t to
// [0, 1] first.
constexpr float smooth(float t) { return (3.0f - 2.0f * t) * t * t; }
// Fractional part in [0, 1), also for negative input.
float frac(float v) { return v - std::floor(v); }
// Remainder that is never negative, for cells left of or below the city's corner.
constexpr int positiveMod(int a, int n) { return (a % n + n) % n; }

// Chosen in buildCityBlock from the identity of the current engine; it changes the plot height
// formula and the crown colours.
enum class BlockStyle { Plain, EasternRamps, AmberPort };

// Per-call state shared by buildPark, buildPlot, buildSpire and buildCrown; top only ever grows
// through std::max.
struct BlockContext {
    CellView view;
    int ci = 0, cj = 0;
    BlockStyle style = BlockStyle::Plain;
    int quadrant = 0;
    // When set, parks and plots still take all their draws but add no trees or buildings.
    bool reservedPlots = false;
    float top = 1; // Running top height T, metres
};

// The five boxes of a landmark tower's spire on plot (cx, cz).
void buildSpire(BlockContext& b, float cx, float cz, float sx, float sz, float z, Vec3 c) {
    const CellView& v = b.view;
    // Boxes stack from the roof z: base z to z+16, then z+16 to z+24, a thin ledge, an 8 m needle
    // and a light cube ending near z+32.4; only the lower two collide, and top is raised to z+33
    // to cover them all.
    addCellBoxWithCollider(v, cx, z + 8, cz, 0.79f * sx, 16, 0.78f * sz, c * 0.76f, 2, false);
    addCellBoxWithCollider(v, cx, z + 20, cz, 0.55f * sx, 8, 0.55f * sz, {0.14f, 0.24f, 0.29f}, 5, false);
    addCellBox(v, cx, z + 24.2f, cz, 0.56f * sx, 0.4f, 0.56f * sz, {0.48f, 0.61f, 0.64f}, 4, false);
    addCellBox(v, cx, z + 28, cz, 0.28f, 8, 0.28f, {0.38f, 0.43f, 0.45f}, 4, false);
    addCellBox(v, cx, z + 32.2f, cz, 0.42f, 0.45f, 0.42f, {3, 0.16f, 0.12f}, 6, false);
    b.top = std::max(b.top, z + 33);
}

// The crown, cap, light bands and mast of a tall plot building.
void buildCrown(BlockContext& b, float cx, float cz, float sx, float sz, float z, Vec3 c) {
    const CellView& v = b.view;
    bool amber = b.style == BlockStyle::AmberPort;
    // A per-building value from the cell origin and plot x that takes no engine draw, so adding a
    // crown leaves later draws unchanged.
    float j = frac(std::fabs(0.0371f * v.originX + 0.0213f * v.originZ + 0.11f * cx));
    // Crown is 17% of the height capped at 34 m and cap 10% capped at 22 m; a 178 m building gets
    // a 30.26 m crown and a 17.8 m cap.
    float crown = std::min(0.17f * z, 34.0f);
    float cap = std::min(0.1f * z, 22.0f);
    Vec3 accent = amber ? (j < 0.6f ? Vec3{2.1f, 1.15f, 0.32f} : Vec3{1.7f, 1.6f, 1.4f})
                        : (j < 0.5f ? Vec3{0.3f, 1.55f, 1.75f} : Vec3{1.85f, 0.42f, 1.05f});
    Vec3 capColour = amber ? Vec3{0.62f, 0.36f, 0.10f}
                           : (j < 0.5f ? Vec3{0.1f, 0.42f, 0.5f} : Vec3{0.5f, 0.12f, 0.34f});
    addCellBoxWithCollider(v, cx, z + crown / 2, cz, 0.8f * sx, crown, 0.8f * sz, c * 0.93f, 2, false);
    addCellBoxWithCollider(v, cx, z + crown + cap / 2, cz, 0.56f * sx, cap, 0.56f * sz, capColour, 6, false);
    // Two light bands: one just over the main roof, slightly wider than the building, and one at
    // the crown's top.
    addCellBox(v, cx, z + 0.62f, cz, sx + 0.42f, 0.34f, sz + 0.42f, accent, 6, true);
    addCellBox(v, cx, z + crown + 0.3f, cz, 0.82f * sx, 0.4f, 0.82f * sz, accent, 6, true);
    float top = z + crown + cap;
    addCellBox(v, cx, top + 0.25f, cz, 0.6f * sx, 0.5f, 0.6f * sz, {0.48f, 0.61f, 0.64f}, 4, false);
    float mast = 9 + 17 * j;
    addCellBox(v, cx, top + mast / 2, cz, 0.34f, mast, 0.34f, {0.62f, 0.64f, 0.66f}, 4, false);
    addCellBox(v, cx, top + mast + 0.3f, cz, 0.5f, 0.5f, 0.5f, {3, 0.16f, 0.12f}, 6, false);
    // The mast light reaches top + mast + 0.55, which the extra 1 m covers.
    b.top = std::max(b.top, top + mast + 1);
}

// Lays a grass slab and up to six trees on a 3-by-2 grid, 19 m apart in x and 36 m in z. Each
// tree's draw is taken before the skip test, so scratch builds and reserved cells keep the engine
// in step; u sets trunk height t between 3.4 and 5.4 m.
void buildPark(CityBlockBuilder& builder, BlockContext& b, bool useWorldCell, std::mt19937& engine) {
    const CellView& v = b.view;
    addCellBox(v, 36, 0.13f, 36, 49, 0.11f, 49, {0.097f, 0.22f, 0.13f}, 10, false);
    for (int k = 0; k < 6; ++k) {
        float u = unitDraw(engine);
        if (!useWorldCell || b.reservedPlots) continue;
        float x = 17.0f + 19.0f * float(k % 3), z = 18.0f + 36.0f * float(k / 3);
        float t = 3.4f + 2.0f * u;
        TreeKind kind = k % 3 == 1 ? TreeKind::Birch : TreeKind::Oak;
        addTree(*builder.world, *v.cell, cellIndex(b.ci, b.cj), kind, {v.originX + x, 0.185f, v.originZ + z},
                0.93f * float(k), 0.59f + 0.055f * t, {0.92f, 1.06f, 1.07f});
        // A park tree stops traffic at its trunk only.
        ColliderBox trunk = cellBoxBounds({v.originX, v.originZ}, x, t / 2, z, 0.42f, t, 0.42f);
        // Overwrites the cell's last collider, so the collider addTree just appended must still be
        // at the back.
        v.cell->colliders.back() = trunk;
        Tree& tree = builder.world->trees.back();
        tree.savedCollider = trunk;
        // Uses the tree's own height rather than t, plus a margin.
        b.top = std::max(b.top, tree.height + 0.7f);
    }
}

// Builds plot k of four on a 2-by-2 grid: k % 2 picks the x column and k / 2 the z row, centred at
// 23 or 49 m give or take 2 m, with sides of 13 to 21 m. All draws come in a fixed order before
// the reserved check, so the count per plot depends only on the style.
void buildPlot(BlockContext& b, int k, std::mt19937& engine, CityBlockBuilder& builder) {
    const CellView& v = b.view;
    float ox = v.originX, oz = v.originZ;
    float cx = 23.0f + 26.0f * float(k % 2) + 4.0f * (unitDraw(engine) - 0.5f);
    float cz = 23.0f + 26.0f * float(k / 2) + 4.0f * (unitDraw(engine) - 0.5f);
    float sx = 13.0f + 8.0f * unitDraw(engine);
    float sz = 13.0f + 8.0f * unitDraw(engine);

    // d is the cell centre's distance from the world origin; hf falls from 1 there to its 0.1
    // floor from 585 m out.
    float d = std::sqrt((ox + 36) * (ox + 36) + (oz + 36) * (oz + 36));
    float hf = clamp(1.0f - d / 650.0f, 0.1f, 1.0f);
    float h1 = unitDraw(engine), h2 = unitDraw(engine), h3 = unitDraw(engine);
    // The product of two draws skews heights low; with h3 = 0.5, h1 = h2 = 0.8, hf = 1 in quadrant
    // 1, z = 5 + 7 + 0.64 * 69 = 56.16 m.
    float z = 5.0f + 14.0f * h3 + h1 * h2 * hf * quadrantRules[b.quadrant].heightMultiplier;

    if (b.style == BlockStyle::EasternRamps) {
        // Towards the beach front buildings rise from x 980 on, towers from x 1480 on.
        float t1 = clamp((ox + 36 - 1480) / 80, 0.0f, 1.0f);
        float t2 = clamp((ox + 36 - 980) / 170, 0.0f, 1.0f);
        float r1 = unitDraw(engine), r2 = unitDraw(engine), r3 = unitDraw(engine);
        // Only raises z: the mid-rise term ramps in over centre x 980 to 1150 and fades as the
        // tower term ramps in over 1480 to 1560; at x 1520 both weights are 0.5.
        z = std::max(z, (18 + 55 * r3) * smooth(t2) * (1 - smooth(t1)) + (28 + 95 * r1 * r2) * smooth(t1));
    } else if (b.style == BlockStyle::AmberPort) {
        float px = ox + cx, pz = oz + cz;
        // nearness is 1 within 70 m of (-1170, 1600) and 0 beyond 520 m.
        float e = std::sqrt((px + 1170) * (px + 1170) + (pz - 1600) * (pz - 1600));
        float nearness = 1 - smooth(clamp((e - 70) / 450, 0.0f, 1.0f));
        float a1 = unitDraw(engine), a2 = unitDraw(engine);
        // f rises from 0 to 1 as amberPortDistance falls from -25 to -110, shrinking the outer 34
        // * a2 term; unlike the ramps this replaces z outright.
        float f = clamp((-amberPortDistance(px, pz) - 25) / 85, 0.0f, 1.0f);
        z = 7 + 13 * a1 + (34 + 168 * a2 * a2) * nearness * nearness +
            34 * a2 * (1 - nearness) * (1 - smooth(f));
    }

    bool spire = false, fixedHeight = false;
    CellCoord cell{b.ci, b.cj};
    // Only the first plot of a cell can be a landmark tower or take a fixed height.
    if (k == 0) {
        if (listed(landmarkTowers, cell)) {
            z = 116.0f + 9.0f * float((7 * b.cj + 13 * b.ci) % 5);
            spire = true;
        }
        if (b.style != BlockStyle::AmberPort)
            for (const FixedHeight& fh : fixedHeights)
                if (fh.cell == cell) {
                    z = fh.height;
                    sx = std::max(sx, 21.0f);
                    sz = std::max(sz, 21.0f);
                    fixedHeight = true;
                }
    }

    float u = unitDraw(engine);
    float hash = frac(std::fabs(0.013f * ox + 0.029f * oz + 0.71f * cx + 0.37f * cz));
    // Low buildings with a high hash use the builder palette times the quadrant tint; u stays
    // below 1, so int(8 * u) is 0 to 7.
    Vec3 c = z <= 18 && hash >= 0.55f ? builder.palettes[int(8 * u)] * quadrantTint[b.quadrant]
                                      : tallBuildingPalette[int(7.99f * hash)];
    // Every draw for this plot has been taken by now, so skipping here keeps later plots in step.
    if (b.reservedPlots) return;

    addCellBoxWithCollider(v, cx, z / 2, cz, sx, z, sz, c, 2, true);
    addCellBox(v, cx, z + 0.18f, cz, sx + 0.35f, 0.36f, sz + 0.35f, c * 0.65f, 0, true);
    // The small rooftop box appears only above 15 m.
    if (z > 15) addCellBox(v, cx, z + 0.95f, cz, 0.26f * sx, 1.9f, 0.32f * sz, c * 0.68f, 4, true);
    addCellBox(v, cx, 0.37f, cz, sx + 0.4f, 0.68f, sz + 0.4f, c * 0.6f, 0, true);
    b.top = std::max(b.top, z + 2);
    if (spire) buildSpire(b, cx, cz, sx, sz, z, c);
    // A landmark tower gets a spire, not a crown; Amber Port buildings get a crown once above 72
    // m.
    if (fixedHeight || (b.style == BlockStyle::AmberPort && z > 72)) buildCrown(b, cx, cz, sx, sz, z, c);
}

// Empties the scratch cell in place, keeping its storage for the next call.
void clearCell(WorldCell& cell) {
    cell.staticInstances.clear();
    cell.detailInstances.clear();
    cell.colliders.clear();
    cell.plotColliders.clear();
    cell.lampPosts.clear();
    cell.nearVegetation.clear();
    cell.farVegetation.clear();
    cell.smallPlants.clear();
    cell.trees.clear();
    cell.boundsMin = {};
    cell.boundsMax = {};
    cell.changeCounter = 0;
}

}

// x and z are offsets from origin, y is absolute, and sizes are full extents; with origin x 0, x =
// 36 and sx = 58 the box spans 7 to 65.
ColliderBox cellBoxBounds(Vec2 origin, float x, float y, float z, float sx, float sy, float sz) {
    return {{origin.x + x - sx / 2, y - sy / 2, origin.y + z - sz / 2},
            {origin.x + x + sx / 2, y + sy / 2, origin.y + z + sz / 2}};
}

void addCellBoxWithCollider(const CellView& view, float x, float y, float z, float sx, float sy, float sz,
                            Vec3 colour, int material, bool alsoPlotList) {
    addCellBox(view, x, y, z, sx, sy, sz, colour, material, false);
    ColliderBox box = cellBoxBounds({view.originX, view.originZ}, x, y, z, sx, sy, sz);
    view.cell->colliders.push_back(box);
    if (alsoPlotList) view.cell->plotColliders.push_back(box);
}

void buildCityBlock(CityBlockBuilder& builder, int ci, int cj, bool useWorldCell) {
    // Cleared even when building into the world cell, so the next scratch build starts empty.
    clearCell(*builder.scratch);
    int index = cellIndex(ci, cj);
    BlockContext b;
    b.ci = ci;
    b.cj = cj;
    b.view = {useWorldCell ? &builder.world->cells[index] : builder.scratch, cellOrigin(ci), cellOrigin(cj)};
    std::mt19937& engine = **builder.currentEngine;
    // Style comes from pointer identity, so only those exact engine objects select Amber Port or
    // the eastern ramps.
    b.style = &engine == builder.amberPortEngine    ? BlockStyle::AmberPort
              : &engine == builder.secondPassEngine ? BlockStyle::EasternRamps
                                                    : BlockStyle::Plain;
    b.quadrant = 2 * (cj >= 31) + (ci >= 31);
    const CellView& v = b.view;

    // The 72 m street plate centred at 29 spans -7 to 65, matching boundsMin below; the 58 m block
    // spans 7 to 65.
    addCellBox(v, 29, -0.27f, 29, 72, 0.5f, 72, {0.072f, 0.083f, 0.094f}, 1, false);
    addCellBox(v, 36, -0.06f, 36, 58, 0.4f, 58, {0.30f, 0.29f, 0.26f}, 0, false);

    CellCoord cell{ci, cj};
    bool amber = b.style == BlockStyle::AmberPort;
    // 1 is the tower, 2 the clinic and 3 the garage; under Amber Port only the third garage cell
    // counts as a garage.
    int special = !amber ? 0 : cell == amberTowerCell ? 1 : cell == amberClinicCell ? 2 : cell == amberGarageCell ? 3 : 0;
    bool garage = special == 3 || (!amber && listed(garageCells, cell));
    bool fully = listed(fullyReserved, cell);
    b.reservedPlots = fully || special != 0 || garage || listed(plotReserved, cell);

    int n = quadrantRules[b.quadrant].parkModulus;
    // Special cells are never parks, but garage or reserved cells can be, and then get a slab
    // without trees; cell (15, 15) gives 0, so it is a park.
    bool park = special == 0 && positiveMod(13 * (ci - 15) + 7 * (cj - 15), n) == 0;
    if (park)
        buildPark(builder, b, useWorldCell, engine);
    else
        for (int k = 0; k < 4; ++k) buildPlot(b, k, engine, builder);

    // Hand-made sites go only into world cells, never the scratch cell.
    if (useWorldCell) {
        if (special == 1) {
            buildAmberTower(v);
            b.top = std::max(b.top, 306.0f);
        } else if (special == 2) {
            buildClinic(v);
            // Cover the clinic's roof unit so the cell is not culled while it shows.
            b.top = std::max(b.top, 15.3f);
        } else if (garage) {
            buildGarage(v);
            b.top = std::max(b.top, 8.0f);
        }
    }

    if (!fully) {
        // m of 0 or 3 places a bus stop, and 6 or a park places benches; cell (15, 15) gives 0, so
        // it gets both.
        int m = positiveMod(17 * (cj - 15) + 11 * (ci - 15), 10);
        if (m == 0) buildBusStop(v, 34);
        if (m == 3) buildBusStop(v, 40);
        if (park || m == 6) buildBenchesAndBin(v);
    }

    constexpr Vec2 lampSpots[4] = {{16.0f, 8.5f}, {8.5f, 16.0f}, {52.0f, 8.5f}, {8.5f, 52.0f}};
    for (Vec2 p : lampSpots) buildLampPost(*builder.world, v, index, p.x, p.y, useWorldCell);

    buildStreetMarkings(v);

    // Bounds cover the street strip from -7 m to the far edge, at least 6.5 m high even for a bare
    // cell.
    v.cell->boundsMin = {v.originX - 7, -0.6f, v.originZ - 7};
    v.cell->boundsMax = {v.originX + 72, std::max(6.5f, b.top), v.originZ + 72};
    (*builder.builtFlags)[index] = useWorldCell ? 1 : 0;
}

}
