// Drawing of moving things whose systems are not built yet: each appends
// nothing.
#include "scene/scene_drawing.h"

namespace dv {

}
