#pragma once
// A square of the screen that shows the island's ground plane from above, and
// the two clipped operations every map layer goes through: filled world
// polygons and route polylines. The minimap and the map page draw through it.
#include <span>
#include <vector>

#include "core/math.h"

namespace dv {

struct Game;
struct UiBatch;

// Turns world offsets (dx, dz) into screen offsets:
// (r00 dx + r01 dz, r10 dx + r11 dz).
struct MapRotation {
    float r00 = 1, r01 = 0, r10 = 0, r11 = 1;
};

struct MapView {
    Vec2 origin;              // top-left corner on the screen, UI units
    Vec2 centre;              // world (x, z) at the middle of the square, m
    MapRotation rotation;
    float pixelsPerMetre = 1; // UI units a metre
    float side = 0;           // edge of the square, UI units
};

// A view turned by an angle a (radians).
MapView turnedMapView(Vec2 origin, Vec2 centre, float angle, float pixelsPerMetre, float side);
// A world point (x, z) in the square's own coordinates, (0, 0) its top-left.
Vec2 mapViewLocal(const MapView& view, Vec2 world);

// Fills a convex world polygon of at most four corners, cut to the square; a
// polygon of more corners could outgrow the fixed clipping storage and is
// not drawn.
void fillPolygonInView(const MapView& view, UiBatch& batch, std::span<const Vec2> polygon, Vec4 colour);
// Draws the polyline from point firstPoint on, cut to the square less a 3-unit
// margin: outlined and solid when active, dashed otherwise.
void drawRoutePolyline(UiBatch& batch, const std::vector<Vec2>& points, const MapView& view, Vec4 colour, bool active,
                       size_t firstPoint);
// The running mission's route from its current stage on, then the GPS route
// over it.
void drawRoutes(UiBatch& batch, const Game& game, const MapView& view);

}
