// A lamp post struck hard by a car gives way: the pole leaves the static
// world (a stump stays) and flies on as a prop with the car's momentum, and
// the car loses speed and takes damage. The fire step puts far posts back.
#include <algorithm>
#include <cmath>

#include "core/collision.h"
#include "core/game.h"
#include "people/people.h"
#include "props/destruction.h"
#include "vehicles/vehicles.h"

namespace dv {

namespace {

constexpr float knockSpeed = 6.5f;     // m/s into the post
constexpr float postSearchRadius = 0.8f; // m
constexpr float baseReach = 0.42f;     // m from the base along x or z
constexpr float poleHeight = 2.62f;    // m, the prop's centre above the base

// The share of its speed the car keeps: heavier cars keep more.
float keptSpeed(const Vehicle& vehicle) {
    const float m = vehicleMass(vehicle);
    return clamp(1 - 150 / (m + 150) - 0.13f, 0.45f, 0.9f);
}

void launchPole(Game& game, const LampPost& post, Vec3 d, float speed) {
    const int slot = spawnProp(game, PropLampPost, post.position + d * 0.32f + Vec3{0, poleHeight, 0},
                               post.armAlongX ? -pi / 2 : 0.0f, post.cell, false);
    // With every prop slot taken the pole is simply gone.
    if (slot >= propSlotCount) return;
    Prop& p = game.props[size_t(slot)];
    p.velocity = d * (0.62f * speed) + Vec3{0, 0.8f, 0};
    // It topples the way the car went: its top turns along d about the level
    // axis across its flight.
    p.angularVelocity = normalize(Vec3{d.z, 0, -d.x}) * (0.3f * speed);
}

}

bool knockDownLampPost(Game& game, Transform& pose, Vehicle& vehicle, const BoxContact& contact, Vec3 velocity,
                       float speed) {
    if (speed < knockSpeed || vehicle.type == speedboatType) return false;
    const int i = game.world.nearestLampPost(contact.point, postSearchRadius);
    if (i < 0) return false;
    const LampPost& post = game.world.lampPosts[size_t(i)];
    if (std::fabs(contact.point.x - post.position.x) > baseReach ||
        std::fabs(contact.point.z - post.position.z) > baseReach)
        return false;
    game.world.removeLampPost(i);
    game.knockedLamps.push_back(i);
    game.counters.add(Counter::lampPostsBroken);

    const Vec3 flat{velocity.x, 0, velocity.z};
    const float flatSpeed = length(flat);
    const Vec3 d = flatSpeed > 0.01f ? flat / flatSpeed : -contact.normal;
    launchPole(game, post, d, speed);

    const float keep = keptSpeed(vehicle);
    vehicle.hitThisTick = 1;
    vehicle.lateralSpeed *= keep;
    vehicle.speed *= keep;
    vehicle.yawRate *= 0.8f;
    applyCrashDamage(game, vehicle, pose, velocity, contact.normal, contact.point, speed * 0.48f);

    const float strength = 0.75f * clamp(speed / 43, 0.1f, 1.0f);
    registerImpact(game, ImpactKind::Vehicle, contact.point, d, speed, strength);
    spawnDebris(game, contact.point, contact.normal, 0.6f * strength, 1);
    recordCrashSound(game.crashSound, contact.point, 0.7f);
    return true;
}

}
