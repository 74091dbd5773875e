// Entry points whose systems are not built yet: each gives the neutral result.
#include "scene/scene_drawing.h"

namespace dv {

InstanceList buildDynamicInstances(const Game&, float, bool) { return {}; }

}
