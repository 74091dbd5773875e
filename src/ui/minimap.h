#pragma once
// The minimap's pieces that can be asked on their own: the cached ground
// samples of a tile, the next turn of a route, and the letter badges.
#include <array>
#include <cstdint>

#include "core/math.h"
#include "ui/map_view.h"

namespace dv {

struct NavRoute;
struct StaticWorld;

// 9 x 9 samples (8 m apart) of a coast tile, 6 x 6 (12 m, the first 36
// bytes) of an inland one; row-major, rows along z. Coast: 1 land, 0 sea.
// Inland: 1 low and wet, 2 high, 3 between. Computed on the tile's first
// request and kept for the run (main thread only).
const std::array<uint8_t, 81>& tileRaster(int i, int j, bool coast);

struct RouteTurn {
    int32_t side = 0; // -1 left, +1 right, 0 no turn within reach
    float distance = 0;
};
// The first real corner of a road route within 250 m of position (x, z).
RouteTurn nextTurn(const NavRoute& route, Vec2 position);

// The world rectangle (x, z) a map square can show, held a little larger than
// the square so that a turned square stays inside it.
struct MapWindow {
    float minX, minZ, maxX, maxZ;
    bool overlaps(float x0, float z0, float x1, float z1) const {
        return x1 >= minX && x0 <= maxX && z1 >= minZ && z0 <= maxZ;
    }
};

// How far a watcher at eye sees along the horizontal yaw before a solid
// surface, at most range.
float viewConeRayLength(const StaticWorld& world, Vec3 eye, float yaw, float range);
// A watcher's cone of twelve sectors, each cut at the nearest of its three
// rays, and a dot on the watcher when it lies inside the square; nothing when
// the eye is more than range outside the window.
void drawViewCone(const MapView& view, UiBatch& batch, const MapWindow& window, const StaticWorld& world, Vec3 eye,
                  float yaw, float range, float halfAngle, Vec4 colour);

// One letter badge; dropped when its point lies within 9 units of the edge.
void drawMapBadge(const MapView& view, UiBatch& batch, Vec2 point, const char* letter, Vec4 colour);

// The minimap's square and its side, UI units from the canvas's corner.
constexpr float minimapSide = 206.0f;
constexpr float minimapPixelsPerMetre = 0.8046875f;
constexpr float minimapEdgeRing = 93.0f;

}
