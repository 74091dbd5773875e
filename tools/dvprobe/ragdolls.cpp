/*
 * Measures the ragdoll phase on its own. The probe finds open ground around the player's start on
 * a square spiral, spawns pedestrians there, and launches each one's ragdoll with velocities that
 * differ from body to body. It then advances the clock and steps only the ragdolls, sampling every
 * still-lying body each tick for non-finite state, ground penetration and joint-limit excess. At
 * the end it prints how the bodies came to rest, the timings and the simulation state hash. With
 * --serial the jobs run inline.
 */
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/geography.h"
#include "core/ground.h"
#include "core/reset_hash.h"
#include "core/tick.h"
#include "dvprobe.h"
#include "people/people.h"
#include "vehicles/vehicle_slots.h"

namespace {

bool finite(dv::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Open street around the player's start: clear of walls by 1.2 m, of every
// vehicle by 8 m, out of the water, on a 2.5 m grid spiralling outwards.
std::vector<dv::Vec3> openSpots(const dv::Game& g, int count) {
    // The vehicle proxies are gathered once, and every candidate spot is then tested against their
    // positions.
    std::array<dv::VehicleProxy, dv::maxVehicleProxies> proxies{};
    const int proxyCount = dv::gatherVehicleProxies(g, proxies);
    const dv::Vec3 centre = g.playerTransform()->position;
    std::vector<dv::Vec3> spots;
    // Ring r walks the (2r+1)-square around the centre and skips its inner cells, so each grid
    // cell is tried once. Ring 0 is the centre itself, and ring 119 lies 297.5 m out along each
    // axis.
    for (int ring = 0; ring < 120 && int(spots.size()) < count; ++ring)
        for (int i = -ring; i <= ring && int(spots.size()) < count; ++i)
            for (int j = -ring; j <= ring && int(spots.size()) < count; ++j) {
                if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                dv::Vec3 p{centre.x + 2.5f * float(i), 0.0f, centre.z + 2.5f * float(j)};
                // y is set to the ground height before the water and wall tests look at the point.
                p.y = dv::groundHeight(p);
                if (dv::isWaterArea(p) || g.world.overlapsCapsule(p, 1.2f, 2.0f, true)) continue;
                bool nearCar = false;
                for (int k = 0; k < proxyCount && !nearCar; ++k)
                    nearCar = dv::distance(proxies[size_t(k)].position, p) < 8.0f;
                if (!nearCar) spots.push_back(p);
            }
    return spots;
}

// The deepest capsule sphere of a body below the ground (m) and its largest
// joint angle beyond a limit (rad).
void measureBody(const dv::Ragdoll& r, double& penetration, double& jointExcess) {
    // Each part is tested as three spheres, centred at both ends and the middle of its capsule
    // segment. Penetration is the ground height minus the sphere's bottom, and the maximum is kept
    // across calls, so bodies lying above the ground never lower a running value that starts at 0.
    for (int i = 0; i < dv::ragdollPartCount; ++i) {
        const dv::RagdollPartLayout& dims = dv::ragdollPartLayout[size_t(i)];
        const dv::RagdollPart& part = r.parts[size_t(i)];
        const dv::Vec3 half = dv::capsuleHalfSegment(dims, part.orientation);
        for (int k = -1; k <= 1; ++k) {
            const dv::Vec3 c = part.position + half * float(k);
            penetration = std::max(penetration, double(dv::groundHeight(c) - (c.y - dims.radius)));
        }
        // The root part has no parent, so it has no joint to check.
        if (i == 0) continue;
        const dv::JointLimits limits = dv::jointLimits(dims.jointKind);
        // The parent's conjugate times the child gives the joint's own rotation; subtracting its
        // clamped angles leaves zero inside the limits and the overshoot outside them.
        const dv::Vec3 a =
            dv::jointAngles(dv::conjugate(r.parts[size_t(dims.parent)].orientation) * part.orientation, limits);
        const dv::Vec3 e = a - dv::clampJointAngles(a, limits);
        jointExcess = std::max({jointExcess, double(std::fabs(e.x)), double(std::fabs(e.y)), double(std::fabs(e.z))});
    }
}

bool bodyFinite(const dv::Ragdoll& r) {
    for (const dv::RagdollPart& p : r.parts)
        if (!finite(p.position) || !finite(p.velocity) || !finite(p.angularVelocity)) return false;
    return true;
}

// dvprobe ragdolls COUNT TICKS [--serial]: the city with no walkers of its
// own; COUNT pedestrians on open street, each thrown its own way, then only
// the ragdoll phase for TICKS ticks. Prints how the bodies ended, the worst
// penetration and joint excess seen, the time per phase and the state hash.
int ragdollsCommand(int argc, char** argv) {
    // --serial is recognised only as the last argument and is dropped before the counts are
    // checked.
    bool serial = argc > 0 && std::string(argv[argc - 1]) == "--serial";
    if (serial) --argc;
    char* end = nullptr;
    long count = argc == 2 ? std::strtol(argv[0], &end, 10) : 0;
    bool ok = argc == 2 && end != argv[0] && *end == '\0' && count >= 1 && count <= dv::pedestrianSlotCount;
    long ticks = ok ? std::strtol(argv[1], &end, 10) : 0;
    ok = ok && end != argv[1] && *end == '\0' && ticks >= 0 && ticks <= 1000000;
    if (!ok) {
        std::fprintf(stderr, "usage: dvprobe ragdolls COUNT TICKS [--serial]  (COUNT 1..96)\n");
        return 2;
    }
    auto game = std::make_unique<dv::Game>();
    dv::Game& g = *game;
    // A population of 0 keeps the city from adding walkers of its own, so only the probe's bodies
    // exist.
    g.pedestrians.population = 0;
    g.jobs->setRunInline(serial);
    const std::vector<dv::Vec3> spots = openSpots(g, int(count));
    std::vector<int> slots;
    for (size_t k = 0; k < spots.size(); ++k) {
        // Headings step by 2.39996 rad a body, so bodies 1 and 2 face 2.39996 and 4.79992 rad.
        const float heading = float(k) * 2.39996f;
        const int slot = g.pedestrians.spawnAt(spots[k], heading, spots[k], 0.0f);
        // A slot past the last one is skipped, so slots can end up shorter than spots.
        if (slot >= dv::pedestrianSlotCount) continue;
        dv::RagdollBody& body = dv::emplaceRagdollBody(g.pedRagdolls[size_t(slot)]);
        body.heading = heading;
        // The k mod 3, 5, 4 and 7 terms vary each throw. For k = 5: the yaw offset is 1.4 rad, the
        // speed 1, the upward velocity 0.5, the impulse 3, the hit point 1.05 m up, and the last
        // argument 5/6.
        const dv::Vec3 dir = dv::yawDirection(heading + 0.7f * float(k % 3));
        const dv::Vec3 velocity = dir * float(1 + k % 5) + dv::Vec3{0.0f, 0.5f * float(k % 4), 0.0f};
        const dv::Vec3 impulse = dir * float(2 + k % 4) + dv::Vec3{0.0f, 1.0f, 0.0f};
        const dv::Vec3 point = spots[k] + dv::Vec3{0.0f, 0.9f + 0.15f * float(k % 4), 0.0f};
        dv::launchRagdoll(body.ragdoll, spots[k], heading, velocity, impulse, point, float(k % 7) / 6.0f, 0.0f);
        g.pedestrians.knockDown(slot);
        slots.push_back(slot);
    }
    double firstMs = 0, totalMs = 0, penetration = 0, jointExcess = 0;
    long badTicks = 0;
    for (long i = 0; i < ticks; ++i) {
        // dv::tick is not run, so the clock is advanced here by hand.
        g.clock += dv::tickSeconds;
        auto start = std::chrono::steady_clock::now();
        dv::stepRagdolls(g, dv::tickSeconds);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        totalMs += ms;
        if (i < 120) firstMs += ms;
        bool bad = false;
        for (int slot : slots) {
            const auto& body = g.pedRagdolls[size_t(slot)];
            // Bodies that are gone or have a getUpTimer of 0 or more are skipped; only lying
            // bodies are checked and measured.
            if (!body || body->getUpTimer >= 0) continue;
            if (!bodyFinite(body->ragdoll)) bad = true;
            measureBody(body->ragdoll, penetration, jointExcess);
        }
        if (bad) ++badTicks;
    }
    // A slot whose body is gone counts as stood up only if its pedestrian is active and not down.
    // A body that still exists with a timer of 0 or more falls in neither tally.
    int lying = 0, awake = 0, stoodUp = 0;
    for (int slot : slots) {
        const auto& body = g.pedRagdolls[size_t(slot)];
        if (!body) {
            stoodUp += g.pedestrians.slots[size_t(slot)].active && !g.pedestrians.slots[size_t(slot)].down ? 1 : 0;
        } else if (body->getUpTimer < 0) {
            ++lying;
            awake += body->ragdoll.asleep ? 0 : 1;
        }
    }
    std::printf("ragdolls.count %zu\n", slots.size());
    std::printf("ragdolls.lying %d\n", lying);
    std::printf("ragdolls.awake %d\n", awake);
    std::printf("ragdolls.stoodUp %d\n", stoodUp);
    std::printf("ragdolls.nonFiniteTicks %ld\n", badTicks);
    std::printf("ragdolls.maxPenetration %.4f\n", penetration);
    std::printf("ragdolls.maxJointExcess %.4f\n", jointExcess);
    // Divides by min(ticks, 120) and by at least 1, so zero ticks prints 0.
    std::printf("ms.firstSecond %.4f\n", firstMs / double(std::max(1L, std::min(ticks, 120L))));
    std::printf("ms.mean %.4f\n", ticks > 0 ? totalMs / double(ticks) : 0.0);
    std::printf("hash %016" PRIx64 "\n", dv::hashSimulatedState(g));
    return 0;
}

ProbeRegistration ragdollsReg("ragdolls", ragdollsCommand);

}
