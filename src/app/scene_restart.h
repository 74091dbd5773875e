#pragma once
// Every start of a scene goes through restartScene: the world reset, the
// camera framing, the benchmark driver and a project's spawn.
#include <cstdint>

namespace dv {

struct Game;
struct CameraState;
struct BenchmarkAutopilot;
struct SceneProject;
struct Options;

// Throws "project spawn overlaps a collider or the starting car".
void restartScene(Game& game, CameraState& camera, int32_t cameraMode, BenchmarkAutopilot& autopilot,
                  const SceneProject* project, const Options& options, int32_t scene);

}
