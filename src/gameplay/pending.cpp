// Entry points whose systems are not built yet: each gives the neutral result.
#include "gameplay/sequence_paths.h"

namespace dv {

AirlinerPose airlinerPathPoint(const ScriptedSequence&) { return {}; }
Vec3 airportGatePoint(bool) { return {}; }
PathPoint entryCameraPath(const ScriptedSequence&) { return {}; }

}
