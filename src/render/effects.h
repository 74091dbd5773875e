#pragma once
// The transparent effects the renderer draws after the sky: impact sparks,
// the explosion ring and rain (animated by the renderer itself), the splashes
// and smoke puffs kept by the simulation, and the player's own arms in a
// first-person view. The vertex lists are built here without GL, then drawn
// with the fx program.
#include <array>
#include <cstdint>
#include <vector>

#include "core/world_grid.h"
#include "people/combat.h"
#include "render/camera_view.h"
#include "render/renderer.h"

namespace dv {

constexpr int impactParticleCount = 96;
constexpr int maxRainStreaks = 420;
constexpr float rainWindow = 38.0f;    // m: the streaks drift and wrap inside this square
constexpr float shockwaveDuration = 2.5f; // s
constexpr float ringDuration = 0.55f;  // s the explosion ring expands
constexpr float smokeReach = 160.0f;   // m

// The small xorshift generator of the sparks and rain; draws lie in [0, 1).
struct FxRandom {
    uint32_t state = 1;
    explicit FxRandom(uint32_t seed) : state(seed == 0 ? 1u : seed) {}
    float next();
};

// Spawns the burst of one impact into the ring (the oldest slots give way).
void spawnImpactBurst(std::array<ImpactParticle, impactParticleCount>& ring, uint64_t& counter,
                      const ImpactEvent& impact);
// Moves the live sparks by dt and appends one fading line per spark.
void moveSparks(std::array<ImpactParticle, impactParticleCount>& ring, float dt, std::vector<FxVertex>& out);
// The 32 segments of the expanding ring of an explosion, if it still shows.
void addExplosionRing(std::vector<FxVertex>& out, const ImpactEvent& impact, float shockwaveTimer);
// Falling streaks around the view; returns how many were added.
int addRainStreaks(std::vector<FxVertex>& out, const CameraView& camera, float rain, float sceneTime);

// One soft disc of eight triangles facing the camera: the centre colour at
// the middle fading to a transparent rim. `stretch` widens it vertically.
struct DiscColours {
    Vec4 centre;
    Vec4 rim;
};
void addSoftDisc(std::vector<FxVertex>& out, Vec3 centre, float radius, float stretch, Vec3 right, Vec3 up,
                 const DiscColours& colours);
// The camera's right and up for facing discs.
void billboardBasis(const CameraView& camera, Vec3& right, Vec3& up);

}
