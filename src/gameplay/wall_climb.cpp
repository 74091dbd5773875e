// Climbing the compound's walls with the hook: the search for a wall within
// reach with free, dry ground on its far side, and the scripted climb over it.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "gameplay/place_steps.h"
#include "water/water.h"

namespace dv {

namespace {

constexpr float perimeterHeight = 10.4f;
constexpr float perimeterThickness = 2.2f;
constexpr float checkpointX = 493;
constexpr float checkpointOpenFrom = 1692.5f;
constexpr float checkpointOpenTo = 1711.5f;

// The inner yard (with the keycard door's gap, the low breach, the service
// gate's gap and the truck corridor), then the hangar yard with its gate gap.
constexpr std::array<FenceSegment, 16> innerSegments{{
    {-94, 1750, 29, 1750, 7.1f, 1.48f},
    {35, 1750, 123.2f, 1750, 7.1f, 1.48f},
    {126.8f, 1750, 152, 1750, 7.1f, 1.48f},
    {-94, 1815, 69, 1815, 7.1f, 1.48f},
    {85, 1815, 152, 1815, 7.1f, 1.48f},
    {-94, 1750, -94, 1815, 7.1f, 1.48f},
    {152, 1750, 152, 1792, 7.1f, 1.48f},
    {152, 1802, 152, 1815, 7.1f, 1.48f},
    {69, 1815, 69, 1840, 7.1f, 1.48f},
    {85, 1815, 85, 1840, 7.1f, 1.48f},
    {29, 1750, 35, 1750, 2.2f, 1.48f},
    {-245, 1660, -148, 1660, 9.4f, 1.75f},
    {-245, 1746, -148, 1746, 9.4f, 1.75f},
    {-245, 1660, -245, 1746, 9.4f, 1.75f},
    {-148, 1660, -148, 1690, 9.4f, 1.75f},
    {-148, 1714, -148, 1746, 9.4f, 1.75f},
}};

constexpr float searchReach = 2.4f;     // m from the wall's face
constexpr float insideFaceLimit = 0.05f; // m the player may stand inside a face
constexpr float shortestSegment = 0.5f;  // m
constexpr float endMargin = 1.2f;        // m kept from a segment's ends
constexpr float castTop = 70;
constexpr float castBottom = -6;
constexpr float castRadius = 0.02f;
constexpr float landingOut = 1.35f;      // m from the far face
constexpr float footOut = 0.42f;         // m from the near face
constexpr float edgeInset = 0.3f;        // m of the top edges in from the faces
constexpr float crestPast = 0.1f;        // m past the centre line
constexpr float crestRise = 0.12f;
constexpr float climbSpeed = 3.4f;       // m/s up the wall
constexpr float dropSpeed = 4.6f;        // m/s down the far side
constexpr float shortestClimb = 0.5f;    // s
constexpr float shortestDrop = 0.45f;    // s
constexpr float walkInSeconds = 0.6f;
constexpr float overSeconds = 0.7f;
constexpr float leanOut = 0.15f;         // m the body leans toward the wall climbing
constexpr float hopHeight = 0.25f;       // m over the top
// Along the wall from the nearest point, tried in this order.
constexpr std::array<float, 5> landingOffsets{0, 1.4f, -1.4f, 2.8f, -2.8f};

float smooth(float s) { return smoothstep(0, 1, s); }

Vec2 flat(Vec3 v) { return {v.x, v.z}; }
Vec3 raised(Vec2 v, float y) { return {v.x, y, v.y}; }
float flatLength(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The heading that faces along a direction on the ground plane.
float headingAlong(Vec3 d) { return std::atan2(d.x, -d.z); }

const std::vector<FenceSegment>& fenceSegments() {
    // Built once; a function-local static is safe against concurrent first calls.
    static const std::vector<FenceSegment> segments = buildFenceSegments();
    return segments;
}

bool landingFails(const Game& game, Vec2 l, float g, float top, Vec2 a) {
    const Vec3 ground{l.x, g, l.y};
    if (g > top - 1 || isSeaAt(ground)) return true;
    const WaterSample water = waterAt(ground, game.clock);
    if (water.valid && water.height > g + 0.35f) return true;
    if (game.world.overlapsCapsule({l.x, g + 0.05f, l.y}, 0.34f, 1.7f, true)) return true;
    return game.world.overlapsCapsule({a.x, top + 0.08f, a.y}, 0.3f, 1.6f, true);
}

}

std::vector<FenceSegment> buildFenceSegments() {
    std::vector<FenceSegment> list;
    list.reserve(compoundCorners.size() + 1 + innerSegments.size());
    for (size_t k = 0; k < compoundCorners.size(); ++k) {
        const Vec2 a = compoundCorners[k], b = compoundCorners[(k + 1) % compoundCorners.size()];
        if (a.x == checkpointX && b.x == checkpointX) {
            // The checkpoint gate's opening stays out of the wall.
            const float lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
            list.push_back({checkpointX, lo, checkpointX, checkpointOpenFrom, perimeterHeight, perimeterThickness});
            list.push_back({checkpointX, checkpointOpenTo, checkpointX, hi, perimeterHeight, perimeterThickness});
        } else {
            list.push_back({a.x, a.y, b.x, b.y, perimeterHeight, perimeterThickness});
        }
    }
    list.insert(list.end(), innerSegments.begin(), innerSegments.end());
    return list;
}

FenceClimb nearestFenceSegment(const Game& game) {
    const Transform* body = game.entities.transform(game.entities.playerCharacterId);
    return body ? climbOverNearest(game, body->position, fenceSegments()) : FenceClimb{};
}

FenceClimb climbOverNearest(const Game& game, Vec3 from, std::span<const FenceSegment> segments) {
    FenceClimb out;
    const Vec2 q = flat(from);
    float best = searchReach;
    const FenceSegment* wall = nullptr;
    Vec2 c, u, n;
    for (const FenceSegment& f : segments) {
        const Vec2 start{f.x1, f.z1};
        const Vec2 along = Vec2{f.x2, f.z2} - start;
        const float L = flatLength(along);
        if (L < shortestSegment) continue;
        const Vec2 dir = along * (1 / L);
        const float m = std::min(L / 2, endMargin);
        const Vec2 point = start + dir * clamp((q - start).x * dir.x + (q - start).y * dir.y, m, L - m);
        const float D = flatLength(q - point);
        const float w = D - f.thickness / 2;
        if (w < -insideFaceLimit || w >= best) continue;
        best = w;
        wall = &f;
        c = point;
        u = dir;
        n = D > 0.001f ? (q - point) * (1 / D) : Vec2{-dir.y, dir.x};
    }
    if (!wall) return out;
    const float f = game.world.castSegment({c.x, castTop, c.y}, {c.x, castBottom, c.y}, castRadius);
    if (f >= 0.999f) return out;
    const float top = castTop * (1 - f) + castBottom * f;
    const float h = wall->thickness / 2;
    for (float k : landingOffsets) {
        const Vec2 a = c + u * k;
        const Vec2 l = a - n * (h + landingOut);
        const float g = groundHeight({l.x, top + 4, l.y});
        if (landingFails(game, l, g, top, a)) continue;
        const Vec2 foot = a + n * (h + footOut);
        const float edge = std::max(h - edgeInset, 0.0f);
        out.foot = raised(foot, groundHeight({foot.x, 4, foot.y}));
        out.nearTop = raised(a + n * edge, top);
        out.farTop = raised(a - n * edge, top);
        out.landing = raised(l, g);
        out.crest = raised(a - n * crestPast, top + crestRise);
        out.climbTime = std::max((top - out.foot.y) / climbSpeed, shortestClimb);
        out.dropTime = std::max((top - g) / dropSpeed, shortestDrop);
        out.valid = 1;
        return out;
    }
    return out;
}

void standPlayerAt(Game& game, Vec3 point, float heading) {
    Transform* body = game.entities.transform(game.entities.playerCharacterId);
    Character* c = game.entities.character(game.entities.playerCharacterId);
    if (!body || !c) return;
    body->position = body->previousPosition = {point.x, groundHeight(point), point.z};
    body->heading = body->previousHeading = heading;
    c->velocity = {};
    c->verticalSpeed = 0;
    c->inVehicle = 0;
    c->swimming = 0;
}

void startWallClimb(Game& game, const FenceClimb& climb) {
    ScriptedSequence& s = game.sequence;
    Transform* body = game.entities.transform(game.entities.playerCharacterId);
    Character* c = game.entities.character(game.entities.playerCharacterId);
    if (!body || !c) return;
    s.climbPath = {body->position, climb.foot, climb.nearTop, climb.farTop, climb.landing, climb.crest};
    s.climbTime = climb.climbTime;
    s.dropTime = climb.dropTime;
    enterSequence(s, SequenceState::WallClimb);
    c->velocity = {};
    c->crouch = 0;
    game.aiming = false;
}

void stepWallClimb(Game& game) {
    ScriptedSequence& s = game.sequence;
    Transform* body = game.entities.transform(game.entities.playerCharacterId);
    if (!body) return;
    const auto& [origin, foot, nearTop, farTop, landing, crest] = s.climbPath;
    const float T = s.stateTime;
    const float heading = headingAlong(farTop - nearTop);
    Vec3 p;
    if (T < walkInSeconds) {
        p = mix(origin, foot, smooth(T / walkInSeconds));
    } else if (T < walkInSeconds + s.climbTime) {
        const float L = (T - walkInSeconds) / s.climbTime;
        // The body hangs off the rope, swinging in toward the wall halfway up.
        const float b = -leanOut * std::sin(pi * L);
        const Vec3 e = normalize(nearTop - farTop + Vec3{0, 0.0001f, 0});
        p = Vec3{foot.x, mix(foot.y, nearTop.y, L), foot.z} + e * b;
    } else if (T < walkInSeconds + s.climbTime + overSeconds) {
        const float S = smooth((T - walkInSeconds - s.climbTime) / overSeconds);
        const Vec3 across = mix(foot, farTop, S);
        p = {across.x, nearTop.y + hopHeight * std::sin(pi * S), across.z};
    } else {
        const float F = clamp((T - walkInSeconds - overSeconds - s.climbTime) / s.dropTime, 0.0f, 1.0f);
        const float G = smooth(F), Q = smooth(4 * F), K = smooth((F - 0.15f) / 0.85f);
        // Out from the wall first, then down to the landing.
        const Vec3 m = farTop + (landing - farTop) * 0.45f;
        const Vec3 across = mix(mix(farTop, m, Q), landing, K);
        p = {across.x, mix(farTop.y, landing.y, G), across.z};
    }
    body->previousPosition = body->position;
    body->position = p;
    body->heading = body->previousHeading = heading;
    if (T < s.climbTime + s.dropTime + walkInSeconds + overSeconds) return;
    s.compoundEntered = 1;
    // Landed facing back toward the wall.
    standPlayerAt(game, landing, heading + pi);
    if (!s.islandAccess) grantIslandAccess(game, false);
    enterSequence(s, SequenceState::None);
}

}
