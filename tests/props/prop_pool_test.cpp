/*
 * Checks the prop pool. spawnProp fills the first free slot of a fixed array and returns
 * propSlotCount on failure, and placeStreetProps turns a cell's hash into groups of sleeping
 * street props. streamProps marks a window of 25 grid cells around the player in propCells, fills
 * the city ones, and frees cells whose centre has fallen too far behind. Cells are 72 m squares
 * indexed i + 62 j, with the low corner of cell 0 at −2232 m on x and z. Every test shares one
 * game, and SetUp empties the pool first.
 */
#include "support/shared_game.h"
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/geography.h"
#include "core/ground.h"
#include "props/prop_support.h"
#include "props/street_props.h"

namespace dv {
namespace {

using dvtest::clearProps;
using dvtest::openStreet;

class PropPool : public dvtest::SharedGameTest<PropPool> {
protected:
    void SetUp() override { clearProps(*game); }
    static void TearDownTestSuite() {
        clearProps(*game);
        dvtest::SharedGameTest<PropPool>::TearDownTestSuite();
    }

    // The centre of cell (i, j) is its low corner 72 i − 2232 plus half a cell, so cell 31 is
    // centred at 36 m.
    static Vec2 centreOf(int i, int j) { return {72.0f * float(i) - 2196.0f, 72.0f * float(j) - 2196.0f}; }

    // Takes the player's character out of any vehicle and stands it at (p.x, 0, p.y).
    static void putPlayerAt(Vec2 p) {
        game->entities.character(game->entities.playerCharacterId)->inVehicle = 0;
        game->entities.transform(game->entities.playerCharacterId)->position = {p.x, 0, p.y};
    }

    // Active props of a cell in slot order, which the refill check relies on to compare props one
    // by one.
    static std::vector<const Prop*> propsOfCell(int cell) {
        std::vector<const Prop*> out;
        for (const Prop& p : game->props)
            if (p.active && p.cell == cell) out.push_back(&p);
        return out;
    }

