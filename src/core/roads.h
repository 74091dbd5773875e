#pragma once
// The two roads of fixed shape that cross the island's relief: the Everglades
// road through the wild country of the west and the loop road of Sentinel
// Island. Both are built on first use (safe against concurrent first callers)
// and read-only afterwards.
#include <vector>

#include "core/math.h"

namespace dv {

// A chain of map points (x, z) with the cumulative length at each point.
struct Polyline {
    std::vector<Vec2> points;
    std::vector<float> cumulative;
    float length = 0;
};

Polyline makePolyline(std::vector<Vec2> points);

// Distance from p to the segment a-b; t, when given, receives the segment
// parameter (0..1) of the nearest point.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b, float* t = nullptr);

const Polyline& evergladesRoad();
float evergladesRoadLength();
// The road point at distance d (clamped to the road); y is the road height there.
Vec3 evergladesRoadPoint(float d);
// Horizontal distance from (x, z) to the road; along receives the distance
// along the road of the nearest point.
float evergladesRoadNearest(float x, float z, float& along);
// As evergladesRoadNearest, also giving the road surface height there.
float evergladesRoadDistance(Vec3 p, float* height = nullptr, float* along = nullptr);
// Height of the Everglades road surface at a distance along it: it climbs
// 0.42 m over its first 28 m, off the causeway onto the raised road.
float evergladesRoadHeight(float along);

const Polyline& sentinelLoop();
float sentinelLoopLength();
// The loop point at distance d taken around the closed loop; y is the terrain height there.
Vec3 sentinelLoopPoint(float d);
// Horizontal distance from a point to the loop.
float sentinelLoopDistance(Vec3 p);

}
