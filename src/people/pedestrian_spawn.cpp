// Where pedestrians come from and where they walk: random walkers on the
// sidewalks around the player and on the nearest bridge, people placed by the
// scenes and the police, scripted pacers, and the wander and flee paths.
#include <algorithm>
#include <cmath>

#include "core/geography.h"
#include "core/ground.h"
#include "core/world_grid.h"
#include "people/pedestrian_body.h"

namespace dv {

namespace {

// Compared as squares below: a sidewalk spot is kept only when its squared distance to the player
// lies between 121 and 14161 m².
constexpr float nearestSpawn = 11.0f;   // m from the player
constexpr float farthestSpawn = 119.0f; // m
constexpr float spawnSpacing = 2.8f;    // m to any other pedestrian
constexpr int sidewalkSpawnTries = 18;
constexpr int bridgeSpawnTries = 8;
// A bridge counts as near when the player's projection on its axis lies within 26 m past either
// end, within 42 m to the side, and within 15 m of the deck height at that point.
constexpr float bridgeReachAlong = 26.0f;  // m beyond either end
constexpr float bridgeReachAcross = 42.0f; // m
constexpr float bridgeReachHeight = 15.0f; // m
// Spawn spots stay 7 m in from each end, and a bridge of 14 m or less is skipped outright.
constexpr float bridgeEndMargin = 7.0f;    // m
constexpr float bridgeSpawnSpread = 215.0f; // m
constexpr float bridgeNearestSpawn = 14.0f; // m along the deck from the player
constexpr float bridgeSpawnSpacing = 2.7f;  // m beyond a body's radius
constexpr int wanderTries = 7;
constexpr int fleeTries = 3;
constexpr float fleeTowardSourcePenalty = 45.0f; // m
constexpr float scriptedWalkSpeed = 0.85f;       // m/s

uint32_t randomBelow(PedestrianSystem& s, uint32_t n) { return nextPedRandom(s) % n; }

// A random node of a random cell within two cells of the node's cell.
int32_t randomNodeNear(PedestrianSystem& s, int32_t node) {
    int cell = node / navNodesPerCell;
    // Offsets of -2..2 are clamped at the grid edge, so the border cell is favoured: from column
    // 0, offsets -2, -1 and 0 all land on column 0, three chances in five.
    int i = clamp(cell % navGridSize + int(randomBelow(s, 5)) - 2, 0, navGridSize - 1);
    int j = clamp(cell / navGridSize + int(randomBelow(s, 5)) - 2, 0, navGridSize - 1);
    return navNodeIndex(i, j, int(nextPedRandom(s) & 7));
}

bool inSentinelRegion(Vec3 p) { return onSentinelIsland(p.x, p.z); }

Vec3 randomClothing(PedestrianSystem& s) { return clothingPalette[nextPedRandom(s) & 7]; }

int32_t nextSerial(PedestrianSystem& s) { return ++s.serialCounter; }

// A civilian's temperament decides whether he may take revenge and whether
// he is an off-duty officer.
void giveTemperament(PedestrianSystem& s, Pedestrian& p) {
    float t = pedRandomUnit(s);
    p.temperament = t;
    // Vengeful when the fractional part of 13.7t is below 0.35: t = 0.02 gives 0.274 and
    // qualifies, while t = 0.1 gives 1.37, fraction 0.37, and does not.
    p.vengeful = (13.7f * t - std::floor(13.7f * t)) < 0.35f ? 1 : 0;
    p.serial = nextSerial(s);
    float o = 31.7f * t + 0.71f;
    // Officer when the fraction of 31.7t + 0.71 is under 0.09; t = 0.01 gives 1.027 and makes an
    // officer, and an officer is never vengeful, whatever the test above decided.
    if (o - std::floor(o) < 0.09f) {
        p.officer = 1;
        p.vengeful = 0;
    }
}

void place(Pedestrian& p, Vec3 position, float heading) {
    p.position = p.previousPosition = position;
    p.heading = p.previousHeading = heading;
    p.active = 1;
}

// The first free slot, else the ordinary standing walker farthest from the
// point (the first of equals); 96 when every slot is down, riding or scripted.
int slotForSpawn(const PedestrianSystem& s, Vec3 point) {
    for (int i = 0; i < pedestrianSlotCount; ++i)
        if (!s.slots[size_t(i)].active) return i;
    int best = pedestrianSlotCount;
    float bestDistance = -1.0f;
    for (int i = 0; i < pedestrianSlotCount; ++i) {
        const Pedestrian& p = s.slots[size_t(i)];
        if (p.down || p.riding || s.brains[size_t(i)].scripted) continue;
        float d = distanceSq(p.position, point);
        if (d > bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

bool nearAnyPedestrian(const PedestrianSystem& s, Vec3 spot, float spacing) {
    for (const Pedestrian& p : s.slots)
        if (p.active && distanceSq(p.position, spot) < spacing * spacing) return true;
    return false;
}

bool insideAnyProxy(std::span<const VehicleProxy> proxies, Vec3 spot) {
    for (const VehicleProxy& v : proxies)
        if (v.overlapsCylinder(spot, pedRadius, pedHeight)) return true;
    return false;
}

// A bridge deck already crowded near the spot, for a body as tall as the player.
bool crowdedOnDeck(const PedestrianSystem& s, Vec3 spot) {
    for (const Pedestrian& p : s.slots) {
        if (!p.active || p.riding) continue;
        float reach = bodyRadius(p) + bridgeSpawnSpacing;
        // The vertical span test ignores bodies on another level, such as under the deck, however
        // close they are in plan.
        if (flatDistanceSq(p.position, spot) < reach * reach &&
            spansOverlap(spot.y, playerBodyHeight, p.position.y, bodyHeight(p)))
            return true;
    }
    return false;
}

}

// Bridges are scanned in table order. The first bridge near the player whose walker cap is already
// met ends the search with false. A bridge whose tries all fail passes the search on to the next
// one.
bool spawnPedOnBridge(PedestrianSystem& s, const StaticWorld& world, int slot, Vec3 player) {
    for (int index = 0; index < int(bridgeTable.size()); ++index) {
        const Bridge& bridge = bridgeTable[size_t(index)];
        const Vec3 start{bridge.x0, 0.0f, bridge.z0};
        // Length is the sum of the two extents, which equals the span for a bridge running along x
        // or z. With x0 = 0, x1 = 100 and equal z values it is 100, and the axis is (1, 0, 0); a
        // reversed bridge gives a negative sum and is skipped.
        const float length = (bridge.x1 - bridge.x0) + (bridge.z1 - bridge.z0);
        if (!(length > 2.0f * bridgeEndMargin)) continue;
        const Vec3 axis{(bridge.x1 - bridge.x0) / length, 0.0f, (bridge.z1 - bridge.z0) / length};
        const Vec3 across{-axis.z, 0.0f, axis.x};
        const Vec3 offset = player - start;
        const float o = dot(offset, axis);
        if (o < -bridgeReachAlong || o > length + bridgeReachAlong) continue;
        if (std::abs(dot(offset, across)) > bridgeReachAcross) continue;
        if (std::abs(player.y - bridge.deckProfile(clamp(o, 0.0f, length))) > bridgeReachHeight) continue;
        int walkers = 0;
        for (int i = 0; i < pedestrianSlotCount; ++i)
            walkers += (s.slots[size_t(i)].active && s.brains[size_t(i)].bridge == index) ? 1 : 0;
        // Integer division caps walkers per bridge at a sixth of the population: 30 allows 5, and
        // any population under 6 allows none.
        if (uint64_t(walkers) >= s.population / 6) return false;
        for (int attempt = 0; attempt < bridgeSpawnTries; ++attempt) {
            float along = clamp(o + bridgeSpawnSpread * (pedRandomUnit(s) - 0.5f), bridgeEndMargin,
                                length - bridgeEndMargin);
            if (std::abs(along - o) < bridgeNearestSpawn) continue;
            float side = (pedRandomUnit(s) < 0.5f ? -1.0f : 1.0f) * (bridge.halfWidth + 1.4f);
            Vec3 spot = start + axis * along + across * side;
            spot.y = bridge.deckProfile(along);
            if (crowdedOnDeck(s, spot)) continue;
            if (world.overlapsCapsule(spot + Vec3{0.0f, 0.04f, 0.0f}, pedRadius, pedHeight, true)) continue;

            // Resetting the slot first leaves temperament and nav node at their defaults for a
            // bridge walker; its velocity runs along the deck axis in a random direction at 1.16
            // to 1.78 m/s.
            clearPedSlot(s, slot);
            Pedestrian& p = s.slots[size_t(slot)];
            PedestrianBrain& b = s.brains[size_t(slot)];
            b.bridge = index;
            b.walkAxis = axis;
            b.direction = pedRandomUnit(s) < 0.5f ? -1 : 1;
            b.walkSpeed = 1.16f + 0.62f * pedRandomUnit(s);
            p.velocity = axis * (float(b.direction) * b.walkSpeed);
            place(p, spot, headingAlong(p.velocity));
            p.clothing = randomClothing(s);
            p.serial = nextSerial(s);
            return true;
        }
    }
    return false;
}

bool spawnPedNearPlayer(PedestrianSystem& s, const StaticWorld& world, int slot, Vec3 player,
                        std::span<const VehicleProxy> proxies) {
    // Nothing spawns while the player is in the sentinel region, not even on a bridge; otherwise a
    // bridge spawn is tried first and sidewalks only when it fails.
    if (inSentinelRegion(player)) return false;
    if (spawnPedOnBridge(s, world, slot, player)) return true;
    if (s.navGraph.size() < size_t(navNodeCount)) return false;
    const int pi = navCellCoordinate(player.x);
    const int pj = navCellCoordinate(player.z);
    for (int attempt = 0; attempt < sidewalkSpawnTries; ++attempt) {
        int i = clamp(pi + int(randomBelow(s, 5)) - 2, 0, navGridSize - 1);
        int j = clamp(pj + int(randomBelow(s, 5)) - 2, 0, navGridSize - 1);
        const NavNode& node = s.navGraph[size_t(navNodeIndex(i, j, int(nextPedRandom(s) & 7)))];
        if (node.linkCount == 0) continue;
        // The link is chosen uniformly, and the spot lies 8% to 92% of the way along it, so never
        // on either node.
        const int32_t other = node.links[randomBelow(s, uint32_t(node.linkCount))];
        const Vec3 towards = s.navGraph[size_t(other)].position;
        Vec3 spot = mix(node.position, towards, 0.08f + 0.84f * pedRandomUnit(s));
        spot.y = groundHeight(spot);
        if (blockKindAt(spot) == BlockKind::Wild || inSentinelRegion(spot)) continue;
        float d = distanceSq(spot, player);
        if (d < nearestSpawn * nearestSpawn || d > farthestSpawn * farthestSpawn) continue;
        if (insideAnyProxy(proxies, spot) || nearAnyPedestrian(s, spot, spawnSpacing)) continue;

        clearPedSlot(s, slot);
        Pedestrian& p = s.slots[size_t(slot)];
        PedestrianBrain& b = s.brains[size_t(slot)];
        // The walker faces the linked node and takes it as its current node; pickWanderDestination
        // paths from b.node, so that must be set before it is called.
        place(p, spot, headingAlong(towards - spot));
        p.clothing = randomClothing(s);
        p.walkPhase = twoPi * pedRandomUnit(s);
        b.node = other;
        b.walkSpeed = 1.15f + 0.86f * pedRandomUnit(s);
        giveTemperament(s, p);
        pickWanderDestination(s, b);
        return true;
    }
    return false;
}

// Returns pedestrianSlotCount when no slot can be taken; otherwise it may evict the farthest
// ordinary walker. A positive fear sets the fear timer to 4·fear + 3 s (5 s for fear 0.5), while
// zero or negative fear ignores fleeFrom.
int PedestrianSystem::spawnAt(Vec3 position, float heading, Vec3 fleeFrom, float fear) {
    const int slot = slotForSpawn(*this, position);
    if (slot >= pedestrianSlotCount) return slot;
    clearPedSlot(*this, slot);
    Pedestrian& p = slots[size_t(slot)];
    PedestrianBrain& b = brains[size_t(slot)];
    place(p, position, heading);
    p.clothing = randomClothing(*this);
    giveTemperament(*this, p);
    b.node = nearestNavNode(navGraph, position);
    b.walkSpeed = 1.4f + 0.5f * pedRandomUnit(*this);
    b.pauseTimer = 0.2f;
    if (fear > 0.0f) {
        b.fearLevel = fear;
        b.fleeing = 1;
        b.fearSource = fleeFrom;
        b.fearTimer = 4.0f * fear + 3.0f;
    }
    return slot;
}

// Scripted pacers get no temperament and no nav node and move at 0.85 m/s along their heading. The
// scripted flag keeps them from being evicted by slotForSpawn, despawned by distance or caught by
// spreading panic.
int PedestrianSystem::spawnScripted(Vec3 position, float heading) {
    const int slot = slotForSpawn(*this, position);
    if (slot >= pedestrianSlotCount) return slot;
    clearPedSlot(*this, slot);
    Pedestrian& p = slots[size_t(slot)];
    PedestrianBrain& b = brains[size_t(slot)];
    place(p, position, heading);
    p.clothing = randomClothing(*this);
    p.serial = nextSerial(*this);
    b.origin = position;
    b.scripted = 1;
    b.walkAxis = yawDirection(heading);
    b.walkSpeed = scriptedWalkSpeed;
    p.velocity = b.walkAxis * scriptedWalkSpeed;
    return slot;
}

// Makes up to seven searches to random nearby nodes and keeps the first path of at least two
// nodes. If all fail, the last short path stays in b.path and the walker pauses 0.7 s. A negative
// node or an incomplete graph leaves everything untouched.
void pickWanderDestination(PedestrianSystem& s, PedestrianBrain& b) {
    if (b.node < 0 || s.navGraph.size() < size_t(navNodeCount)) return;
    for (int attempt = 0; attempt < wanderTries; ++attempt) {
        findPedPath(s.navGraph, b.node, randomNodeNear(s, b.node), s.pathScratch, b.path);
        b.pathCursor = 0;
        if (b.path.size() >= 2) return;
    }
    b.pauseTimer = 0.7f;
}

// Of three random nearby paths, keeps the one whose end lies farthest from the fear source, less
// 45 m if the first step heads toward it. An end 60 m away reached by stepping toward the source
// scores 15 and loses to an end 30 m away reached by stepping away.
void repathPed(PedestrianSystem& s, PedestrianBrain& b, Vec3 position) {
    b.node = nearestNavNode(s.navGraph, position);
    if (b.node < 0) return;
    PathSearchScratch& scratch = s.pathScratch;
    bool found = false;
    float bestScore = 0.0f;
    for (int attempt = 0; attempt < fleeTries; ++attempt) {
        findPedPath(s.navGraph, b.node, randomNodeNear(s, b.node), scratch, scratch.candidate);
        const std::vector<int32_t>& path = scratch.candidate;
        if (path.size() < 2) continue;
        float score = distance(s.navGraph[size_t(path.back())].position, b.fearSource);
        Vec3 firstStep = s.navGraph[size_t(path[1])].position - s.navGraph[size_t(path[0])].position;
        if (dot(firstStep, b.fearSource - position) > 0.0f) score -= fleeTowardSourcePenalty;
        if (!found || score > bestScore) {
            found = true;
            bestScore = score;
            // Swapping keeps the best path without copying and hands its old buffer to the next
            // search.
            std::swap(scratch.best, scratch.candidate);
        }
    }
    // With no usable path the old path stays, although b.node has already moved to the nearest
    // node.
    if (!found) return;
    b.path.assign(scratch.best.begin(), scratch.best.end());
    b.pathCursor = 0;
    b.pauseTimer = 0;
}

}
