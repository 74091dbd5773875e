// The navigation panel at the lower right: the island around the player,
// turned so the camera looks up, with routes, traffic, badges and the GPS
// destination panel above it.
#include "ui/minimap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/geography.h"
#include "core/roads.h"
#include "core/terrain.h"
#include "gameplay/collectables.h"
#include "gameplay/fuel_stations.h"
#include "gameplay/garages.h"
#include "gameplay/gps.h"
#include "gameplay/loot.h"
#include "gameplay/missions.h"
#include "people/people.h"
#include "people/sentinel.h"
#include "render/frame_info.h"
#include "ui/hud.h"
#include "ui/word_tables.h"

namespace dv {

namespace {

// About the half-diagonal of the 256 m square the minimap shows (206 units at 0.8046875 units per
// metre): 128 m × √2 ≈ 181.02, so the window still covers every corner however the square is
// turned.
constexpr float windowHalf = 181.02016f;  // m: holds the turned square
constexpr Vec4 roadColour{0.12f, 0.17f, 0.21f, 1.0f};
constexpr Vec4 pinColour{1.0f, 0.38f, 0.75f, 1.0f};
constexpr Vec4 checkpointAmber{1.0f, 0.73f, 0.24f, 1.0f};
constexpr Vec4 operationColour{0.35f, 1.0f, 0.83f, 1.0f};
// The point the stage-3 badge logic compares the operation's target with; when the target lies
// elsewhere this point gets its own B badge.
constexpr Vec2 watchCove{-568.0f, 1937.0f};

// One tile's ground samples, sized for the 9 × 9 coast case; ready stays 0 until tileRaster has
// filled them.
struct RasterEntry {
    std::array<uint8_t, 81> samples{};
    uint8_t ready = 0;
};

// One entry per land cell, built on first use and never cleared, so each tile is sampled once per
// run.
std::array<RasterEntry, landGridCells>& rasterCache() {
    static std::array<RasterEntry, landGridCells> cache{};
    return cache;
}

// Points every 4 m along the swamp road, built once; drawn as 7 m squares they overlap into a
// continuous strip.
const std::vector<Vec2>& evergladesRoadSamples() {
    static const std::vector<Vec2> samples = [] {
        std::vector<Vec2> s;
        float length = evergladesRoadLength();
        s.reserve(size_t(length / 4.0f) + 1);
        for (float d = 0; d < length; d += 4.0f) {
            Vec3 p = evergladesRoadPoint(d);
            s.push_back({p.x, p.z});
        }
        return s;
    }();
    return samples;
}

// Culls against the window before building the quad, so off-map rectangles cost no polygon work;
// fillPolygonInView turns the world corners into the square's frame.
void drawAreaRect(const MapView& view, UiBatch& batch, const MapWindow& w, Vec2 lo, Vec2 hi, Vec4 colour) {
    if (!w.overlaps(lo.x, lo.y, hi.x, hi.y)) return;
    const Vec2 quad[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    fillPolygonInView(view, batch, quad, colour);
}

void drawSquareAt(const MapView& view, UiBatch& batch, const MapWindow& w, Vec2 p, float half, Vec4 colour) {
    drawAreaRect(view, batch, w, {p.x - half, p.y - half}, {p.x + half, p.y + half}, colour);
}

// The tile covering world coordinate v: tile i spans 72i − 2239 to 72i − 2167 m, so v = 0 gives
// floor(2239 / 72) = 31; values off the grid clamp to tiles 0 and 61.
int tileIndexOf(float v) { return std::clamp(int(std::floor((v + 7.0f + 2232.0f) / 72.0f)), 0, 61); }

// Walks only the tiles the window touches. Sea tiles draw nothing and leave the water fill; coast
// and wild tiles are painted cell by cell from their cached samples; other tiles get a 72 m
// road-coloured square with a 58 m block inset 7 m, so neighbouring tiles leave 14 m roads between
// their blocks.
void drawGround(const MapView& view, UiBatch& batch, const Game& game, const MapWindow& w) {
    int i0 = tileIndexOf(w.minX), i1 = tileIndexOf(w.maxX), j0 = tileIndexOf(w.minZ), j1 = tileIndexOf(w.maxZ);
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            LandClass land = landCellOf(i, j);
            if (land == LandClass::Sea) continue;
            float x = 72.0f * float(i) - 2232.0f, z = 72.0f * float(j) - 2232.0f;
            BlockKind kind = blockKindOfCell(i, j);
            bool coast = land == LandClass::Coast;
            if (coast || kind == BlockKind::Wild) {
                const std::array<uint8_t, 81>& s = tileRaster(i, j, coast);
                // Both grids span the same 72 m: 9 cells of 8 m or 6 cells of 12 m.
                int n = coast ? 9 : 6;
                float spacing = coast ? 8.0f : 12.0f;
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < n; ++c) {
                        uint8_t v = s[size_t(r * n + c)];
                        // Zero is sea on a coast tile; tileRaster never gives zero for an inland
                        // tile.
                        if (v == 0) continue;
                        // Every land sample of a coast tile is sand; inland the three classes get
                        // wet, high and middle greens.
                        Vec4 colour = coast    ? Vec4{0.51f, 0.47f, 0.35f, 1.0f}
                                      : v == 1 ? Vec4{0.16f, 0.22f, 0.16f, 1.0f}
                                      : v == 2 ? Vec4{0.12f, 0.25f, 0.13f, 1.0f}
                                               : Vec4{0.3f, 0.31f, 0.17f, 1.0f};
                        float sx = x - 7.0f + float(c) * spacing, sz = z - 7.0f + float(r) * spacing;
                        drawAreaRect(view, batch, w, {sx, sz}, {sx + spacing, sz + spacing}, colour);
                    }
                continue;
            }
            drawAreaRect(view, batch, w, {x - 7.0f, z - 7.0f}, {x + 65.0f, z + 65.0f}, roadColour);
            const WorldCell& cell = game.world.cells[size_t(cellIndex(i, j))];
            if (kind == BlockKind::City) {
                // A city block without plot colliders is drawn darker, then each collider's
                // footprint is laid over the block.
                drawAreaRect(
                    view, batch, w, {x + 7.0f, z + 7.0f}, {x + 65.0f, z + 65.0f},
                    cell.plotColliders.empty() ? Vec4{0.16f, 0.32f, 0.3f, 1.0f} : Vec4{0.23f, 0.33f, 0.34f, 1.0f});
                for (const ColliderBox& b : cell.plotColliders)
                    drawAreaRect(view, batch, w, {b.min.x, b.min.z}, {b.max.x, b.max.z}, {0.37f, 0.48f, 0.49f, 1.0f});
            } else {
                drawAreaRect(view, batch, w, {x + 7.0f, z + 7.0f}, {x + 65.0f, z + 65.0f}, {0.1f, 0.25f, 0.13f, 1.0f});
                // Each tree of a non-city block is a 3.2 m dark square.
                for (uint32_t t : cell.trees) {
                    Vec3 p = game.world.trees[t].position;
                    drawSquareAt(view, batch, w, {p.x, p.z}, 1.6f, {0.06f, 0.17f, 0.08f, 1.0f});
                }
            }
        }
    }
}

