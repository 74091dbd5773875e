/*
 * Projects world ground points into a square of the screen, optionally rotated, and draws the
 * clipped map layers through it. mapViewLocal turns a world (x, z) into the square's own units.
 * fillPolygonInView projects a small convex polygon and cuts it with four Sutherland-Hodgman
 * passes only when a corner lies outside, then fans it into triangles. drawRoutePolyline projects
 * each segment, trims it with a per-axis slab test against the square less a margin, and draws it
 * solid with an outline or as dashes. drawRoutes draws the mission route first, so the GPS route
 * lands on top.
 */
#include "ui/map_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/game.h"
#include "gameplay/missions.h"
#include "ui/ui_batch.h"

namespace dv {

namespace {

// A quadrilateral cut by the four edges of the square keeps at most eight corners.
constexpr size_t maxPolygonCorners = 4;
constexpr size_t maxClippedCorners = 8;
constexpr float routeMargin = 3;      // UI units kept clear inside the square's edge
constexpr float outlineWidth = 6;
constexpr float activeWidth = 3.5f;
constexpr float dashWidth = 2.5f;
constexpr float dashLength = 7;
constexpr float dashPeriod = 12;
constexpr Vec4 routeOutline{0.1f, 0.029f, 0.1f, 0.94f};
constexpr Vec4 missionRouteColour{1.0f, 0.73f, 0.24f, 1};
constexpr Vec4 gpsRouteColour{1.0f, 0.38f, 0.75f, 1};

// A polygon held in fixed storage while it is clipped; only the first n entries of p are
// meaningful.
struct Corners {
    std::array<Vec2, maxClippedCorners> p{};
    size_t n = 0;
};

// Picks the coordinate an edge is tested on: y for the top and bottom edges, x for the left and
// right ones.
float along(Vec2 v, bool yAxis) { return yAxis ? v.y : v.x; }

// One Sutherland-Hodgman pass: keeps the side where (axis value - edge) * sign
// is at least 0; a corner on the edge counts as inside.
Corners clipEdge(const Corners& in, bool yAxis, float edge, float sign) {
    Corners out;
    auto inside = [&](Vec2 v) { return (along(v, yAxis) - edge) * sign >= 0; };
    // Starting from the last corner makes the closing edge, from the last corner back to the
    // first, get tested too; in.n must be at least 1.
    Vec2 previous = in.p[in.n - 1];
    for (size_t i = 0; i < in.n; ++i) {
        const Vec2 current = in.p[i];
        if (inside(current) != inside(previous)) {
            // t is the fraction from previous to current where the edge is crossed; the divisor is
            // nonzero because one corner is inside and the other is not. Example: previous x =
            // -10, current x = 30 and edge 0 give t = 0.25, the point at x = 0.
            const float t = (edge - along(previous, yAxis)) / (along(current, yAxis) - along(previous, yAxis));
            out.p[out.n++] = current * t + previous * (1 - t);
        }
        // An inside corner is added after any crossing point, which keeps the corners in order
        // around the polygon.
        if (inside(current)) out.p[out.n++] = current;
        previous = current;
    }
    return out;
}

bool insideSquare(Vec2 v, float side) { return v.x >= 0 && v.x <= side && v.y >= 0 && v.y <= side; }

// Dashes dashLength long start every dashPeriod along the segment, and the last one is cut at b.
// Example: a length of 30 gives dashes over 0..7, 12..19 and 24..30.
void drawDashes(UiBatch& batch, Vec2 a, Vec2 b, Vec4 colour) {
    const Vec2 d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Skipping near-zero segments also avoids dividing by zero for the unit direction.
    if (length < 0.01f) return;
    const Vec2 u = d * (1 / length);
    for (float s = 0; s < length; s += dashPeriod) drawLine(batch, a + u * s, a + u * std::min(length, s + dashLength), dashWidth, colour);
}

}

// With r00 = c, r01 = s, r10 = -s and r11 = c, a world offset (dx, dz) maps to (c dx + s dz, -s dx
// + c dz).
MapView turnedMapView(Vec2 origin, Vec2 centre, float angle, float pixelsPerMetre, float side) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {origin, centre, {c, s, -s, c}, pixelsPerMetre, side};
}

