/*
 * Draws the collision debug overlay, runs the cargo console command and gives the rain level for a
 * clock; the three entry points share only this file's constants. buildCollisionDebugLines reads
 * the player's position once and passes it to helpers that append segments to one vector in a
 * fixed order: colliders, project objects, ragdoll bones, navigation, police, props, then the last
 * impact. Distance limits keep most of these groups to the player's surroundings.
 */
#include "core/dev_aids.h"

#include <algorithm>
#include <cmath>

#include "core/game.h"

namespace dv {

namespace {

constexpr Vec4 colliderColour{0.24f, 0.77f, 0.99f, 0.65f};
constexpr Vec4 boneColour{1.0f, 0.83f, 0.19f, 1.0f};
constexpr Vec4 navLinkColour{0.23f, 0.95f, 0.52f, 0.55f};
constexpr Vec4 pathColour{0.98f, 0.7f, 0.21f, 0.5f};
constexpr Vec4 policeSeeingColour{1.0f, 0.2f, 0.2f, 0.9f};
constexpr Vec4 policeColour{0.3f, 0.5f, 1.0f, 0.9f};
constexpr Vec4 propColour{0.95f, 0.95f, 0.3f, 0.9f};
constexpr Vec4 impactColour{1.0f, 0.51f, 0.18f, 1.0f};

// Distance limits (m) that keep the overlay to the player's surroundings.
constexpr float boxReach = 45;
constexpr float cellWindowBehind = 27;
constexpr float cellWindowAhead = 34;
constexpr float navReach = 27;
constexpr float pathReach = 29;
constexpr float propReach = 40;
constexpr int maxPathSegments = 9;

// Each box adds 12 segments: a four-edge loop at the bottom and at the top, where (k + 1) % 4
// closes the loop from corner 3 back to corner 0, then four vertical edges.
void addBox(std::vector<DebugLine>& out, const ColliderBox& b, Vec4 colour) {
    Vec3 lo = b.min, hi = b.max;
    for (float y : {lo.y, hi.y}) {
        Vec3 c[4] = {{lo.x, y, lo.z}, {hi.x, y, lo.z}, {hi.x, y, hi.z}, {lo.x, y, hi.z}};
        for (int k = 0; k < 4; ++k) out.push_back({c[k], c[(k + 1) % 4], colour});
    }
    for (Vec2 xz : {Vec2{lo.x, lo.z}, Vec2{lo.x, hi.z}, Vec2{hi.x, lo.z}, Vec2{hi.x, hi.z}})
        out.push_back({{xz.x, lo.y, xz.y}, {xz.x, hi.y, xz.y}, colour});
}

Vec3 boxCentre(const ColliderBox& b) { return (b.min + b.max) * 0.5f; }

void addColliders(std::vector<DebugLine>& out, const StaticWorld& world, Vec3 c) {
    // The cell range spans from 27 m below to 34 m above the player on both x and z; inside it, a
    // collider is still drawn only if its centre lies within 45 m.
    int i0 = cellCoord(c.x - cellWindowBehind), i1 = cellCoord(c.x + cellWindowAhead);
    int j0 = cellCoord(c.z - cellWindowBehind), j1 = cellCoord(c.z + cellWindowAhead);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            for (const ColliderBox& b : world.cells[size_t(cellIndex(i, j))].colliders)
                if (distance(boxCentre(b), c) <= boxReach) addBox(out, b, colliderColour);
}

void addProjectObjects(std::vector<DebugLine>& out, const StaticWorld& world, Vec3 c) {
    if (world.projectObjectCells.empty()) return;
    int i0 = cellCoord(c.x - cellWindowBehind), i1 = cellCoord(c.x + cellWindowBehind);
    int j0 = cellCoord(c.z - cellWindowBehind), j1 = cellCoord(c.z + cellWindowBehind);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            for (uint64_t k : world.projectObjectCells[size_t(cellIndex(i, j))]) {
                const ProjectObject& o = world.projectObjects[size_t(k)];
                if (!o.solid) continue;
                // An object listed in several cells is drawn from one of them only.
                if (std::max(cellCoord(o.box.min.x), i0) != i || std::max(cellCoord(o.box.min.z), j0) != j) continue;
                if (distance(boxCentre(o.box), c) <= boxReach) addBox(out, o.box, colliderColour);
            }
}

void addBones(std::vector<DebugLine>& out, const Ragdoll& r) {
    // Part 0 has no parent, so the loop starts at 1; every other part draws one segment to its
    // parent, ragdollPartCount - 1 segments in all.
    for (int i = 1; i < ragdollPartCount; ++i) {
        int parent = ragdollPartLayout[size_t(i)].parent;
        out.push_back({r.parts[size_t(parent)].position, r.parts[size_t(i)].position, boneColour});
    }
}

void addNavigation(std::vector<DebugLine>& out, const PedestrianSystem& peds, Vec3 c) {
    constexpr Vec3 lift{0, 0.05f, 0};
    for (const NavNode& node : peds.navGraph) {
        if (distance(node.position, c) >= navReach) continue;
        for (int k = 0; k < std::min(node.linkCount, 4); ++k) {
            const NavNode& other = peds.navGraph[size_t(node.links[size_t(k)])];
            out.push_back({node.position + lift, other.position + lift, navLinkColour});
        }
    }
    constexpr Vec3 pathLift{0, 0.1f, 0};
    for (size_t i = 0; i < peds.slots.size(); ++i) {
        const Pedestrian& p = peds.slots[i];
        if (!p.active || p.down || p.riding || distance(p.position, c) > pathReach) continue;
        const std::vector<int32_t>& path = peds.brains[i].path;
        // An empty path gives 0 segments instead of wrapping size_t; otherwise nodes minus one,
        // capped at 9: a 5-node path draws 4, a 20-node path draws 9.
        size_t segments = std::min(path.size() > 0 ? path.size() - 1 : 0, size_t(maxPathSegments));
        for (size_t k = 0; k < segments; ++k)
            out.push_back({peds.navGraph[size_t(path[k])].position + pathLift,
                           peds.navGraph[size_t(path[k + 1])].position + pathLift, pathColour});
    }
}

void addPolice(std::vector<DebugLine>& out, const Game& game, Vec3 c) {
    for (const PoliceUnit& u : game.policeUnits) {
        if (!u.active) continue;
        // The line runs from 1.5 m above the unit to 1 m above the player while the unit sees the
        // player, else to 1 m above its waypoint.
        Vec3 to = (u.seesPlayer ? c : u.waypoint) + Vec3{0, 1, 0};
        out.push_back({u.transform.position + Vec3{0, 1.5f, 0}, to, u.seesPlayer ? policeSeeingColour : policeColour});
    }
}

float smoothUnit(float x) {
    x = clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

}

bool applyCargoCommand(Game& game) {
    EntityStore& e = game.entities;
    Vehicle& car = *e.vehicle(e.playerVehicleId);
    float capacity = vehicleType(car.type).cargoCapacity;
    if (capacity <= 0 || !game.isPlayerInVehicle() || std::abs(car.speed) > 1 || isOverturned(car)) return false;
    // A load within 1 kg of capacity counts as full: with capacity 1000, 0 becomes 500, 500
    // becomes 1000, and both 1000 and 999.5 become 0.
    car.cargoKg = car.cargoKg >= capacity - 1 ? 0.0f : std::min(car.cargoKg + capacity / 2, capacity);
    car.impactValue -= 0.6f;
    return true;
}

std::vector<DebugLine> buildCollisionDebugLines(const Game& game) {
    std::vector<DebugLine> out;
    out.reserve(400);
    // The player's pose is read without a null check, so its slot must be filled when this runs.
    Vec3 c = game.playerTransform()->position;
    addColliders(out, game.world, c);
    addProjectObjects(out, game.world, c);
    if (game.playerRagdoll) addBones(out, game.playerRagdoll->ragdoll);
    for (int i = 0; i < pedestrianSlotCount; ++i)
        if (game.pedRagdolls[size_t(i)]) addBones(out, game.pedRagdolls[size_t(i)]->ragdoll);
    addNavigation(out, game.pedestrians, c);
    addPolice(out, game, c);
    for (const Prop& p : game.props)
        if (p.active && !p.asleep && distance(p.position, c) <= propReach)
            out.push_back({p.position, p.position + p.velocity * 0.25f, propColour});
    const ImpactEvent& hit = game.lastImpact;
    if (hit.serial != 0 && game.impactShake > 0.01f)
        out.push_back({hit.position, hit.position + hit.direction * 2.8f, impactColour});
    return out;
}

float weatherAmountAt(float clock) {
    // Negative clocks count as 0, and the schedule wraps at 366 s, so a clock of 400 reads as 34.
    float s = std::fmod(std::max(clock, 0.0f), 366.0f);
    // Each wave is a smooth rise times a smooth fall. The first rises over 54..63 s and falls over
    // 110..123 s; the second rises over 239..248 s and falls over 270..283 s. The waves never
    // overlap, so at clock 80 the result is 0.88 + 0.
    float first = 0.88f * smoothUnit((s - 54) / 9) * (1 - smoothUnit((s - 110) / 13));
    float second = 0.6f * smoothUnit((s - 239) / 9) * (1 - smoothUnit((s - 270) / 13));
    return first + second;
}

}