// Shapes placed by fixed tables and coordinates rather than by tile: piers, several road strips
// and a causeway, the channel bank, bridges, the swamp road and the harbour basins.
void drawFixedShapes(const MapView& view, UiBatch& batch, const MapWindow& w) {
    for (const PierDeck& d : pierTable)
        drawAreaRect(view, batch, w, {d.minX, d.minZ}, {d.maxX, d.maxZ}, {0.45f, 0.32f, 0.2f, 1.0f});
    drawAreaRect(view, batch, w, {-148.0f, 1694.0f}, {827.0f, 1710.0f}, roadColour);
    drawAreaRect(view, batch, w, {504.0f, 1645.0f}, {1119.0f, 1691.0f}, roadColour);
    drawAreaRect(view, batch, w, {772.5f, 1702.0f}, {781.5f, 1800.0f}, roadColour);
    drawAreaRect(view, batch, w, {-600.0f, 1870.4f}, {-253.0f, 1879.6f}, {0.46f, 0.36f, 0.25f, 1.0f});
    for (size_t k = 1; k < westChannelLine.size(); ++k) {
        Vec2 a = westChannelLine[k - 1], b = westChannelLine[k];
        Vec2 d = b - a;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        // A zero-length segment has no direction, so it is skipped before the division by len.
        if (len <= 0) continue;
        // The perpendicular scaled to 3 m on each side, which makes the bank a 6 m strip along the
        // channel line.
        Vec2 n{-d.y / len * 3.0f, d.x / len * 3.0f};
        if (!w.overlaps(std::min(a.x, b.x) - 3, std::min(a.y, b.y) - 3, std::max(a.x, b.x) + 3, std::max(a.y, b.y) + 3))
            continue;
        const Vec2 quad[4] = {a + n, b + n, b - n, a - n};
        fillPolygonInView(view, batch, quad, {0.49f, 0.38f, 0.26f, 1.0f});
    }
    for (const Bridge& b : bridgeTable) {
        // The box around a bridge's ends, grown by 0.6 of its half-width, so a diagonal bridge
        // fills its whole bounding box.
        float grow = 0.6f * b.halfWidth;
        drawAreaRect(view, batch, w, {std::min(b.x0, b.x1) - grow, std::min(b.z0, b.z1) - grow},
                     {std::max(b.x0, b.x1) + grow, std::max(b.z0, b.z1) + grow}, roadColour);
    }
    // The swamp road's squares are drawn only when the window reaches west of x = −1415.
    if (w.minX < -1415.0f)
        for (Vec2 p : evergladesRoadSamples()) drawSquareAt(view, batch, w, p, 3.5f, roadColour);
    for (const HarbourBasin& h : harbourBasinTable) {
        // Each basin is filled as a disc of 0.9 of its radius from 4 m strips whose half-width c
        // follows the circle; the max keeps the square root away from a small negative under
        // rounding.
        float r = 0.9f * h.radius;
        for (float o = -r; o < r; o += 4.0f) {
            float c = std::sqrt(std::max(r * r - o * o, 0.0f));
            drawAreaRect(view, batch, w, {h.x - c, h.z + o}, {h.x + c, h.z + o + 4.0f}, {0.13f, 0.35f, 0.36f, 1.0f});
        }
    }
}

