/*
 * Builds and queries two fixed polyline roads: an open Everglades road whose height ramps up from
 * its first point, and a closed Sentinel loop whose corner list is rounded into quadratic curves
 * before it is measured. makePolyline turns a point list into a Polyline with a running length at
 * each point. The point-at-distance functions search those lengths for the segment holding a
 * distance, and the nearest-point functions scan every segment through segmentDistance. Each road
 * is built once, in a function-local static, on the first call of its accessor.
 */
#include "core/roads.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/terrain.h"

namespace dv {

namespace {

// Open road in map (x, z) order; distance along it counts from the first entry, which is where the
// height ramp begins.
constexpr std::array<Vec2, 8> evergladesPoints{{
    {-1428, -288},
    {-1640, -288},
    {-1800, -320},
    {-1905, -430},
    {-1940, -640},
    {-1930, -980},
    {-1880, -1260},
    {-1790, -1480},
}};

// Corners of a closed loop in order; the last corner joins back to the first, so no corner is
// repeated.
constexpr std::array<Vec2, 15> sentinelCorners{{
    {-131, 1742},
    {185, 1742},
    {266, 1728},
    {327, 1719},
    {391, 1737},
    {482, 1763},
    {613, 1813},
    {578, 1897},
    {475, 1889},
    {423, 1937},
    {316, 1888},
    {241, 1866},
    {143, 1860},
    {-34, 1853},
    {-144, 1819},
}};

// Corners of the loop are rounded by a quadratic curve that starts and ends
// at most this far (m) from the corner.
constexpr float cornerCut = 15.0f;
// Points per rounded corner, both ends included, so t steps by 1/8 from 0 to 1.
constexpr int cornerSamples = 9;

Polyline buildSentinelLoop() {
    std::vector<Vec2> points;
    size_t n = sentinelCorners.size();
    for (size_t k = 0; k < n; ++k) {
        Vec2 c = sentinelCorners[k];
        Vec2 prev = sentinelCorners[(k + n - 1) % n];
        Vec2 next = sentinelCorners[(k + 1) % n];
        float toPrev = distance(prev, c);
        float toNext = distance(next, c);
        // Each curve end lies on the edge toward the neighbour, at 35 % of that edge or cornerCut,
        // whichever is shorter, so the two corners sharing an edge use at most 70 % of it between
        // them. Example: the 316 m edge from (-131, 1742) to (185, 1742) gives min(110.6, 15) = 15
        // m.
        Vec2 a = c + (prev - c) * (std::min(0.35f * toPrev, cornerCut) / toPrev);
        Vec2 b = c + (next - c) * (std::min(0.35f * toNext, cornerCut) / toNext);
        for (int s = 0; s < cornerSamples; ++s) {
            float t = float(s) / float(cornerSamples - 1);
            // Quadratic Bezier with the corner as control point: t = 0 gives a and t = 1 gives b.
            // The straight edges come from joining one corner's b to the next corner's a.
            points.push_back(a * ((1 - t) * (1 - t)) + c * (2 * t * (1 - t)) + b * (t * t));
        }
    }
    // Repeating the first point closes the loop, so the last segment and the total length include
    // the edge back to the start; the loop has 15 × 9 + 1 = 136 points.
    points.push_back(points.front());
    return makePolyline(std::move(points));
}

}

// Projects p onto the line through a and b, clamps the parameter to the segment and measures to
// that point; a zero-length segment measures to a. Example: p (5, 3), a (0, 0), b (10, 0) gives s
// = 50 / 100 = 0.5 and distance 3.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b, float* t) {
    Vec2 ab = b - a;
    float len2 = dot(ab, ab);
    float s = len2 > 0 ? clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    if (t) *t = s;
    return distance(p, mix(a, b, s));
}

// cumulative[i] is the length from the first point to point i, so it starts at 0 and its last
// entry equals length; an empty list gives length 0 and no entries.
Polyline makePolyline(std::vector<Vec2> points) {
    Polyline line;
    line.points = std::move(points);
    line.cumulative.reserve(line.points.size());
    float total = 0;
    for (size_t i = 0; i < line.points.size(); ++i) {
        if (i > 0) total += distance(line.points[i - 1], line.points[i]);
        line.cumulative.push_back(total);
    }
    line.length = total;
    return line;
}

