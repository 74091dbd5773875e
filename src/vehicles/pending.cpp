// Entry points whose systems are not built yet: each gives the neutral result.
#include "vehicles/vehicle_collision.h"

namespace dv {

void applyCrashDamage(Game&, Vehicle&, const Transform&, Vec3, Vec3, Vec3, float) {}

}