// The base's watchers while the player is on the military island: every
// standing guard and, unless the cameras are off, the searchlights.
void drawBaseViewCones(const MapView& view, UiBatch& batch, const Game& game, const MapWindow& w) {
    const SentinelBase& base = game.sentinelBase;
    if (!base.inRegion) return;
    // Any running alarm timer turns the cones of guards and searchlights red.
    bool alarm = base.alarmTimer > 0;
    constexpr Vec4 alarmColour{1.0f, 0.25f, 0.23f, 0.32f};
    float guardRange = guardDetectionRadius(game);
    for (const Pedestrian& p : game.pedestrians.slots) {
        // Only active, living guards that are not down cast cones.
        if (!p.active || !p.guard || p.dead || p.down) continue;
        // A guard that accepts the player's disguise is pale, which takes precedence over the
        // alarm red.
        Vec4 colour = disguiseAcceptedBy(game, p.serial) ? Vec4{0.94f, 0.97f, 1.0f, 0.36f}
                      : alarm                            ? alarmColour
                                                         : Vec4{1.0f, 0.72f, 0.23f, 0.28f};
        drawViewCone(view, batch, w, game.world, p.position + Vec3{0.0f, 1.6f, 0.0f}, p.heading, guardRange, 0.62f,
                     colour);
    }
    // Disabled cameras hide only the searchlights; the guards have already been drawn above.
    if (game.career.camerasDisabled) return;
    for (int i = 0; i < int(searchlights.size()); ++i) {
        const Searchlight& light = searchlights[size_t(i)];
        drawViewCone(view, batch, w, game.world, {light.x, light.height, light.z},
                     searchlightYaw(i, game.clock), 43.0f, 0.49f, alarm ? alarmColour : Vec4{0.28f, 0.81f, 1.0f, 0.31f});
    }
}

// The offset of a world point from the square's centre in UI units.
Vec2 centreOffset(const MapView& view, Vec2 p) {
    Vec2 local = mapViewLocal(view, p);
    // Half the side is the square's centre, so a point at the view's centre comes out as (0, 0).
    return {local.x - view.side / 2.0f, local.y - view.side / 2.0f};
}

// Places an arrow on the edge ring for a target outside the square. m is the larger of |a.x| and
// |a.y|, so scaling a by minimapEdgeRing / m puts the base point on the square ring 93 units out:
// a = (186, 50) gives (93, 25). The tip points 7 units outward along a; callers pass only m above
// the ring, so a never has zero length.
void drawEdgeArrow(UiBatch& batch, Vec2 centre, Vec2 a, float m, float back, float halfBase, Vec4 colour) {
    Vec2 p = centre + a * (minimapEdgeRing / m);
    float len = std::sqrt(a.x * a.x + a.y * a.y);
    Vec2 u = a * (1.0f / len), n{-u.y, u.x};
    pushTriangle(batch, p + u * 7.0f, p - u * back + n * halfBase, p - u * back - n * halfBase, colour);
}

