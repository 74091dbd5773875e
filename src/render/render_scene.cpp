// The frame entry point over the Game.
#include <chrono>

#include "core/game.h"
#include "render/render_passes.h"
#include "scene/scene_drawing.h"

namespace dv {

RenderStats renderScene(Renderer& r, Game& game, const CameraView& camera, const FrameInfo& frame) {
    SceneSource source;
    source.world = &game.world;
    source.game = &game;
    // The runner captures game by reference and hands each parallel loop to its job system;
    // without one it stays empty.
    if (game.jobs)
        source.parallel = [&game](int count, const std::function<void(int)>& body) {
            game.jobs->parallelFor(count, body);
        };
    // Only the building of the moving instances is timed here. The figure is added to whatever
    // sceneBuildMs renderSceneFrom already reports.
    auto start = std::chrono::steady_clock::now();
    source.dynamicInstances = buildDynamicInstances(game, frame.alpha, camera.firstPerson != 0);
    double buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A pose whose entity has no transform keeps Transform's default value, for example when there
    // is no player vehicle.
    if (const Transform* car = game.entities.transform(game.entities.playerVehicleId)) source.carTransform = *car;
    if (const Transform* player = game.playerTransform()) source.playerTransform = *player;
    RenderStats stats = renderSceneFrom(r, source, camera, frame);
    stats.sceneBuildMs += buildMs;
    // The HUD is drawn after renderSceneFrom has produced the statistics, so it adds nothing to
    // them.
    if (frame.hudInScene) drawHudOverlay(r, game, frame);
    return stats;
}

}
