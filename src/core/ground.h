#pragma once
// The height of the surface that people walk and vehicles drive on, anywhere
// on the map. Analytic: it reads the island's geography and a few fixed
// structures (bridge decks, piers, landing stages, the airliners' boarding
// stairs, three pads), never the static world's boxes. Safe on any thread.
#include "core/math.h"

namespace dv {

// Ground height under p. Decks and stairs count only when p is not far below
// them, so p's height matters there. Always a height (sea floor, terrain or 0).
float groundHeight(Vec3 p);

// Height of an airliner's boarding-stair surface under p when p is on the
// stairs and at most 0.49 m below it; noHeight otherwise and whenever p.y > 5.6.
float boardingStairHeight(Vec3 p);

}