void drawDestination(UiBatch& batch, const Game& game, const FrameInfo& frame, const MapView& view, float left,
                     float top) {
    TargetPoint target = gpsDestination(game);
    if (!target.valid) return;
    // 103 is half the 206-unit side: the centre of the square.
    Vec2 centre{left + 103.0f, top + 103.0f};
    Vec2 a = centreOffset(view, {target.point.x, target.point.z});
    float m = std::max(std::fabs(a.x), std::fabs(a.y));
    // A destination off the square becomes an edge arrow; one inside becomes a diamond of two
    // triangles.
    if (m > minimapEdgeRing) {
        drawEdgeArrow(batch, centre, a, m, 6.0f, 6.0f, pinColour);
    } else {
        Vec2 p = centre + a;
        pushTriangle(batch, p - Vec2{7.0f, 0.0f}, p - Vec2{0.0f, 8.0f}, p + Vec2{7.0f, 0.0f}, pinColour);
        pushTriangle(batch, p + Vec2{0.0f, 8.0f}, p + Vec2{7.0f, 0.0f}, p - Vec2{7.0f, 0.0f}, pinColour);
    }
    // The GPS panel sits above the map square, from 107 to 33 units over its top.
    fillRect(batch, left - 12, top - 107, 230, 74, hudPanel);
    fillRect(batch, left - 12, top - 107, 3, 74, pinColour);
    const GpsTarget& gps = game.gps;
    // A custom pin names itself; otherwise the place index is checked against the table, and an
    // unknown one prints nothing.
    const char* name =
        gps.pinSet ? pick(frame.english, "PONTO LIVRE", "CUSTOM PIN")
        : gps.place >= 0 && gps.place < int32_t(gpsPlaces.size())
            ? pick(frame.english, gpsPlaces[size_t(gps.place)].namePt, gpsPlaces[size_t(gps.place)].nameEn)
            : "";
    drawText(batch, left, top - 96, 1.58f, name, hudText);
    // The turn is measured from the centre the view was built around.
    RouteTurn turn = nextTurn(game.route, view.centre);
    if (turn.side != 0) {
        char text[64];
        std::string d = formatDistance(turn.distance, frame.english);
        const char* format = turn.side > 0 ? pick(frame.english, "DIREITA EM %s", "RIGHT IN %s")
                                           : pick(frame.english, "ESQUERDA EM %s", "LEFT IN %s");
        std::snprintf(text, sizeof text, format, d.c_str());
        drawText(batch, left, top - 73, 1.44f, text, pinColour);
        // A small turn sign: a stem up to o, then a bar 11 units towards the turn's side, with a
        // two-stroke arrowhead at its end.
        Vec2 o{left + 194.0f, top - 70.0f};
        float s = float(turn.side);
        drawLine(batch, o + Vec2{0.0f, 12.0f}, o, 2.2f, pinColour);
        drawLine(batch, o, o + Vec2{11.0f * s, 0.0f}, 2.2f, pinColour);
        drawLine(batch, o + Vec2{11.0f * s, 0.0f}, o + Vec2{7.0f * s, -4.0f}, 2.2f, pinColour);
        drawLine(batch, o + Vec2{11.0f * s, 0.0f}, o + Vec2{7.0f * s, 4.0f}, 2.2f, pinColour);
    } else {
        // With no turn in reach, a road route shows a generic follow line and any other status its
        // own name.
        int32_t status = int32_t(game.route.status);
        const char* text = status == int32_t(RouteStatus::ViaRoads)
                               ? pick(frame.english, "SIGA A ROTA", "FOLLOW THE ROUTE")
                               : routeStatusName(status, frame.english);
        drawText(batch, left, top - 73, 1.33f, text, pinColour);
    }
    // The remaining distance is hidden once the route is reached; it is right-aligned by allowing
    // 8.9 units per character.
    if (game.route.status != RouteStatus::Reached) {
        drawText(batch, left, top - 51, 1.15f, pick(frame.english, "FALTAM", "REMAINING"), hudDim);
        std::string length = formatDistance(game.route.length, frame.english);
        drawText(batch, left + 206 - 8.9f * float(length.size()), top - 52, 1.45f, length, hudText);
    }
}