Vec2 mapViewLocal(const MapView& view, Vec2 world) {
    const float dx = world.x - view.centre.x;
    const float dz = world.y - view.centre.y;
    const MapRotation& r = view.rotation;
    const float half = view.side / 2;
    // Rotates and scales the offset from the centre, then shifts it by half the side so that the
    // view centre lands at the square's middle. Example: side 200, 2 units a metre and no rotation
    // put a point 10 m along +x from the centre at (120, 100).
    return {(dx * r.r00 + dz * r.r01) * view.pixelsPerMetre + half, (dx * r.r10 + dz * r.r11) * view.pixelsPerMetre + half};
}

void fillPolygonInView(const MapView& view, UiBatch& batch, std::span<const Vec2> polygon, Vec4 colour) {
    if (polygon.size() < 3 || polygon.size() > maxPolygonCorners) return;
    Corners c;
    bool allInside = true;
    for (Vec2 v : polygon) {
        c.p[c.n] = mapViewLocal(view, v);
        allInside = allInside && insideSquare(c.p[c.n], view.side);
        ++c.n;
    }
    // Clipping runs only when some corner lies outside, so a polygon wholly in view keeps its
    // corners unchanged.
    if (!allInside) {
        const struct {
            bool yAxis;
            float edge, sign;
        } edges[] = {{false, 0, 1}, {false, view.side, -1}, {true, 0, 1}, {true, view.side, -1}};
        // Clips against the left, right, top and bottom edges in turn; fewer than three remaining
        // corners means nothing is visible.
        for (const auto& e : edges) {
            c = clipEdge(c, e.yAxis, e.edge, e.sign);
            if (c.n < 3) return;
        }
    }
    // Fans triangles from the first corner, which works because clipping a convex polygon leaves
    // it convex; the origin turns local points back into screen points.
    for (size_t i = 2; i < c.n; ++i)
        pushTriangle(batch, view.origin + c.p[0], view.origin + c.p[i - 1], view.origin + c.p[i], colour);
}

void drawRoutePolyline(UiBatch& batch, const std::vector<Vec2>& points, const MapView& view, Vec4 colour, bool active,
                       size_t firstPoint) {
    const float low = routeMargin, high = view.side - routeMargin;
    for (size_t k = firstPoint + 1; k < points.size(); ++k) {
        const Vec2 start = mapViewLocal(view, points[k - 1]);
        const Vec2 d = mapViewLocal(view, points[k]) - start;
        float enter = 0, exit = 1;
        bool dropped = false;
        // The slab test narrows enter and exit, as fractions 0..1 of the segment, to the part
        // inside both axis ranges. Example: side 200 (band 3..197), start x = -50 and dx = 100
        // give t from 0.53 to 2.47, so the segment enters at 0.53 and still ends at 1.
        for (bool yAxis : {false, true}) {
            const float s = along(start, yAxis), dd = along(d, yAxis);
            // A segment nearly parallel to this axis has a fixed coordinate on it: the segment is
            // dropped when that coordinate lies outside the band, and otherwise this axis sets no
            // bound.
            if (std::fabs(dd) < 0.001f) {
                dropped = dropped || s < low || s > high;
                continue;
            }
            const float t0 = (low - s) / dd, t1 = (high - s) / dd;
            enter = std::max(enter, std::min(t0, t1));
            exit = std::min(exit, std::max(t0, t1));
        }
        // enter >= exit means the segment misses the band, including when it lies wholly beyond
        // one end.
        if (dropped || enter >= exit) continue;
        const Vec2 a = view.origin + start + d * enter;
        const Vec2 b = view.origin + start + d * exit;
        // The wide dark stroke goes first and the coloured line over it, giving an outline.
        if (active) {
            drawLine(batch, a, b, outlineWidth, routeOutline);
            drawLine(batch, a, b, activeWidth, colour);
        } else {
            drawDashes(batch, a, b, colour);
        }
    }
}

void drawRoutes(UiBatch& batch, const Game& game, const MapView& view) {
    const Career& career = game.career;
    // The mission route needs a running mission and stage ends; it starts at the index
    // stageStartIndex gives for the current stage.
    if (career.activeMission >= 0 && !career.route.stageEnds.empty())
        drawRoutePolyline(batch, career.route.points, view, missionRouteColour, true,
                          stageStartIndex(career.route, career.stage));
    // The GPS route always starts at its first point, solid when its status is ViaRoads and dashed
    // otherwise; fewer than two points draw nothing, since the segment loop needs a pair.
    drawRoutePolyline(batch, game.route.points, view, gpsRouteColour, game.route.status == RouteStatus::ViaRoads, 0);
}

}
