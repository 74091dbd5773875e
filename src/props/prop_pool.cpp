// The fixed pool of props and the streaming that fills the city blocks around
// the player with street props and frees them again behind him.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "props/destruction.h"
#include "props/street_props.h"

namespace dv {

namespace {

// The fill window reaches this many cells from the player's cell.
constexpr int fillReach = 2;
// A streamed cell whose centre lies farther than this from the player along x
// or z is freed (m); well beyond the fill window, so no cell flickers at its edge.
constexpr float releaseDistance = 259.2f;

// One street prop of a streamed cell, at (dx, dz) from the cell's low corner.
struct StreetProp {
    uint8_t kind;
    float dx, dz; // m
    float yaw;    // rad
};

// A group of street props that a cell receives when hash mod divisor = rest.
struct StreetGroup {
    uint32_t divisor;
    uint32_t rest;
    StreetProp props[2];
    int count;
};

// Just inside the block edge (a block spans 7 m to 65 m of its cell): the bin,
// cones and crates along the low-z edge, the skip, drums and tyre along the low-x edge.
constexpr StreetGroup streetGroups[] = {
    {3, 0, {{PropLitterBin, 19.2f, 7.75f, 0}}, 1},
    {5, 1, {{PropCone, 27.6f, 7.6f, 0}, {PropCone, 29.0f, 7.6f, 0}}, 2},
    {4, 2, {{PropCrate, 58.0f, 7.85f, 0.2f}, {PropCrate, 59.0f, 7.85f, -0.1f}}, 2},
    {6, 3, {{PropSkip, 7.85f, 44.0f, pi / 2}}, 1},
    {7, 4, {{PropDrum, 7.75f, 24.0f, 0}, {PropDrum, 7.75f, 24.75f, 0.6f}}, 2},
    {8, 5, {{PropTyre, 7.8f, 58.0f, 0}}, 1},
};

Vec2 cellCentre(int i, int j) {
    return {gridCellSize * (float(i) + 0.5f) - gridHalfExtent, gridCellSize * (float(j) + 0.5f) - gridHalfExtent};
}

// City land, outside the harbour basins.
bool receivesStreetProps(int i, int j) {
    Vec2 c = cellCentre(i, j);
    return landCellOf(i, j) == LandClass::Land && inBasinSquare({c.x, 0, c.y}) < 0 &&
           blockKindOfCell(i, j) == BlockKind::City;
}

void releaseFarCells(Game& game, Vec3 focus) {
    for (Prop& p : game.props) {
        if (!p.active || p.cell < 0 || p.cell >= gridCellCount) continue;
        // The cell's centre decides, not the prop, so all props of a cell go
        // together however far one of them was pushed.
        Vec2 c = cellCentre(p.cell % gridCellsPerSide, p.cell / gridCellsPerSide);
        if (std::fabs(c.x - focus.x) > releaseDistance || std::fabs(c.y - focus.z) > releaseDistance) {
            game.propCells[size_t(p.cell)] = false;
            p.active = 0;
        }
    }
}

}

uint32_t streetPropHash(int i, int j) { return (uint32_t(j) * 19349663u) ^ (uint32_t(i) * 73856093u); }

void placeStreetProps(Game& game, int i, int j, uint32_t h) {
    const int cell = cellIndex(i, j);
    const float x0 = gridCellSize * float(i) - gridHalfExtent;
    const float z0 = gridCellSize * float(j) - gridHalfExtent;
    for (const StreetGroup& g : streetGroups) {
        if (h % g.divisor != g.rest) continue;
        for (int n = 0; n < g.count; ++n) {
            const StreetProp& s = g.props[n];
            spawnProp(game, s.kind, {x0 + s.dx, 0, z0 + s.dz}, s.yaw, cell, true);
        }
    }
}

int spawnProp(Game& game, uint8_t kind, Vec3 position, float yaw, int32_t cell, bool asleep) {
    // The kind indexes the prop table in every step that follows.
    if (kind >= propKindCount) return propSlotCount;
    auto free = std::find_if(game.props.begin(), game.props.end(), [](const Prop& p) { return !p.active; });
    if (free == game.props.end()) return propSlotCount;
    Prop& p = *free;
    p = Prop{};
    p.kind = kind;
    p.active = 1;
    p.asleep = asleep ? 1 : 0;
    p.cell = cell;
    // A prop given a height below the ground rests on it; one above stays there.
    position.y = std::max(groundHeight(position) + propKind(kind).halfExtents.y, position.y);
    p.position = position;
    p.previousPosition = position;
    p.orientation = {0, std::sin(-yaw / 2), 0, std::cos(-yaw / 2)};
    p.previousOrientation = p.orientation;
    return int(free - game.props.begin());
}

void streamProps(Game& game) {
    if (game.startMode != 0 && game.startMode != 4) return;
    const Transform* focusPose = game.playerTransform();
    if (!focusPose) return;
    const Vec3 focus = focusPose->position;
    releaseFarCells(game, focus);
    const int i0 = cellCoord(focus.x), j0 = cellCoord(focus.z);
    for (int j = std::max(j0 - fillReach, 0); j <= std::min(j0 + fillReach, gridCellsPerSide - 1); ++j)
        for (int i = std::max(i0 - fillReach, 0); i <= std::min(i0 + fillReach, gridCellsPerSide - 1); ++i) {
            const int cell = cellIndex(i, j);
            if (game.propCells[size_t(cell)]) continue;
            // Marked before the test: a cell without props is not looked at
            // again until it is released.
            game.propCells[size_t(cell)] = true;
            if (receivesStreetProps(i, j)) placeStreetProps(game, i, j, streetPropHash(i, j));
        }
}

}