// Story missions are marked * whatever their kind; the letter comes back through the reference
// argument and the colour as the result, with any kind not listed taking F.
Vec4 missionBadgeColour(const MissionDef& row, const char*& letter) {
    if (row.storyStep >= 0) {
        letter = "*";
        return {1.0f, 0.74f, 0.22f, 1.0f};
    }
    switch (row.kind) {
        case MissionKind::Race: letter = "C"; return {1.0f, 0.66f, 0.2f, 1.0f};
        case MissionKind::Delivery: letter = "E"; return {0.3f, 0.9f, 1.0f, 1.0f};
        case MissionKind::Regatta: letter = "L"; return {0.4f, 0.6f, 1.0f, 1.0f};
        case MissionKind::Operation: letter = "S"; return {1.0f, 0.35f, 0.3f, 1.0f};
        default: letter = "F"; return {1.0f, 0.35f, 0.3f, 1.0f};
    }
}

// Badges for career places. With no mission running it marks every unlocked mission start; while
// an operation has a valid target it marks that target; otherwise it marks the running mission's
// current checkpoint.
void drawCareerBadges(UiBatch& batch, const Game& game, const MapView& view, Vec2 centre) {
    const Career& career = game.career;
    const std::vector<Sight>& sights = sightsTable();
    for (size_t k = 0; k < sights.size(); ++k) {
        // A sight past the end of sightsSeen counts as unseen and keeps the bright colour.
        bool seen = k < career.sightsSeen.size() && career.sightsSeen[k] != 0;
        drawMapBadge(view, batch, {sights[k].position.x, sights[k].position.z}, "T",
                     seen ? Vec4{0.35f, 0.55f, 0.6f, 1.0f} : Vec4{0.35f, 0.95f, 1.0f, 1.0f});
    }
    drawMapBadge(view, batch, {-560.0f, -1690.0f}, "A", {0.95f, 0.95f, 0.95f, 1.0f});
    drawMapBadge(view, batch, {157.0f, -110.0f}, "$", {1.0f, 0.42f, 0.72f, 1.0f});
    for (const Place& g : garagePlaces) drawMapBadge(view, batch, garageBayCentre(g), "O", {1.0f, 0.58f, 0.18f, 1.0f});

    const std::vector<MissionDef>& table = missionTable();
    if (career.activeMission < 0) {
        for (size_t k = 0; k < table.size(); ++k) {
            if (!missionUnlocked(career, int(k))) continue;
            const char* letter = "F";
            Vec4 colour = missionBadgeColour(table[k], letter);
            // Finished missions keep their letter at 55% brightness, with alpha untouched.
            if (k < career.missionsDone.size() && career.missionsDone[k] != 0)
                colour = {colour.x * 0.55f, colour.y * 0.55f, colour.z * 0.55f, colour.w};
            drawMapBadge(view, batch, {table[k].start.x, table[k].start.z}, letter, colour);
        }
        return;
    }
    // An operation with a valid target returns from this branch, so no checkpoint badge is drawn
    // for it.
    TargetPoint target = operationTarget(career, game);
    if (target.valid) {
        Vec2 t{target.point.x, target.point.z};
        bool bySea = career.escapeRoute == 2;
        const char* letter = bySea ? "B" : "S";
        // At stage 3 the target is either the cove or elsewhere: the cove, or a sea escape, shows
        // B on the target; otherwise the cove gets its own B badge and the target shows J.
        if (career.stage == 3) {
            bool atCove = std::fabs(t.x - watchCove.x) < 0.01f && std::fabs(t.y - watchCove.y) < 0.01f;
            if (atCove || bySea) {
                letter = "B";
            } else {
                drawMapBadge(view, batch, watchCove, "B", {0.35f, 0.76f, 1.0f, 1.0f});
                letter = "J";
            }
        }
        drawMapBadge(view, batch, t, letter, operationColour);
        Vec2 a = centreOffset(view, t);
        float m = std::max(std::fabs(a.x), std::fabs(a.y));
        // drawMapBadge drops points near the edge, so an off-square target gets an edge arrow
        // instead.
        if (m > minimapEdgeRing) drawEdgeArrow(batch, centre, a, m, 5.0f, 5.0f, operationColour);
        return;
    }
    if (career.activeMission < int32_t(table.size())) {
        const MissionDef& row = table[size_t(career.activeMission)];
        // The stage is bounds-checked against the checkpoints before indexing; the badge is amber
        // while the career route has points and pink when it is empty.
        if (career.stage >= 0 && career.stage < int32_t(row.checkpoints.size())) {
            Vec3 c = row.checkpoints[size_t(career.stage)];
            drawMapBadge(view, batch, {c.x, c.z}, "+", career.route.points.empty() ? pinColour : checkpointAmber);
        }
    }
}

