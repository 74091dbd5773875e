// People, police and combat services not built yet: each gives the neutral
// result (no target, no block, no hit) and changes nothing.
#include "people/people.h"

namespace dv {

bool samTargetPosition(const Game&, SamTarget, Vec3&) { return false; }
void updateSentinelBase(Game&, const ControlInput&, float) {}

}
