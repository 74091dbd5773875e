// Water splashes and smoke and fire puffs: soft camera-facing discs drawn
// from the simulation's rings.
#include <cmath>

#include "core/game.h"
#include "render/effects.h"
#include "render/render_passes.h"

namespace dv {

namespace {

// Draws water splashes and smoke and fire puffs from the game's rings as soft discs facing the
// camera. Each pass returns early when no entry is live. Otherwise it takes a billboard basis from
// the view, interpolates each live entry between its previous and current tick positions, refills
// the shared fx vertex list and draws it as triangles. Puffs are added in two runs, so smoke lands
// in the list before fire.
constexpr Vec3 splashCentre{0.77f, 0.94f, 0.97f};
constexpr Vec3 splashRim{0.49f, 0.79f, 0.88f};
constexpr float splashStretch = 1.22f; // A splash stands 22 % taller than wide
constexpr Vec3 fireCentreRed{3.4f, 1.5f, 0.3f};
constexpr Vec3 fireRim{1.8f, 0.35f, 0.05f};

template <class Ring>
bool anyLive(const Ring& ring) {
    // An entry is live while its age is below its lifetime.
    for (const auto& item : ring)
        if (item.lifetime > item.age) return true;
    return false;
}

Vec3 lerpPosition(Vec3 previous, Vec3 current, float alpha) { return mix(previous, current, alpha); }

void addPuffs(std::vector<FxVertex>& out, const Game& game, const CameraView& camera, float alpha, bool fire,
              Vec3 right, Vec3 up) {
    for (const SmokePuff& puff : game.smokePuffs) {
        // isFire is turned into a bool so it can be compared with the run's kind.
        if (puff.lifetime <= puff.age || (puff.isFire != 0) != fire) continue;
        Vec3 p = lerpPosition(puff.previousPosition, puff.position, alpha);
        if (distance(p, camera.eye) > smokeReach) continue;
        // j is the fraction of life used, from 0 to 1.
        float j = puff.age / puff.lifetime;
        if (fire) {
            // Fire shrinks to 55 % of its size, and its centre's green falls from 1.5 to 0.9, so
            // it reddens as it ages.
            float radius = puff.size * (1.0f - 0.45f * j);
            Vec3 centre{fireCentreRed.x, fireCentreRed.y - 0.6f * j, fireCentreRed.z};
            addSoftDisc(out, p, radius, 1.0f, right, up, {Vec4(centre, (1.0f - j) * 0.85f), Vec4(fireRim, 0.0f)});
        } else {
            // Smoke brightens from grey 0.055 to 0.105, with a slightly bluer centre, and grows to
            // 2.6 times its size. It fades in over its first 1/6 s and out with age.
            float k = 0.055f + 0.05f * j;
            float radius = puff.size * (1.0f + 1.6f * j);
            float a = (1.0f - j) * 0.5f * std::min(6.0f * puff.age, 1.0f);
            addSoftDisc(out, p, radius, 1.0f, right, up, {Vec4(k, k, 1.04f * k, a), Vec4(k, k, k, 0.0f)});
        }
    }
}

}

void billboardBasis(const CameraView& camera, Vec3& right, Vec3& up) {
    Vec3 f = normalize(camera.target - camera.eye);
    // Right is kept horizontal so discs never roll with the view; up then tilts with the pitch.
    right = normalize(Vec3{-f.z, 0.0f, f.x});
    up = cross(right, f);
}

void addSoftDisc(std::vector<FxVertex>& out, Vec3 centre, float radius, float stretch, Vec3 right, Vec3 up,
                 const DiscColours& colours) {
    auto rim = [&](int k) {
        // The disc uses eight 45-degree steps, and rim(8) meets rim(0); each disc adds 24
        // vertices.
        float a = float(k) * (pi / 4.0f);
        return centre + (right * std::cos(a) + up * (stretch * std::sin(a))) * radius;
    };
    for (int k = 0; k < 8; ++k) {
        out.push_back({centre, colours.centre});
        out.push_back({rim(k), colours.rim});
        out.push_back({rim(k + 1), colours.rim});
    }
}

void drawSplashes(Renderer& r, const Game& game, const CameraView& camera, const FrameInfo& frame,
                  const Mat4& viewProjection) {
    if (!anyLive(game.splashes)) return;
    Vec3 right, up;
    billboardBasis(camera, right, up);
    r.fxVertices.clear();
    for (const Splash& splash : game.splashes) {
        if (splash.lifetime <= splash.age) continue;
        Vec3 p = lerpPosition(splash.previousPosition, splash.position, frame.alpha);
        // The radius grows by 26 % of the splash's size per second of age.
        float radius = (1.0f + 0.26f * splash.age) * splash.size;
        // Fades out over the last 0.2 s.
        float a = clamp((splash.lifetime - splash.age) * 5.0f, 0.0f, 1.0f) * 0.72f;
        addSoftDisc(r.fxVertices, p, radius, splashStretch, right, up, {Vec4(splashCentre, a), Vec4(splashRim, 0.0f)});
    }
    drawFxVertices(r, viewProjection, true, GL_TRIANGLES);
}

void drawSmokePuffs(Renderer& r, const Game& game, const CameraView& camera, const FrameInfo& frame,
                    const Mat4& viewProjection) {
    if (!anyLive(game.smokePuffs)) return;
    Vec3 right, up;
    billboardBasis(camera, right, up);
    r.fxVertices.clear();
    // Smoke first, so the fire glows through it.
    addPuffs(r.fxVertices, game, camera, frame.alpha, false, right, up);
    addPuffs(r.fxVertices, game, camera, frame.alpha, true, right, up);
    drawFxVertices(r, viewProjection, true, GL_TRIANGLES);
}

}