void drawTraffic(UiBatch& batch, const Game& game, const MapView& view, const MapWindow& w) {
    for (const TrafficCar& car : game.trafficCars) {
        Vec3 p = car.transform.position;
        drawSquareAt(view, batch, w, {p.x, p.z}, 2.0f,
                     car.vehicle.type == 12 ? Vec4{0.92f, 0.93f, 0.88f, 1.0f} : Vec4{0.41f, 0.68f, 0.76f, 1.0f});
    }
    float t = batch.sceneTime;
    for (const PoliceUnit& unit : game.policeUnits) {
        if (!unit.active) continue;
        Vec3 p = unit.transform.position;
        // Police squares switch between red and blue four times a second: fmod(4t, 1) < 0.5 holds
        // for the first half of each 0.25 s.
        drawSquareAt(
            view, batch, w, {p.x, p.z}, 3.0f,
            std::fmod(4.0f * t, 1.0f) < 0.5f ? Vec4{1.0f, 0.16f, 0.12f, 1.0f} : Vec4{0.18f, 0.36f, 1.0f, 1.0f});
    }
    const WantedState& wanted = game.wanted;
    // While searching, 48 squares trace the search circle around the last known position, and the
    // alpha pulses between 0.1 and 1.0.
    if (wanted.stars > 0 && wanted.searching) {
        Vec4 ring{1.0f, 0.55f, 0.25f, 0.55f + 0.45f * std::sin(5.0f * t)};
        for (int k = 0; k < 48; ++k) {
            float a = twoPi * float(k) / 48.0f;
            Vec2 p{wanted.lastKnownPosition.x + std::cos(a) * wanted.searchRadius,
                   wanted.lastKnownPosition.z + std::sin(a) * wanted.searchRadius};
            drawSquareAt(view, batch, w, p, 2.0f, ring);
        }
    }
}

}

// Each sample lies at the centre of its cell, x0 + (c + 0.5) × spacing, so a coast tile's first
// sample sits 4 m in from the tile's corner. Indices off the grid clamp to the edge tile.
const std::array<uint8_t, 81>& tileRaster(int i, int j, bool coast) {
    i = std::clamp(i, 0, landGridSize - 1);
    j = std::clamp(j, 0, landGridSize - 1);
    RasterEntry& e = rasterCache()[size_t(i + landGridSize * j)];
    if (e.ready) return e.samples;
    int n = coast ? 9 : 6;
    float spacing = coast ? 8.0f : 12.0f;
    float x0 = 72.0f * float(i) - 2232.0f - 7.0f, z0 = 72.0f * float(j) - 2232.0f - 7.0f;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            float x = x0 + (float(c) + 0.5f) * spacing, z = z0 + (float(r) + 0.5f) * spacing;
            uint8_t v = 0;
            if (coast) {
                v = coastDistance(x, z) < 0 ? 1 : 0;
            } else {
                float h = terrainHeight(x, z);
                // Heights below −0.42 are low and wet (1), above 0.2 high (2), and the rest in
                // between (3).
                v = h < -0.42f ? 1 : h > 0.2f ? 2 : 3;
            }
            e.samples[size_t(r * n + c)] = v;
        }
    e.ready = 1;
    return e.samples;
}

// Distance along the route is approximated: s starts at minus the straight distance the position
// has moved from the route's origin, and each corner adds the length of the leg before it.
RouteTurn nextTurn(const NavRoute& route, Vec2 position) {
    RouteTurn hint;
    if (route.status != RouteStatus::ViaRoads) return hint;
    const std::vector<Vec2>& p = route.points;
    Vec2 moved{position.x - route.originX, position.y - route.originZ};
    float s = -std::sqrt(moved.x * moved.x + moved.y * moved.y);
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        Vec2 a = p[i] - p[i - 1], b = p[i + 1] - p[i];
        float la = std::sqrt(a.x * a.x + a.y * a.y), lb = std::sqrt(b.x * b.x + b.y * b.y);
        s += la;
        // The first corner past 250 m ends the search, since s only grows from corner to corner.
        if (s > 250.0f) return hint;
        // Skips corners less than 9 m ahead or already passed, corners with a leg under 12 m, and
        // gentle bends whose cosine exceeds 0.73, under about 43°. Legs (0, 20) then (20, 0) have
        // a dot product of 0, so that corner counts.
        if (s < 9.0f || la < 12.0f || lb < 12.0f || a.x * b.x + a.y * b.y > 0.73f * la * lb) continue;
        // The sign of the cross product chooses the side: for (0, 20) then (20, 0) it is 0 − 400 <
        // 0, so side −1.
        hint.side = a.x * b.y - a.y * b.x > 0 ? 1 : -1;
        hint.distance = s;
        return hint;
    }
    return hint;
}

