/*
 * Fills and advances a fixed ring of spray particles held in the Game. spawnSplash writes at
 * game.ringNext.splashes modulo splashRingSize, so the oldest particles are overwritten. It seeds
 * its random stream from that cursor, so equal cursors give equal spray. updateSpray moves only
 * particles whose age is below their lifetime, and ends a particle by setting its age to its
 * lifetime.
 */
#include "water/splashes.h"

#include <algorithm>
#include <cstdint>

#include "core/game.h"
#include "core/ground.h"
#include "water/water.h"

namespace dv {

namespace {

// The spray's own random stream: a linear congruential generator whose draws
// are (x >> 8) / 2^24.
struct SprayRandom {
    uint32_t x;
    float next() {
        x = 1664525u * x + 1013904223u;
        return float(x >> 8) * (1.0f / 16777216.0f);
    }
};

}

void spawnSplash(Game& game, Vec3 point, Vec3 velocity, float strength) {
    const WaterSample water = waterAt(point, game.clock);
    if (!water.valid) return;
    const float surface = water.height + 0.045f;
    // Strength 0.5 gives 3 + 9 = 12 particles.
    const int count = 3 + int(18.0f * clamp(strength, 0.0f, 1.0f));
    uint64_t& cursor = game.ringNext.splashes;
    SprayRandom random{uint32_t(cursor + 1) * 21241483u};
    const float burst = 6.0f * strength + 1.8f;
    for (int i = 0; i < count; ++i) {
        float r1 = random.next(), r2 = random.next(), r3 = random.next(), r4 = random.next(), r5 = random.next();
        Splash& s = game.splashes[size_t(cursor++ % splashRingSize)];
        // The slot is reset so the age of an earlier particle does not carry over.
        s = Splash{};
        s.position = {point.x + 0.85f * (r3 - 0.5f), surface, point.z + 0.85f * (r1 - 0.5f)};
        s.previousPosition = s.position;
        s.velocity = {burst * (r3 - 0.5f) + 0.15f * velocity.x + water.velocity.x,
                      burst * r2 + 0.15f * velocity.y + water.velocity.y + 0.4f,
                      burst * (r1 - 0.5f) + 0.15f * velocity.z + water.velocity.z};
        s.lifetime = 0.26f + 0.71f * r4;
        s.size = 0.035f + r5 * (0.047f + 0.12f * strength);
    }
}

void updateSpray(Game& game, float dt) {
    for (Splash& s : game.splashes) {
        // The negated test also skips a NaN age.
        if (!(s.age < s.lifetime)) continue;
        s.previousPosition = s.position;
        s.age += dt;
        s.velocity.y -= 9.81f * dt;
        s.position = s.position + s.velocity * dt;
        const WaterSample water = waterAt(s.position, game.clock);
        // Back under the surface, or down on the ground.
        if ((water.valid && water.height > s.position.y + 0.03f) || groundHeight(s.position) > s.position.y)
            s.age = s.lifetime;
    }
}

}
