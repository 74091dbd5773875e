#include "world/tree_hits.h"

#include <algorithm>
#include <cmath>

#include "core/collision.h"
#include "core/game.h"
#include "people/people.h"
#include "props/destruction.h"
#include "vehicles/vehicles.h"

namespace dv {

namespace {

constexpr float minHitSpeed = 2.0f;       // m/s; slower contacts are walls
constexpr float treeSearchRadius = 0.9f;  // m around the contact point
constexpr float trunkReach = 0.35f;       // m beyond the trunk radius on x or z
constexpr float referenceMass = 1450.0f;  // kg; a car of this mass hits with factor 1
constexpr int debrisKind = 1;               // Debris of a vehicle impact

int findRecord(const Game& game, int tree) {
    for (size_t n = 0; n < game.knockedTrees.size(); ++n)
        if (game.knockedTrees[n].tree == tree) return int(n);
    return -1;
}

Quat axisRotation(Vec3 axis, float angle) {
    float s = std::sin(angle / 2);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2)};
}

// The tree gives way: its collider drops away and the vehicle loses speed by
// the tree's mass.
void fellTree(Game& game, KnockedTree& record, Vehicle& vehicle) {
    record.falling = 1;
    const Tree& tree = game.world.trees[size_t(record.tree)];
    Vec3 foot = tree.position;
    game.world.cells[size_t(tree.cell)].colliders[size_t(tree.collider)] = {{foot.x, foot.y - 1001, foot.z},
                                                                            {foot.x, foot.y - 1000, foot.z}};
    float m = treeHitRule(tree.kind).fellingMass;
    float keep = std::max(1 - m / (m + vehicleMass(vehicle)) - 0.1f, 0.42f);
    vehicle.speed *= keep;
    vehicle.lateralSpeed *= keep;
    vehicle.spinRate *= 0.72f;
    vehicle.hitThisTick = 1;
}

// The trunk of a tree that has leaned far enough carries on as a loose prop.
// False when no prop slot is free.
bool turnIntoProp(Game& game, const KnockedTree& record, Quat q) {
    const Tree& tree = game.world.trees[size_t(record.tree)];
    uint8_t kind = treeHitRule(tree.kind).fallenProp;
    Vec3 up = q * Vec3{0, propKind(kind).halfExtents.y, 0};
    Vec3 centre = tree.position + up;
    int slot = spawnProp(game, kind, centre, tree.yaw, tree.cell, false);
    if (slot < 0 || slot >= propSlotCount) return false;
    Prop& prop = game.props[size_t(slot)];
    prop.position = centre + Vec3{0, 0.06f, 0};
    prop.previousPosition = prop.position;
    prop.orientation = q * prop.orientation;
    prop.previousOrientation = prop.orientation;
    prop.angularVelocity = record.axis * record.rate;
    prop.velocity = cross(prop.angularVelocity, up) * 0.77f;
    return true;
}

}

const TreeHitRule& treeHitRule(TreeKind kind) {
    size_t k = size_t(kind);
    return k < std::size(treeHitTable) ? treeHitTable[k] : treeHitTable[size_t(TreeKind::Bush)];
}

// A contact of the player's vehicle with a static collider, after the lamp
// posts; speed is the vehicle's speed into the contact (m/s).
bool hitTreeWithVehicle(Game& game, Transform& pose, Vehicle& vehicle, const BoxContact& contact,
                        Vec3 velocity, float speed) {
    if (speed < minHitSpeed || vehicle.type == speedboatType) return false;
    int t = findNearestTree(game.world, contact.point, treeSearchRadius);
    if (t < 0) return false;
    const Tree& tree = game.world.trees[size_t(t)];
    float reach = tree.trunkRadius + trunkReach;
    if (std::fabs(contact.point.x - tree.position.x) > reach || std::fabs(contact.point.z - tree.position.z) > reach)
        return false;
    float l = std::sqrt(contact.normal.x * contact.normal.x + contact.normal.z * contact.normal.z);
    if (l < 0.001f) return false;
    // From the vehicle into the tree.
    Vec3 push{-contact.normal.x / l, 0, -contact.normal.z / l};

    int n = findRecord(game, t);
    if (n < 0) {
        if (int(game.knockedTrees.size()) >= maxKnockedTrees) return false;
        KnockedTree fresh;
        fresh.tree = t;
        game.knockedTrees.push_back(fresh);
        n = int(game.knockedTrees.size()) - 1;
    }
    KnockedTree& record = game.knockedTrees[size_t(n)];
    // The vehicle passes through a tree that is already falling.
    if (record.falling) return true;

    const TreeHitRule& rule = treeHitRule(tree.kind);
    float massFactor = std::sqrt(clamp(vehicleMass(vehicle) / referenceMass, 0.52f, 2.4f));
    float q = massFactor * speed / (rule.strength * clamp(tree.scale, 0.78f, 1.24f));
    // A positive angle tips the crown away from the vehicle.
    record.axis = {push.z, 0, -push.x};
    record.rate = std::max(record.rate, clamp(1.55f * q, 0.23f, 2.15f));
    record.damage = std::min(record.damage + 0.85f * std::max(q * q - 0.15f, 0.0f), 1.6f);
    // A wobble only: the contact stays a wall.
    if (q < 1 && record.damage < 1) return false;

    fellTree(game, record, vehicle);
    applyCrashDamage(game, vehicle, pose, velocity, contact.normal, contact.point, 0.4f * speed);
    float strength = 0.65f * clamp(speed / 43, 0.1f, 1.0f);
    registerImpact(game, ImpactKind::Vehicle, contact.point, push, speed, strength);
    spawnDebris(game, contact.point, contact.normal, 0.5f * strength, debrisKind);
    recordCrashSound(game.crashSound, contact.point, 0.6f);
    return true;
}

void updateKnockedTrees(Game& game, float dt) {
    std::vector<KnockedTree>& records = game.knockedTrees;
    // A removed record is replaced by the next, which the same pass handles.
    for (size_t n = 0; n < records.size();) {
        KnockedTree& k = records[n];
        // A falling tree accelerates as it leans; a wobbling one is a damped spring.
        float acceleration = k.falling ? 2.6f * std::sin(k.angle) + 5.5f : -55 * k.angle - 5.7f * k.rate;
        k.rate += acceleration * dt;
        k.angle += k.rate * dt;
        Quat q = axisRotation(k.axis, k.angle);
        if (k.falling && k.angle > treeFallenAngle) {
            if (turnIntoProp(game, k, q)) {
                hideTree(game.world, k.tree);
                game.fallenTrees.push_back(k.tree);
                game.counters.add(Counter::treesBroken);
                records.erase(records.begin() + std::ptrdiff_t(n));
                continue;
            }
            // No prop slot: it hangs at the fallen angle and tries again next tick.
            k.angle = treeFallenAngle;
            setTreeTransform(game.world, k.tree, k.orientation, q);
            k.orientation = q;
            ++n;
            continue;
        }
        if (!k.falling && std::fabs(k.angle) < 0.003f && std::fabs(k.rate) < 0.025f) {
            setTreeTransform(game.world, k.tree, k.orientation, Quat{});
            k.damage = std::max(k.damage - 0.18f * dt, 0.0f);
            // Kept while damaged, so further hits within a few seconds still add up.
            if (k.damage < 0.015f) {
                records.erase(records.begin() + std::ptrdiff_t(n));
                continue;
            }
            k.orientation = Quat{};
            ++n;
            continue;
        }
        setTreeTransform(game.world, k.tree, k.orientation, q);
        k.orientation = q;
        ++n;
    }
}

}