float viewConeRayLength(const StaticWorld& world, Vec3 eye, float yaw, float range) {
    // The range is scaled by the fraction of the segment that castSegment returns.
    return range * world.castSegment(eye, eye + yawDirection(yaw) * range, 0.02f);
}

void drawViewCone(const MapView& view, UiBatch& batch, const MapWindow& window, const StaticWorld& world, Vec3 eye,
                  float yaw, float range, float halfAngle, Vec4 colour) {
    // The cone is culled when the eye is more than range outside the window in x or z.
    if (eye.x < window.minX - range || eye.x > window.maxX + range || eye.z < window.minZ - range ||
        eye.z > window.maxZ + range)
        return;
    auto along = [&](float angle, float length) {
        Vec3 d = yawDirection(angle);
        return Vec2{eye.x + d.x * length, eye.z + d.z * length};
    };
    // Each sector casts one new edge ray and one middle ray and reuses the previous edge, so
    // twelve sectors cost 25 casts.
    constexpr int sectors = 12;
    float previousAngle = yaw - halfAngle;
    float previousLength = viewConeRayLength(world, eye, previousAngle, range);
    for (int i = 1; i <= sectors; ++i) {
        // Angles step across yaw ± halfAngle, and i = 12 lands on yaw + halfAngle; a half-angle of
        // 0.62 gives sectors about 0.103 rad wide.
        float angle = yaw + halfAngle * (2.0f * float(i) / float(sectors) - 1.0f);
        float length = viewConeRayLength(world, eye, angle, range);
        float middle = viewConeRayLength(world, eye, 0.5f * (previousAngle + angle), range);
        // A sector reaches no farther than the nearest of its three rays, so
        // a wall cuts the cone off behind it.
        float r = std::min({previousLength, middle, length});
        const Vec2 sector[3] = {{eye.x, eye.z}, along(previousAngle, r), along(angle, r)};
        fillPolygonInView(view, batch, sector, colour);
        previousAngle = angle;
        previousLength = length;
    }
    Vec2 local = mapViewLocal(view, {eye.x, eye.z});
    // The watcher's dot is opaque and drawn only when it lies at least 3 units inside the square.
    if (local.x >= 3 && local.x <= view.side - 3 && local.y >= 3 && local.y <= view.side - 3)
        fillRect(batch, view.origin.x + local.x - 2.5f, view.origin.y + local.y - 2.5f, 5, 5,
                 {colour.x, colour.y, colour.z, 1.0f});
}

void drawMapBadge(const MapView& view, UiBatch& batch, Vec2 point, const char* letter, Vec4 colour) {
    Vec2 local = mapViewLocal(view, point);
    // The 14 × 16 backdrop is drawn only when its centre is at least 9 units from every edge, so
    // it never overhangs the square.
    if (!(local.x >= 9 && local.x <= view.side - 9 && local.y >= 9 && local.y <= view.side - 9)) return;
    Vec2 at = view.origin + local;
    fillRect(batch, at.x - 7, at.y - 8, 14, 16, {0.04f, 0.06f, 0.08f, 0.95f});
    drawText(batch, at.x - 4.5f, at.y - 5.5f, 1.6f, letter, colour);
}

