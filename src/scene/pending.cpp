// Drawing of moving things whose systems are not built yet: each appends
// nothing.
#include "scene/scene_drawing.h"

namespace dv {

void emitPlayerFigure(const Game&, InstanceList&, float, bool, float) {}
void emitBoardingPassengers(const Game&, InstanceList&) {}
void emitCrowd(const Game&, InstanceList&) {}

}