const Polyline& evergladesRoad() {
    static const Polyline road = makePolyline({evergladesPoints.begin(), evergladesPoints.end()});
    return road;
}

float evergladesRoadLength() { return evergladesRoad().length; }

float evergladesRoadHeight(float along) { return 0.42f * smoothstep(0.0f, 1.0f, along / 28.0f); }

Vec3 evergladesRoadPoint(float d) {
    const Polyline& road = evergladesRoad();
    float s = clamp(d, 0.0f, road.length);
    // Index of the start of the final segment. The scan stops at the first segment whose end
    // distance is at least s, so s past every end lands on the final segment.
    size_t last = road.points.size() - 2;
    size_t i = 0;
    while (i < last && road.cumulative[i + 1] < s) ++i;
    // The 0.001 floor keeps a zero-length segment from dividing by zero.
    float t = (s - road.cumulative[i]) / std::max(road.cumulative[i + 1] - road.cumulative[i], 0.001f);
    Vec2 p = mix(road.points[i], road.points[i + 1], t);
    return {p.x, evergladesRoadHeight(s), p.y};
}

float evergladesRoadNearest(float x, float z, float& along) {
    const Polyline& road = evergladesRoad();
    along = 0;
    // With no segment, 1e9 stands for "no road" and along stays 0.
    if (road.points.size() < 2) return 1e9f;
    float best = 1e9f;
    Vec2 p{x, z};
    for (size_t i = 0; i + 1 < road.points.size(); ++i) {
        float t = 0;
        float d = segmentDistance(p, road.points[i], road.points[i + 1], &t);
        if (d < best) {
            best = d;
            // along interpolates the two cumulative lengths by the segment parameter. On a tie the
            // earlier segment is kept, since only a strictly smaller distance replaces best.
            along = mix(road.cumulative[i], road.cumulative[i + 1], t);
        }
    }
    return best;
}

float evergladesRoadDistance(Vec3 p, float* height, float* along) {
    float a = 0;
    float w = evergladesRoadNearest(p.x, p.z, a);
    if (height) *height = evergladesRoadHeight(a);
    if (along) *along = a;
    return w;
}

const Polyline& sentinelLoop() {
    static const Polyline loop = buildSentinelLoop();
    return loop;
}

float sentinelLoopLength() { return sentinelLoop().length; }

Vec3 sentinelLoopPoint(float d) {
    const Polyline& loop = sentinelLoop();
    // fmod keeps the sign of d, so a negative d is shifted up by one length. Example: d = -10
    // gives length - 10.
    float s = std::fmod(d, loop.length);
    if (s < 0) s += loop.length;
    size_t last = loop.cumulative.size() - 1;
    // upper_bound finds the first point whose running length exceeds s, which ends the segment
    // holding s. Clamping to 1 gives a previous point for s = 0, and clamping to last covers s at
    // the total length, where upper_bound returns the end.
    size_t i = size_t(std::upper_bound(loop.cumulative.begin(), loop.cumulative.end(), s) - loop.cumulative.begin());
    i = std::clamp(i, size_t(1), last);
    float t = (s - loop.cumulative[i - 1]) / std::max(loop.cumulative[i] - loop.cumulative[i - 1], 0.001f);
    Vec2 p = mix(loop.points[i - 1], loop.points[i], t);
    // Unlike the Everglades road, the height here is the terrain's at that spot.
    return {p.x, terrainHeight(p.x, p.y), p.y};
}

float sentinelLoopDistance(Vec3 p) {
    const Polyline& loop = sentinelLoop();
    float best = 1e9f;
    for (size_t i = 0; i + 1 < loop.points.size(); ++i) {
        best = std::min(best, segmentDistance({p.x, p.z}, loop.points[i], loop.points[i + 1]));
    }
    return best;
}

}