// Draws nothing without a player transform. Layers go back to front: panel, ground, fixed shapes,
// cones, routes, then markers, the GPS panel, career badges, traffic, and last the player's arrow,
// the north mark, the scale and the status line, so later calls cover earlier ones.
void drawMinimap(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const Transform* player = game.playerTransform();
    if (!player) return;
    // The panel is anchored 256 units from the right edge and 270 from the bottom.
    float left = W - 256, top = H - 270;
    fillRect(batch, left - 9, top - 25, 224, 260, {0.035f, 0.056f, 0.079f, 0.92f});
    fillRect(batch, left - 9, top - 25, 224, 2, {0.32f, 0.76f, 0.81f, 0.8f});
    drawText(batch, left, top - 17, 1.42f, pick(frame.english, "NAVEGACAO", "NAVIGATION"), hudText);
    fillRect(batch, left, top, minimapSide, minimapSide, {0.075f, 0.245f, 0.335f, 1.0f});

    // Interpolated between ticks with frame.alpha, so the map moves smoothly between simulation
    // steps.
    Vec3 p = lerpTickPosition(*player, frame.alpha);
    MapView view = turnedMapView({left, top}, {p.x, p.z}, frame.heading, minimapPixelsPerMetre, minimapSide);
    // A square window around the player for culling, sized by windowHalf to hold the turned view.
    MapWindow w{p.x - windowHalf, p.z - windowHalf, p.x + windowHalf, p.z + windowHalf};
    drawGround(view, batch, game, w);
    drawFixedShapes(view, batch, w);
    drawBaseViewCones(view, batch, game, w);
    drawRoutes(batch, game, view);

    const Character* character = playerCharacterOf(game);
    bool driving = character && character->inVehicle;
    // On foot, the player's own vehicle shows as an amber square.
    if (!driving)
        if (const Transform* car = game.entities.transform(game.entities.playerVehicleId))
            drawSquareAt(view, batch, w, {car->position.x, car->position.z}, 3.0f, hudAmber);
    drawMapBadge(view, batch, {-22.05f, 36.0f}, "H", {1.0f, 0.32f, 0.3f, 1.0f});
    drawMapBadge(view, batch, {-985.0f, 1332.0f}, "H", {1.0f, 0.32f, 0.3f, 1.0f});
    drawMapBadge(view, batch, {-22.05f, -27.0f}, "P", {0.45f, 0.62f, 1.0f, 1.0f});
    for (const FuelStation& f : fuelStations) drawMapBadge(view, batch, {f.x, f.z}, "G", {0.35f, 1.0f, 0.69f, 1.0f});
    drawMapBadge(view, batch, {1188.0f, -1563.0f}, "C", {1.0f, 0.75f, 0.42f, 1.0f});
    drawMapBadge(view, batch, {246.0f, 126.0f}, "L", {0.53f, 0.98f, 0.84f, 1.0f});

    Vec2 centre{left + 103.0f, top + 103.0f};
    drawDestination(batch, game, frame, view, left, top);
    if (game.career.enabled) drawCareerBadges(batch, game, view, centre);
    drawTraffic(batch, game, view, w);

    Vec3 d = yawDirection(lerpAngle(player->previousHeading, player->heading, frame.alpha));
    const MapRotation& r = view.rotation;
    // The interpolated heading is turned by the view's rotation into square coordinates; n is its
    // perpendicular at 5.5 units, giving the arrow an 11-unit base.
    Vec2 v{r.r00 * d.x + r.r01 * d.z, r.r10 * d.x + r.r11 * d.z};
    Vec2 n{-v.y * 5.5f, v.x * 5.5f};
    pushTriangle(batch, centre + v * 9.0f, centre - v * 6.0f + n, centre - v * 6.0f - n, driving ? hudAmber : hudTeal);

    // The world −z direction through the same rotation; dividing by its larger component places
    // the N mark on a square ring 90 units from the centre.
    Vec2 north{r.r01 * -1.0f, r.r11 * -1.0f};
    Vec2 np = centre + north * (90.0f / std::max(std::fabs(north.x), std::fabs(north.y)));
    fillRect(batch, np.x - 8, np.y - 8, 16, 16, {0.027f, 0.043f, 0.066f, 0.94f});
    drawText(batch, np.x - 4.2f, np.y - 5, 1.4f, "N", hudText);

    // The 32-unit bar is 32 / 0.8046875 ≈ 39.8 m, labelled 40 M.
    fillRect(batch, left + 166, top + 196, 32, 1, hudTeal);
    drawText(batch, left + 164, top + 219, 1.4f, "40 M", hudDim);

    const SentinelBase& base = game.sentinelBase;
    // On the military island the status line reports the base's state, alarm first, and shows
    // available loot spots when a career runs; elsewhere it reports an active route or the
    // island's name.
    if (base.inRegion) {
        const char* text = base.alarmTimer > 0           ? pick(frame.english, "BASE ALERTADA", "BASE ALERT")
                           : game.career.camerasDisabled ? "CAMERAS OFF"
                                                         : pick(frame.english, "BASE RESTRITA", "RESTRICTED BASE");
        drawText(batch, left, top + 219, 1.4f, text,
                 base.alarmTimer > 0 ? Vec4{1.0f, 0.35f, 0.29f, 1.0f} : checkpointAmber);
        if (game.career.enabled)
            for (int32_t k = 0; k < lootSpotCount; ++k)
                if (lootSpotAvailable(game.career, k))
                    drawMapBadge(view, batch, {lootSpots[size_t(k)].position.x, lootSpots[size_t(k)].position.z}, "$",
                                 checkpointAmber);
    } else {
        drawText(batch, left, top + 219, 1.4f,
                 game.route.destination >= 0 ? pick(frame.english, "ROTA ATIVA", "ROUTE ACTIVE") : "PELIMAR", hudDim);
    }
}

}