    // The first cell away from the map's edge that passes the test.
    static bool findCell(const std::function<bool(int, int)>& test, int& ci, int& cj) {
        // Starting at 3 and stopping before 59 keeps the window of two cells around the found cell
        // away from the grid's edge.
        for (int j = 3; j < 59; ++j)
            for (int i = 3; i < 59; ++i)
                if (test(i, j)) {
                    ci = i;
                    cj = j;
                    return true;
                }
        return false;
    }
};

// The arguments after the position are yaw, cell and whether to sleep. A prop below or at the
// ground is raised until it stands on it, leaving the cone 0.33 m and the skip 0.62 m above the
// ground, while one above the ground keeps its height.
TEST_F(PropPool, SpawnStandsThePropOnTheGroundOrLeavesItAbove) {
    struct Case {
        const char* name;
        uint8_t kind;
        float y;
        float expectedY;
    };
    const float ground = groundHeight(openStreet);
    const Case cases[] = {
        {"below the ground", PropCone, ground - 3, ground + 0.33f},
        {"at the ground", PropSkip, ground, ground + 0.62f},
        {"5 m above the ground", PropCrate, ground + 5, ground + 5},
    };
    for (const Case& c : cases) {
        int slot = spawnProp(*game, c.kind, {openStreet.x, c.y, openStreet.z}, 0, 7, true);
        ASSERT_LT(slot, propSlotCount) << c.name;
        const Prop& p = game->props[size_t(slot)];
        EXPECT_FLOAT_EQ(p.position.y, c.expectedY) << c.name;
        EXPECT_EQ(p.previousPosition, p.position) << c.name;
        EXPECT_EQ(p.kind, c.kind) << c.name;
        EXPECT_EQ(p.active, 1) << c.name;
        EXPECT_EQ(p.asleep, 1) << c.name;
        EXPECT_EQ(p.cell, 7) << c.name;
    }
}

TEST_F(PropPool, SpawnTurnsByMinusYawSoTheFrontFacesTheHeading) {
    // Yaw π/2 becomes a turn of −π/2 about y: y = −sin(π/4) ≈ −0.7071 and w = cos(π/4) ≈ 0.7071,
    // and the previous orientation is set to match.
    int slot = spawnProp(*game, PropBarrier, openStreet, pi / 2, -1, false);
    ASSERT_EQ(slot, 0);
    const Prop& p = game->props[0];
    EXPECT_NEAR(p.orientation.x, 0, 1e-7f);
    EXPECT_NEAR(p.orientation.y, -0.70710678f, 1e-6f);
    EXPECT_NEAR(p.orientation.z, 0, 1e-7f);
    EXPECT_NEAR(p.orientation.w, 0.70710678f, 1e-6f);
    EXPECT_EQ(p.previousOrientation.y, p.orientation.y);
    EXPECT_EQ(p.previousOrientation.w, p.orientation.w);
    // Local -z faces (sin h, 0, -cos h).
    Vec3 front = p.orientation * Vec3{0, 0, -1};
    // With h = π/2 the front is (sin h, 0, −cos h) = (1, 0, 0).
    EXPECT_NEAR(front.x, 1, 1e-6f);
    EXPECT_NEAR(front.z, 0, 1e-6f);
}

TEST_F(PropPool, SpawnTakesTheFirstFreeSlotAndClearsIt) {
    // Fills slots 0 to 2, then frees slot 1 while leaving motion, rest time and submersion behind,
    // which the next spawn must reset.
    for (int i = 0; i < 3; ++i) spawnProp(*game, PropCone, openStreet, 0, -1, false);
    Prop& old = game->props[1];
    old.active = 0;
    old.velocity = {3, 4, 5};
    old.restTimer = 0.4f;
    old.submersion = 0.5f;
    EXPECT_EQ(spawnProp(*game, PropDrum, openStreet, 0, -1, false), 1);
    EXPECT_EQ(old.velocity, Vec3{});
    EXPECT_EQ(old.restTimer, 0.0f);
    EXPECT_EQ(old.submersion, 0.0f);
    EXPECT_EQ(old.cell, -1);
}

TEST_F(PropPool, AFullPoolOrAKindOutsideTheTablePlacesNothing) {
    // Kinds at or beyond propKindCount are refused, and no slot becomes active.
    EXPECT_EQ(spawnProp(*game, propKindCount, openStreet, 0, -1, false), propSlotCount);
    EXPECT_EQ(spawnProp(*game, 255, openStreet, 0, -1, false), propSlotCount);
    for (const Prop& p : game->props) EXPECT_EQ(p.active, 0);

    // Fills every slot, cycling through the kinds and giving slot i cell i.
    for (int i = 0; i < propSlotCount; ++i) spawnProp(*game, uint8_t(i % propKindCount), openStreet, 0, i, true);
    const auto before = game->props;
    // With no free slot the spawn fails, and every slot keeps its kind, position and cell.
    EXPECT_EQ(spawnProp(*game, PropCone, {0, 0, 0}, 1, -1, false), propSlotCount);
    for (int i = 0; i < propSlotCount; ++i) {
        EXPECT_EQ(game->props[size_t(i)].kind, before[size_t(i)].kind);
        EXPECT_EQ(game->props[size_t(i)].position, before[size_t(i)].position);
        EXPECT_EQ(game->props[size_t(i)].cell, before[size_t(i)].cell);
    }
}

TEST_F(PropPool, TheHashPicksTheGroupsOfStreetProps) {
    struct Case {
        uint32_t hash;
        std::vector<uint8_t> kinds;
    };
    const Case cases[] = {
        // 0 mod 3 only: 0 mod 5, 4, 6, 7 and 8 are all 0 too, and no group wants 0 there.
        {0, {PropLitterBin}},
        {1, {PropCone, PropCone}},
        {3, {PropLitterBin, PropSkip}},
        {4, {PropDrum, PropDrum}},
        {5, {PropTyre}},
        {6, {PropLitterBin, PropCone, PropCone, PropCrate, PropCrate}},
        {2, {PropCrate, PropCrate}},
        {7, {}},
    };
    // Kinds are compared in slot order, so each case also fixes the order in which a group's props
    // are placed.
    const int i = 31, j = 30;
    for (const Case& c : cases) {
        clearProps(*game);
        placeStreetProps(*game, i, j, c.hash);
        std::vector<uint8_t> kinds;
        for (const Prop* p : propsOfCell(cellIndex(i, j))) {
            kinds.push_back(p->kind);
            EXPECT_EQ(p->asleep, 1);
        }
        EXPECT_EQ(kinds, c.kinds) << "hash " << c.hash;
    }
    // The bin stands 19.2 m and 7.75 m into the cell from its low corner.
    clearProps(*game);
    placeStreetProps(*game, i, j, 0);
    const Prop& bin = game->props[0];
    // 72 i − 2232 is the cell's low corner. The bin's height never falls below 0.46, even where
    // the ground lies lower.
    EXPECT_FLOAT_EQ(bin.position.x, 72.0f * i - 2232 + 19.2f);
    EXPECT_FLOAT_EQ(bin.position.z, 72.0f * j - 2232 + 7.75f);
    EXPECT_FLOAT_EQ(bin.position.y, std::max(groundHeight(bin.position) + 0.46f, 0.46f));
}

// Cells that are not plain city blocks, from sea to a city cell inside a basin square, are still
// marked in propCells but get no props.
TEST_F(PropPool, StreamingMarksTheWindowButFillsOnlyCityBlocks) {
    struct Case {
        const char* name;
        std::function<bool(int, int)> test;
    };
    auto land = [](int i, int j) { return landCellOf(i, j) == LandClass::Land; };
    const Case cases[] = {
        {"sea", [](int i, int j) { return landCellOf(i, j) == LandClass::Sea; }},
        {"coast", [](int i, int j) { return landCellOf(i, j) == LandClass::Coast; }},
        {"hills", [&](int i, int j) { return land(i, j) && blockKindOfCell(i, j) == BlockKind::Hills; }},
        {"wild", [&](int i, int j) { return land(i, j) && blockKindOfCell(i, j) == BlockKind::Wild; }},
        {"basin square",
         [&](int i, int j) {
             Vec2 c = centreOf(i, j);
             return land(i, j) && blockKindOfCell(i, j) == BlockKind::City && inBasinSquare({c.x, 0, c.y}) >= 0;
         }},
    };
    for (const Case& c : cases) {
        clearProps(*game);
        int i = 0, j = 0;
        ASSERT_TRUE(findCell(c.test, i, j)) << c.name;
        putPlayerAt(centreOf(i, j));
        streamProps(*game);
        EXPECT_TRUE(game->propCells[size_t(cellIndex(i, j))]) << c.name;
        EXPECT_TRUE(propsOfCell(cellIndex(i, j)).empty()) << c.name;
        // All 25 cells of the window are marked, whatever kind of cell lies at its centre.
        EXPECT_EQ(std::count(game->propCells.begin(), game->propCells.end(), true), 25) << c.name;
    }
}

TEST_F(PropPool, StreamingWorksOnlyInTheCityAndThePursuit) {
    putPlayerAt({2, -11});
    // In these start modes streaming marks nothing, while mode 4 below marks the full window.
    for (int mode : {1, 3, 9, 26}) {
        game->startMode = mode;
        streamProps(*game);
        EXPECT_EQ(std::count(game->propCells.begin(), game->propCells.end(), true), 0) << mode;
    }
    game->startMode = 4;
    streamProps(*game);
    EXPECT_EQ(std::count(game->propCells.begin(), game->propCells.end(), true), 25);
}

TEST_F(PropPool, CellsAreFreedByTheirCentreAndRefilledAtTheSamePlaces) {
    // A city cell with props, found around the player's start.
    putPlayerAt({2, -11});
    streamProps(*game);
    int cell = -1;
    // Takes the cell of the last active prop that has one; it lies near the start spot.
    for (const Prop& p : game->props)
        if (p.active && p.cell >= 0) cell = p.cell;
    ASSERT_GE(cell, 0);
    // Undoes the index i + 62 j.
    const int i = cell % 62, j = cell / 62;
    std::vector<Prop> first;
    for (const Prop* p : propsOfCell(cell)) first.push_back(*p);

    // One of its props thrown far away is still kept while the cell is near.
    Prop& thrown = *const_cast<Prop*>(propsOfCell(cell)[0]);
    // Moved 900 m and woken, the prop must still stay, because freeing goes by the cell's centre
    // and not by where a prop has gone.
    thrown.position.x += 900;
    thrown.asleep = 0;
    streamProps(*game);
    EXPECT_EQ(thrown.active, 1);
    EXPECT_EQ(propsOfCell(cell).size(), first.size());

    // Beyond 259.2 m from the cell's centre the whole cell goes.
    Vec2 c = centreOf(i, j);
    // 259.2 m is 3.6 cells of 72 m, so 259 m from the centre keeps the cell, while 260 m frees its
    // props and clears its mark.
    putPlayerAt({c.x + 259.0f, c.y});
    streamProps(*game);
    EXPECT_EQ(propsOfCell(cell).size(), first.size());
    putPlayerAt({c.x + 260.0f, c.y});
    streamProps(*game);
    EXPECT_TRUE(propsOfCell(cell).empty());
    EXPECT_FALSE(game->propCells[size_t(cell)]);

    // Back within two cells: the same props at the same places, asleep.
    putPlayerAt({c.x + 144.0f, c.y});
    // 144 m is two cells, back inside the window, so the cell is filled again. The refill must
    // repeat the first placement prop by prop in kind, position and yaw, asleep even though one of
    // the props had been woken.
    streamProps(*game);
    std::vector<const Prop*> again = propsOfCell(cell);
    ASSERT_EQ(again.size(), first.size());
    for (size_t n = 0; n < first.size(); ++n) {
        EXPECT_EQ(again[n]->kind, first[n].kind);
        EXPECT_EQ(again[n]->position, first[n].position);
        EXPECT_EQ(again[n]->orientation.y, first[n].orientation.y);
        EXPECT_EQ(again[n]->asleep, 1);
    }
}

}
}
