// Impact sparks, the explosion ring and rain: renderer-owned effects that
// live between frames and animate on the renderer's own scene time.
#include <algorithm>
#include <cmath>

#include "core/game.h"
#include "render/effects.h"
#include "render/render_passes.h"

namespace dv {

namespace {

// Animates effects owned by the renderer. updateImpactParticles advances the scene time, which
// slows in slow motion. It clears the effects when the game clock runs backwards or the impact
// serial returns to 0. On a new serial it starts the flash and shockwave timers and spawns sparks
// into a fixed ring. Each frame it then rebuilds the fx vertex list from the moving sparks, the
// explosion ring and the rain streaks, and draws it as lines. FxRandom is seeded from the impact
// serial or a fixed seed, so bursts and the rain pattern repeat exactly.
constexpr float maxEffectStep = 0.06f;   // s: a long frame does not throw sparks across the map
constexpr float slowMotionFactor = 0.33f;
constexpr float sparkGravity = 18.0f;    // m/s^2, more than real so sparks read as heavy
constexpr float sparkDrag = 1.8f;        // 1/s
constexpr Vec3 coolSpark{0.68f, 1.32f, 2.3f};
constexpr Vec3 hotSpark{3.2f, 1.25f, 0.33f};
constexpr Vec3 ringColour{2.1f, 1.09f, 0.31f};
constexpr Vec3 streakHead{0.36f, 0.64f, 0.83f};
constexpr Vec3 streakTail{0.2f, 0.42f, 0.61f};
constexpr uint32_t rainSeed = 28237;

void clearEffects(Renderer& r) {
    r.impactFlash = 0.0f;
    r.shockwaveTimer = 0.0f;
    r.impactParticles.fill({});
}

// Rain is kept out of the airport hangar, under its roof.
bool insideHangar(float x, float y, float z) {
    // The excluded box is 68 by 62 m, centred on x = -201, z = 1707, and lies below 12 m.
    return y < 12.0f && std::fabs(x + 201.0f) < 34.0f && std::fabs(z - 1707.0f) < 31.0f;
}

}

float FxRandom::next() {
    // These are xorshift32 shifts of 13, 17 and 5, which never turn a nonzero state into zero; the
    // constructor ensures the seed is nonzero.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits over 2^24 give a float that is exactly representable and lies below 1.
    return float(state >> 8) / 16777216.0f;
}

void spawnImpactBurst(std::array<ImpactParticle, impactParticleCount>& ring, uint64_t& counter,
                      const ImpactEvent& impact) {
    bool explosion = impact.kind == int32_t(ImpactKind::Explosion);
    bool body = impact.kind == int32_t(ImpactKind::Body);
    float s = clamp(impact.strength, 0.0f, 1.0f);
    int count = explosion ? 86 : (body ? 20 : 58);
    FxRandom random(uint32_t(impact.serial) * 747796405u + 2891336453u);
    for (int i = 0; i < count; ++i) {
        // The counter keeps growing across bursts, and its value modulo 96 overwrites the oldest
        // slots first.
        ImpactParticle& p = ring[size_t(counter++ % impactParticleCount)];
        float a = 2.0f * random.next() - 1.0f;
        // b lies in [0.15, 1.75), so every spark starts with an upward component.
        float b = 1.6f * random.next() + 0.15f;
        float c = 2.0f * random.next() - 1.0f;
        p.position = impact.position + Vec3{0.1f * c, 0.12f + 0.1f * b, 0.1f * a};
        float f = 0.78f * random.next() + 0.32f;
        // For an explosion at strength 1, base is 13, and with f in [0.32, 1.1) the radial factor
        // spans about 4.2 to 14.3.
        float base = 6.0f * s + (explosion ? 7.0f : 4.3f);
        p.velocity = Vec3{c, b, a} * (base * f) + impact.direction * (body ? 3.0f : 1.6f);
        // An explosion spark lives 0.38 to 1.03 s; other sparks live 0.16 to 0.56 s.
        p.life = random.next() * (explosion ? 0.65f : 0.4f) + (explosion ? 0.38f : 0.16f);
        p.initialLife = p.life;
        // This value is drawn for every kind, so each spark uses the same number of draws.
        float coolDraw = random.next();
        // Body hits are always cool and explosions always hot; other sparks are cool about one
        // time in three.
        p.cool = body ? 1 : (explosion ? 0 : uint8_t(coolDraw > 0.67f));
    }
}

void moveSparks(std::array<ImpactParticle, impactParticleCount>& ring, float dt, std::vector<FxVertex>& out) {
    // Exponential drag gives the same result however a span is split into steps; a 0.06 s step
    // keeps about 90 % of the speed.
    float m = std::exp(-sparkDrag * dt);
    for (ImpactParticle& p : ring) {
        if (p.life <= 0.0f) continue;
        p.position = p.position + p.velocity * dt;
        p.life -= dt;
        p.velocity.x *= m;
        p.velocity.z *= m;
        p.velocity.y = (p.velocity.y - sparkGravity * dt) * m;
        float t = clamp(p.life / p.initialLife, 0.0f, 1.0f);
        Vec3 colour = p.cool ? coolSpark : hotSpark;
        out.push_back({p.position, Vec4(colour, 0.89f * t)});
        // The tail trails back along the velocity and is longest while the spark is young: at t =
        // 1 it spans 0.04 s of travel.
        out.push_back({p.position - p.velocity * (0.026f * t + 0.014f), Vec4(colour, 0.11f * t)});
    }
}

void addExplosionRing(std::vector<FxVertex>& out, const ImpactEvent& impact, float shockwaveTimer) {
    // The ring shows only while the timer lies in (1.95, 2.5], which is its first 0.55 s.
    if (shockwaveTimer <= shockwaveDuration - ringDuration || impact.kind != int32_t(ImpactKind::Explosion)) return;
    float d = clamp((shockwaveDuration - shockwaveTimer) / ringDuration, 0.0f, 1.0f);
    // The radius grows from 0.5 to 8.3 m while the alpha falls quadratically to 0.
    float radius = 7.8f * d + 0.5f;
    Vec4 colour(ringColour, 0.75f * (1.0f - d) * (1.0f - d));
    auto point = [&](int k) {
        float a = twoPi * float(k) / 32.0f;
        // The ring is always drawn at y = 0.15 m, whatever the impact's height.
        return Vec3{impact.position.x + radius * std::cos(a), 0.15f, impact.position.z + radius * std::sin(a)};
    };
    for (int k = 0; k < 32; ++k) {
        out.push_back({point(k), colour});
        // point(32) lies at angle twoPi, which closes the loop onto point(0).
        out.push_back({point(k + 1), colour});
    }
}

int addRainStreaks(std::vector<FxVertex>& out, const CameraView& camera, float rain, float T) {
    if (rain <= 0.01f) return 0;
    Vec3 forward = normalize(camera.target - camera.eye);
    // The rain window is centred 13 m ahead of the eye and 3 m below it.
    Vec3 C = camera.eye + forward * 13.0f - Vec3{0.0f, 3.0f, 0.0f};
    int n = int(clamp(rain, 0.0f, 1.0f) * float(maxRainStreaks));
    // Reseeded every frame: the streak set is stable and animates by time only.
    FxRandom random(rainSeed);
    int added = 0;
    for (int i = 0; i < n; ++i) {
        float r1 = rainWindow * random.next() - 19.0f;
        float r2 = rainWindow * random.next() - 19.0f;
        float r3 = random.next();
        float v = 9.0f * random.next() + 15.0f;
        // The streaks drift at 0.62 m/s in x and wrap: the floor term removes whole 38 m windows.
        // For example, with r1 = 10 and T = 50, x = C.x + 10 + 31 - 38 = C.x + 3.
        float x = C.x + r1 + 0.62f * T - rainWindow * std::floor((r1 + 19.0f + 0.62f * T) / rainWindow);
        float z = C.z + r2;
        // Since y drops 10 m per unit of phase, each streak falls at v m/s, between 15 and 24 m/s.
        float phase = std::fmod(0.1f * T * v + r3, 1.0f);
        float y = 10.0f * (1.0f - phase) + std::max(C.y, 0.07f);
        if (insideHangar(x, y, z)) continue;
        float D = distance(Vec3{x, y, z}, camera.eye);
        // Streaks fade in from 0.28 to 2 m from the eye and fade out from 17 to 28 m.
        float alpha = (1.0f - smoothstep(17.0f, 28.0f, D)) * smoothstep(0.28f, 2.0f, D) * rain;
        if (alpha <= 0.015f) continue;
        out.push_back({{x, y, z}, Vec4(streakHead, 0.56f * alpha)});
        out.push_back({{x - 0.11f, y + 0.48f + 0.019f * v, z - 0.1f}, Vec4(streakTail, 0.07f * alpha)});
        ++added;
    }
    return added;
}

void updateImpactParticles(Renderer& r, const Game& game, const FrameInfo& frame, const CameraView& camera,
                           const Mat4& viewProjection) {
    // The step is capped before slow motion scales it.
    float dt = clamp(frame.dt, 0.0f, maxEffectStep);
    float effectiveDt = frame.slowMotion ? dt * slowMotionFactor : dt;
    r.sceneTime += effectiveDt;
    // A clock that runs backwards means the scene was reset.
    if (r.lastWorldClock > game.clock + 0.01f) clearEffects(r);
    r.lastWorldClock = game.clock;
    // The flash and the shockwave count down in real dt, while the sparks and scene time use the
    // slowed step.
    r.impactFlash = std::max(0.0f, r.impactFlash - 1.44f * dt);
    r.shockwaveTimer = std::max(0.0f, r.shockwaveTimer - dt);

    const ImpactEvent& impact = game.lastImpact;
    if (impact.serial != r.lastImpactSerial) {
        r.lastImpactSerial = impact.serial;
        if (impact.serial == 0) {
            clearEffects(r);
        } else {
            float s = clamp(impact.strength, 0.0f, 1.0f);
            r.shockwaveTimer = shockwaveDuration;
            // The flash starts between 0.28 and 1, depending on strength.
            r.impactFlash = 0.72f * s + 0.28f;
            spawnImpactBurst(r.impactParticles, r.particleCounter, impact);
        }
    }

    r.fxVertices.clear();
    moveSparks(r.impactParticles, effectiveDt, r.fxVertices);
    addExplosionRing(r.fxVertices, impact, r.shockwaveTimer);
    addRainStreaks(r.fxVertices, camera, frame.rain, r.sceneTime);
    drawFxVertices(r, viewProjection, true, GL_LINES);
}

}
