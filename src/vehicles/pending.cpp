// Entry points whose systems are not built yet: each gives the neutral result.
#include "core/game.h"
#include "vehicles/body_pose.h"

namespace dv {

void spawnAircraftFleet(Game&) {}
Mat4 bodyTiltMatrix(const Mat4& base, const Vehicle&, float, float) { return base; }
Mat4 bodySway(const Mat4& tilted, const Vehicle&) { return tilted; }

}
